// Any settings (floats of every kind, NaN and infinities included), font
// name, data text and flags through KVRA2createCode: null exactly when the
// data gives no module string; otherwise an object whose status is an
// error when the settings give no bitmap, or an Ok bitmap of the size and
// resolution that the settings give. Finite lengths are kept small so that
// each bitmap stays small enough to fuzz quickly, except that one flag
// stretches a margin to put the bitmap at an edge of what the platform
// holds: a side near 2^31 pixels (where float to int conversions end), or
// near 2^31 bytes in all. Those cases run only where the settings give no
// bitmap, so that none is allocated (scripts/fuzz.sh caps any allocation
// at 256 MB) and each still runs quickly.
#include "core/module_pattern.h"
#include "fuzz_checks.h"
#include "kvra2.h"

#include <gdiplus.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace kvra2;

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
};

float settingFrom(Input& in, float limit) {
    float value = 0;
    if (in.size >= sizeof value) {
        std::memcpy(&value, in.data, sizeof value);
        in.data += sizeof value;
        in.size -= sizeof value;
    }
    if (std::isfinite(value)) value = std::fmod(value, limit);
    return value;
}

std::int32_t int32From(Input& in) {
    std::int32_t value = 0;
    if (in.size >= sizeof value) {
        std::memcpy(&value, in.data, sizeof value);
        in.data += sizeof value;
        in.size -= sizeof value;
    }
    return value;
}

std::uint8_t byteFrom(Input& in) {
    if (in.size == 0) return 0;
    --in.size;
    return *in.data++;
}

// Millimetres × pixels per millimetre, rounded to single precision and
// truncated; -1 when that is no number an int holds.
long long pixelsFor(double size) {
    float single = static_cast<float>(size);
    if (!std::isfinite(single) || std::fabs(single) >= 2147483648.0f) return -1;
    return static_cast<long long>(single);
}

struct ExpectedSize {
    long long width;
    long long height;
    bool valid() const {
        return width >= 1 && height >= 1 && width * height * 4 <= std::numeric_limits<std::int32_t>::max();
    }
};

// The bitmap's size from the settings: lengths in double precision, the
// millimetre sizes and the text band rounded to single precision.
ExpectedSize sizeFor(std::size_t moduleCount, float dpi) {
    const double mmPerPoint = 0.35277778f, mmPerInch = 25.4f;
    float band = KVRA2getHumanReadable() ? static_cast<float>(KVRA2getHumanReadableSize() * mmPerPoint) : 0.0f;
    float widthMm = static_cast<float>(static_cast<double>(moduleCount) * KVRA2getModuleWidth() +
                                       static_cast<double>(KVRA2getMarginX()) * 2);
    float heightMm = static_cast<float>((static_cast<double>(KVRA2getMarginY()) * 2 + KVRA2getModuleHeight()) + band);
    double pixelsPerMm = dpi / mmPerInch;
    return {pixelsFor(widthMm * pixelsPerMm), pixelsFor(heightMm * pixelsPerMm)};
}

constexpr double kLargestInt = 2147483647.0;
constexpr long long kFastPixels = 1 << 22;

// Sets a margin so that the bitmap lands offset pixels (or, for the bytes
// edge, offset rows' worth) from an edge: its width or height near
// 2^31 - 1 pixels, either sign, or width x height x 4 near 2^31 bytes.
void stretchToEdge(std::size_t moduleCount, float dpi, std::uint8_t edge, std::int32_t offset) {
    const double pixelsPerMm = dpi / 25.4;
    const double band = KVRA2getHumanReadable() ? KVRA2getHumanReadableSize() * 0.35277778 : 0.0;
    const double barsMm = static_cast<double>(moduleCount) * KVRA2getModuleWidth();
    const double barHeightMm = KVRA2getModuleHeight() + band;
    const double sign = (edge & 4) ? -1.0 : 1.0;
    switch (edge % 3) {
    case 0: {
        double sideMm = sign * (kLargestInt + offset) / pixelsPerMm;
        KVRA2setMarginX(static_cast<float>((sideMm - barsMm) / 2));
        break;
    }
    case 1: {
        double sideMm = sign * (kLargestInt + offset) / pixelsPerMm;
        KVRA2setMarginY(static_cast<float>((sideMm - barHeightMm) / 2));
        break;
    }
    default: {
        ExpectedSize now = sizeFor(moduleCount, dpi);
        if (now.height < 1) return;
        double widthMm = ((kLargestInt + 1) / 4 / static_cast<double>(now.height) + offset) / pixelsPerMm;
        KVRA2setMarginX(static_cast<float>((widthMm - barsMm) / 2));
        break;
    }
    }
}

