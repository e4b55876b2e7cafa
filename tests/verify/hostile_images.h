// Image files made to cost a reader memory or to be graded in part: a few
// bytes declaring a huge image, and real labels cut short. Each with what
// its refusal says.
#ifndef KVRA2_TEST_HOSTILE_IMAGES_H
#define KVRA2_TEST_HOSTILE_IMAGES_H

#include <string>
#include <vector>

struct HostileImage {
    std::string name;
    std::vector<unsigned char> bytes;
    std::string refusal;
};

const std::vector<HostileImage>& hostileImages();

#endif
