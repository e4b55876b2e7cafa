// Reads a platform object's memory after releasing it: the platform keeps
// such blocks for its next objects, poisoned while shelved, so that
// AddressSanitizer must fail the run as it would after free. The argument
// names the object: a native bitmap, a native brush, or a wrapper a host
// made with new (GdipAlloc's memory).
#include <gdiplus.h>

#include <cstring>

using namespace Gdiplus;

volatile char sink;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (GdiplusStartup(&token, &input, nullptr) != Ok) return 2;
    const volatile char* released = nullptr;
    if (std::strcmp(argv[1], "bitmap") == 0) {
        GpBitmap* bitmap = nullptr;
        if (DllExports::GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok) return 2;
        DllExports::GdipDisposeImage(bitmap);
        released = reinterpret_cast<const volatile char*>(bitmap);
    } else if (std::strcmp(argv[1], "brush") == 0) {
        GpSolidFill* brush = nullptr;
        if (DllExports::GdipCreateSolidFill(0xFF000000, &brush) != Ok) return 2;
        DllExports::GdipDeleteBrush(brush);
        released = reinterpret_cast<const volatile char*>(brush);
    } else if (std::strcmp(argv[1], "wrapper") == 0) {
        SolidBrush* brush = new SolidBrush(Color(0xFF000000));
        delete brush;
        released = reinterpret_cast<const volatile char*>(brush);
    } else {
        return 2;
    }
    sink = released[0];
    GdiplusShutdown(token);
    return 0;
}
