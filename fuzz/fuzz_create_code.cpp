// Any settings and data through KVRA2createCode: an object, null, or an
// object with an error status; never a crash. Finite lengths are kept small
// so that each bitmap stays small enough to fuzz quickly.
#include "kvra2.h"

#include <gdiplus.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

float settingFrom(const std::uint8_t*& data, std::size_t& size, float limit) {
    float value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    if (std::isfinite(value)) value = std::fmod(value, limit);
    return value;
}

}  // namespace

// The font catalog is filled once per process; fill it before the leak
// checks between inputs begin.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    delete KVRA2createCode(96);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KVRA2resetToDefaults();
    float dpi = settingFrom(data, size, 150);
    KVRA2setModuleWidth(settingFrom(data, size, 2));
    KVRA2setModuleHeight(settingFrom(data, size, 40));
    KVRA2setMarginX(settingFrom(data, size, 20));
    KVRA2setMarginY(settingFrom(data, size, 20));
    KVRA2setHumanReadableSize(settingFrom(data, size, 40));
    std::uint8_t flags = size > 0 ? data[0] : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    KVRA2setGs1(flags & 1);
    KVRA2setHumanReadable(flags & 2);
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    KVRA2setDataToEncode(text.data());
    delete KVRA2createCode(dpi);
    return 0;
}
