// Any small bitmap (black and white, grey, colour or any ARGB, each at any
// resolution) through the platform's PNG encoder (Bitmap::Save to a file),
// read back with libpng: the same size, every pixel as it was, the
// resolution in pHYs as whole pixels per metre. For a resolution PNG cannot
// record (beyond 2^31 - 1 pixels per metre) it may refuse or leave pHYs
// out, but never write a pHYs beyond PNG's limit.
#include "fuzz_bitmap.h"
#include "fuzz_checks.h"
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const CLSID* pngEncoder() {
    static std::string storage;
    static const CLSID* found = nullptr;
    if (found != nullptr) return found;
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok) return nullptr;
    storage.resize(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return nullptr;
    for (UINT i = 0; i < count; ++i) {
        if (std::u16string(codecs[i].MimeType) == u"image/png") found = &codecs[i].Clsid;
    }
    return found;
}

std::string savedPath;

std::string fileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Gdiplus::GdiplusStartupInput startup;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &startup, nullptr) != Gdiplus::Ok || pngEncoder() == nullptr) return 1;
    savedPath = "/tmp/kvra2-fuzz-png-" + std::to_string(getpid()) + ".png";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    FuzzBitmap bitmap = bitmapFrom(in);
    if (bitmap.bitmap == nullptr) fuzzFailure("no small bitmap", input);

    std::remove(savedPath.c_str());
    std::u16string path(savedPath.begin(), savedPath.end());
    Gdiplus::Status status = bitmap.bitmap->Save(path.c_str(), pngEncoder());
    std::string png = fileContents(savedPath);
    std::remove(savedPath.c_str());
    const bool recordable = resolutionRecordable(bitmap.bitmap->GetHorizontalResolution()) &&
                            resolutionRecordable(bitmap.bitmap->GetVerticalResolution());
    if (status != Gdiplus::Ok) {
        if (recordable) fuzzFailure("status " + std::to_string(status) + " saving a small bitmap", input);
        if (!png.empty()) fuzzFailure("a refused bitmap left a file", input);
        return 0;
    }
    std::string fault = recordable ? pngFault(png, bitmap) : pngFaultWithoutResolution(png, bitmap);
    if (!fault.empty()) fuzzFailure(fault, input);
    return 0;
}
