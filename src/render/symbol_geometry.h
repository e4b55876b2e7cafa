// Sizes of the symbol bitmap, in millimetres and pixels, from the settings
// and the resolution.
#ifndef KVRA2_SYMBOL_GEOMETRY_H
#define KVRA2_SYMBOL_GEOMETRY_H

struct SymbolLayout {
    float moduleWidth;   // mm
    float moduleHeight;  // mm, the bars
    float marginX;       // mm, left and right
    float marginY;       // mm, top and bottom
    bool humanReadable;
    float humanReadableSize;  // points
};

struct BitmapSize {
    float textBandHeight;  // mm
    float widthMm;
    float heightMm;
    double pixelsPerMm;
    int widthPx;   // 0 when the size is no number an int can hold
    int heightPx;
};

constexpr double kMillimetresPerPoint = 0.35277778f;
constexpr double kMillimetresPerInch = 25.4f;

BitmapSize bitmapSizeFor(int moduleCount, const SymbolLayout& layout, float dpi);

#endif
