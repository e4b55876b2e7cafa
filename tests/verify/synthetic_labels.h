// Labels whose print quality follows from how they are made: kvra2's own
// render at whole dots, then changed in known ways (grey bars, blur, spots,
// crops, turns, a camera's perspective and light).
#ifndef KVRA2_TEST_SYNTHETIC_LABELS_H
#define KVRA2_TEST_SYNTHETIC_LABELS_H

#include <string>
#include <vector>

struct Reflectances {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // 0 dark to 1 white, row-major
    float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

struct LabelSpec {
    std::string data = "(00)106141411234567897";
    bool gs1 = true;
    float dpi = 300;
    float moduleMm = 0.508F;  // 6 dots at 300 dpi
    float barWidthReductionDots = 0;
    bool text = false;
    float quietZoneModules = 10;
    float barHeightMm = 32;
};

// The symbol as kvra2 draws it (bars 0, ground 1).
Reflectances renderLabel(const LabelSpec& spec = {});

// The bars' and the ground's reflectance mapped to these.
Reflectances withReflectances(const Reflectances& image, float bars, float ground);
// A Gaussian blur of sigma pixels.
Reflectances blurred(const Reflectances& image, double sigma);
// A rectangle set to one reflectance.
Reflectances withPatch(const Reflectances& image, int x, int y, int width, int height, float reflectance);
// Columns from `left` on.
Reflectances croppedLeft(const Reflectances& image, int left);
// Turned by degrees about the centre onto a white ground large enough.
Reflectances rotated(const Reflectances& image, double degrees);
// As a camera sees it at an angle: one side shrunk by `keystone` (0.1 is a
// tenth), the light falling off from 1 to `farLight` across the image.
Reflectances photographed(const Reflectances& image, double keystone, float farLight);

std::vector<unsigned char> greyBytes(const Reflectances& image);

// Where the render's bars lie: the first dark column and the first dark
// row, and the symbol's module in pixels.
struct BarsBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
BarsBox barsBox(const Reflectances& image);

#endif
