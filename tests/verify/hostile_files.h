// Image files made to cost a reader memory or to be graded in part: a few
// bytes declaring a huge image, and real labels cut short. Each with what
// its refusal says.
#ifndef KVRA2_TEST_HOSTILE_FILES_H
#define KVRA2_TEST_HOSTILE_FILES_H

#include <string>
#include <vector>

struct HostileFile {
    std::string name;
    std::vector<unsigned char> bytes;
    std::string refusal;
};

const std::vector<HostileFile>& hostileFiles();

#endif
