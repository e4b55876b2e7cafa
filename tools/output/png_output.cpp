#include "output/png_output.h"

#include "gdiplus.h"
#include "text_conversion.h"

#include <vector>

namespace {

bool sameText(const WCHAR* a, const char16_t* b) {
    if (a == nullptr) return false;
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool findPngEncoder(CLSID& clsid) {
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    // The codec records are followed by the texts they point to, in one block.
    std::vector<unsigned char> block(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (sameText(codecs[i].MimeType, u"image/png")) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// File names are UTF-8 bytes on this system; the platform takes UTF-16.
bool widePath(const std::string& path, std::vector<WCHAR>& wide) {
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
    if (units <= 0) return false;
    wide.resize(units);
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, wide.data(), units) == units;
}

}  // namespace

bool writePng(Gdiplus::Bitmap& bitmap, const std::string& path, std::string& error) {
    CLSID png{};
    if (!findPngEncoder(png)) {
        error = "the graphics platform has no PNG encoder";
        return false;
    }
    std::vector<WCHAR> wide;
    if (!widePath(path, wide)) {
        error = "the file name is not UTF-8";
        return false;
    }
    Gdiplus::Status status = bitmap.Save(wide.data(), &png);
    if (status != Gdiplus::Ok) {
        error = "the PNG encoder failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}