// The module string that the stored settings give, or "" for none.
std::string storedPattern() {
    char* data = KVRA2getDataToEncode();
    char* modules = KVRA2getGs1() ? patternFromGs1Data(data) : KVRA2bitpattern_code128(data);
    std::string pattern = modules != nullptr ? modules : "";
    std::free(modules);
    return pattern;
}

}  // namespace

// The font catalog is filled once per process; fill it before the leak
// checks between inputs begin.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    delete KVRA2createCode(96);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Input in{data, size};
    KVRA2resetToDefaults();
    float dpi = settingFrom(in, 400);  // both sides of 300, where anti-aliasing stops
    KVRA2setModuleWidth(settingFrom(in, 0.25f));
    KVRA2setModuleHeight(settingFrom(in, 10));
    KVRA2setMarginX(settingFrom(in, 5));
    KVRA2setMarginY(settingFrom(in, 5));
    KVRA2setHumanReadableSize(settingFrom(in, 20));
    std::uint8_t flags = byteFrom(in);
    KVRA2setGs1(flags & 1);
    KVRA2setHumanReadable(flags & 2);
    const bool atEdge = flags & 8;
    std::uint8_t edge = atEdge ? byteFrom(in) : 0;
    std::int32_t offset = atEdge ? int32From(in) % 100000 : 0;
    // A name of up to 39 bytes, so that too long ones are tried as well.
    std::size_t fontLength = byteFrom(in) % 40;
    if (fontLength > in.size) fontLength = in.size;
    std::string font = textOf(in.data, fontLength, fontLength);
    in.data += fontLength;
    in.size -= fontLength;
    if (flags & 4) KVRA2setHumanReadableFont(font.data());
    std::string text = textOf(in.data, in.size, in.size);
    KVRA2setDataToEncode(text.data());

    std::string pattern = storedPattern();
    if (atEdge) {
        stretchToEdge(pattern.size(), dpi, edge, offset);
        ExpectedSize stretched = sizeFor(pattern.size(), dpi);
        if (stretched.valid() && stretched.width * stretched.height > kFastPixels) return 0;
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap(KVRA2createCode(dpi));
    if ((bitmap == nullptr) != pattern.empty())
        fuzzFailure(pattern.empty() ? "a bitmap for data with no pattern" : "null for data with a pattern", input);
    if (bitmap == nullptr) return 0;

    ExpectedSize expected = sizeFor(pattern.size(), dpi);
    // The platform takes only a positive, finite resolution; a negative dpi
    // with negative lengths still gives a positive size.
    bool resolutionTaken = dpi > 0 && std::isfinite(dpi);
    Gdiplus::Status status = bitmap->GetLastStatus();
    if (!expected.valid() || !resolutionTaken) {
        if (status == Gdiplus::Ok) fuzzFailure("an Ok bitmap where the settings give no bitmap", input);
        return 0;
    }
    if (status != Gdiplus::Ok) fuzzFailure("status " + std::to_string(status) + " for a bitmap of a valid size", input);
    if (bitmap->GetWidth() != expected.width || bitmap->GetHeight() != expected.height)
        fuzzFailure("a bitmap of " + std::to_string(bitmap->GetWidth()) + " x " + std::to_string(bitmap->GetHeight()) +
                        " pixels, expected " + std::to_string(expected.width) + " x " + std::to_string(expected.height),
                    input);
    if (bitmap->GetHorizontalResolution() != dpi || bitmap->GetVerticalResolution() != dpi)
        fuzzFailure("a resolution other than the dpi", input);
    // Reading a pixel has the platform paint the bars and the text line.
    Gdiplus::Color corner;
    if (bitmap->GetPixel(0, 0, &corner) != Gdiplus::Ok) fuzzFailure("no pixel can be read", input);
    return 0;
}
