#include "started_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

GpBitmap* makeBitmap(INT width, INT height, REAL dpi, ARGB fill) {
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    EXPECT_EQ(GdipBitmapSetResolution(bitmap, dpi, dpi), Ok);
    for (INT y = 0; y < height; ++y) {
        for (INT x = 0; x < width; ++x) GdipBitmapSetPixel(bitmap, x, y, fill);
    }
    return bitmap;
}

ARGB pixelAt(GpBitmap* bitmap, INT x, INT y) {
    ARGB color = 0;
    EXPECT_EQ(GdipBitmapGetPixel(bitmap, x, y, &color), Ok);
    return color;
}
