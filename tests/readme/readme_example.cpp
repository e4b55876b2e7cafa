#include "kvra2.h"
#include "gdiplus.h"

#include <string>
#include <vector>

// Finds an image encoder by its MIME type, as GDI+ hosts do.
static bool findEncoder(const WCHAR* mimeType, CLSID* clsid) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, bytes, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (std::u16string(encoders[i].MimeType) == mimeType) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

int main() {
    char data[] = "(01)09501101530003(10)LOT42";
    KVRA2setDataToEncode(data);
    KVRA2setGs1(true);

    Gdiplus::Bitmap* bitmap = KVRA2createCode(300);  // 300 dpi
    if (bitmap == nullptr) return 1;                 // no symbol for this data
    CLSID png;
    bool saved = bitmap->GetLastStatus() == Gdiplus::Ok && findEncoder(u"image/png", &png) &&
                 bitmap->Save(u"label.png", &png) == Gdiplus::Ok;
    delete bitmap;  // the host owns the bitmap
    return saved ? 0 : 1;
}
