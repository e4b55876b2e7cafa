// Reads the tool's ZPL labels back: the ^GFA graphic field's hex data into
// an image, checked against the field's own byte counts.
#ifndef KVRA2_TEST_ZPL_LABEL_H
#define KVRA2_TEST_ZPL_LABEL_H

#include "decoders.h"

#include <optional>
#include <string>

struct ZplLabel {
    int printWidth = 0;   // ^PW
    int labelLength = 0;  // ^LL
    GreyImage image;      // the graphic field, 0 a dot, 255 none
};

std::optional<ZplLabel> readZplLabel(const std::string& zpl);

#endif
