// Any small bitmap (black and white, grey, colour or any ARGB, each at any
// resolution) through the tool's PNG writer, read back with libpng: the
// same size and every pixel as it was, the resolution in pHYs as whole
// pixels per metre; a resolution PNG cannot record writes nothing.
#include "fuzz_bitmap.h"
#include "fuzz_checks.h"
#include "fuzz_input.h"
#include "writers/png_output.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kvra2;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Gdiplus::GdiplusStartupInput startup;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &startup, nullptr) == Gdiplus::Ok ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    FuzzBitmap bitmap = bitmapFrom(in);
    if (bitmap.bitmap == nullptr) fuzzFailure("no small bitmap", input);

    char* written = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&written, &length);
    if (out == nullptr) std::abort();
    WriteError error;
    bool ok = writePng(*bitmap.bitmap, out, error);
    std::fclose(out);
    std::string png(written, length);
    std::free(written);

    const bool recordable = pngRecordsResolution(bitmap.bitmap->GetHorizontalResolution()) &&
                            pngRecordsResolution(bitmap.bitmap->GetVerticalResolution());
    if (recordable != (resolutionRecordable(bitmap.bitmap->GetHorizontalResolution()) &&
                       resolutionRecordable(bitmap.bitmap->GetVerticalResolution())))
        fuzzFailure("pngRecordsResolution is wrong about the resolution", input);
    if (!ok) {
        if (recordable) fuzzFailure("no PNG for a small bitmap: " + error.reason, input);
        if (!png.empty()) fuzzFailure("a refused bitmap left " + std::to_string(length) + " bytes", input);
        return 0;
    }
    if (!recordable) fuzzFailure("a PNG of a resolution it cannot record", input);
    std::string fault = pngFault(png, bitmap);
    if (!fault.empty()) fuzzFailure(fault, input);
    return 0;
}
