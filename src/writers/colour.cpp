#include "writers/colour.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kvra2 {

namespace {

// ISO/IEC 15416 grades a symbol contrast below 40 % a D or worse.
constexpr double kLeastContrast = 0.40;

// An sRGB channel (0-255) as linear light, 0 to 1.
double linear(unsigned channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Reflectance in daylight: the relative luminance of sRGB.
double luminance(std::uint32_t argb) {
    return 0.2126 * linear((argb >> 16) & 0xFF) + 0.7152 * linear((argb >> 8) & 0xFF) + 0.0722 * linear(argb & 0xFF);
}

// Reflectance under a scanner's red light: the red channel alone.
double redReflectance(std::uint32_t argb) { return linear((argb >> 16) & 0xFF); }

// Rounded down, so that a contrast just under the least one never reads as
// that least one (39.6 % is "39 %", not "40 % ... below the 40 %").
std::string percent(double fraction) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", std::floor(fraction * 100));
    return text;
}

}  // namespace

std::string hexColour(std::uint32_t argb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(argb & 0xFFFFFF));
    return text;
}

std::vector<std::string> contrastWarnings(std::uint32_t bars, std::uint32_t ground) {
    if ((ground >> 24) == 0) ground = kOpaqueWhite;
    double contrast = luminance(ground) - luminance(bars);
    double redContrast = redReflectance(ground) - redReflectance(bars);
    std::vector<std::string> warnings;
    if (contrast < 0) {
        warnings.push_back("the bars (" + hexColour(bars) + ") are lighter than the background (" + hexColour(ground) +
                           "); scanners look for dark bars on a light ground");
    } else if (contrast < kLeastContrast) {
        warnings.push_back("a symbol contrast of " + percent(contrast) + " between " + hexColour(bars) + " and " +
                           hexColour(ground) + " is below the " + percent(kLeastContrast) + " scanners need");
    } else if (redContrast < kLeastContrast) {
        warnings.push_back("under the red light of laser and LED scanners " + hexColour(bars) + " on " +
                           hexColour(ground) + " has a contrast of " + percent(std::fmax(0, redContrast)) +
                           ", below the " + percent(kLeastContrast) + " they need; red bars vanish in it");
    }
    return warnings;
}

}  // namespace kvra2
