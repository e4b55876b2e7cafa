// The process-wide settings record behind the accessors.
#ifndef KVRA2_SETTINGS_H
#define KVRA2_SETTINGS_H

namespace kvra2 {

constexpr int kFontBufferSize = 32;
constexpr int kDataBufferSize = 100;

struct Settings {
    float moduleWidth;   // mm
    float moduleHeight;  // mm
    float marginX;       // mm
    float marginY;       // mm
    bool humanReadable;
    float humanReadableSize;  // points
    char humanReadableFont[kFontBufferSize];
    char dataToEncode[kDataBufferSize];
    bool gs1;
};

// Constant-initialised: the defaults are in place before any static
// constructor of the host or another library can run.
extern Settings settings;

}  // namespace kvra2

#endif
