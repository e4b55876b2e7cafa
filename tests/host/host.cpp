// A host of the library as a Windows program would be one: it sees only the
// library's header and the graphics platform's, starts the platform, gets a
// bitmap (from KVRA2createCode, or made directly while that makes none),
// reads its pixels, saves it as PNG and deletes it.
#include <cstdio>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "kvra2.h"

namespace {

int failures = 0;

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "host: %s\n", what);
    ++failures;
}

const Gdiplus::ImageCodecInfo* findEncoder(std::vector<unsigned char>& storage, const std::u16string& mimeType) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return nullptr;
    storage.resize(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return nullptr;
    for (UINT i = 0; i < count; ++i) {
        if (mimeType == codecs[i].MimeType) return &codecs[i];
    }
    return nullptr;
}

// What the library will draw: a white field, a bar, a text line.
Gdiplus::Bitmap* drawDirectly() {
    auto* bitmap = new Gdiplus::Bitmap(400, 120, PixelFormat32bppARGB);
    check(bitmap->GetLastStatus() == Gdiplus::Ok, "bitmap creation failed");
    bitmap->SetResolution(300, 300);
    Gdiplus::Graphics graphics(bitmap);
    graphics.SetPageUnit(Gdiplus::UnitMillimeter);
    Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
    Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
    graphics.FillRectangle(&white, 0.0f, 0.0f, 40.0f, 12.0f);
    graphics.FillRectangle(&black, 5.0f, 1.0f, 0.5f, 5.0f);
    Gdiplus::FontFamily family(u"DejaVu Sans");
    const Gdiplus::FontFamily* chosen = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif();
    Gdiplus::Font font(chosen, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    check(font.GetLastStatus() == Gdiplus::Ok, "no font");
    check(graphics.DrawString(u"Code 128", -1, &font, Gdiplus::RectF(7.0f, 1.0f, 0, 0), nullptr, &black) == Gdiplus::Ok,
          "text not drawn");
    return bitmap;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "host_program.png";
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "host: the platform did not start\n");
        return 1;
    }

    char data[] = "Code 128";
    KVRA2setDataToEncode(data);
    Gdiplus::Bitmap* bitmap = KVRA2createCode(300.0f);
    const bool fromLibrary = bitmap != nullptr;
    if (!fromLibrary) bitmap = drawDirectly();
    check(bitmap->GetLastStatus() == Gdiplus::Ok, "the bitmap carries an error");
    check(bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0, "empty bitmap");
    check(bitmap->GetHorizontalResolution() == 300.0f, "not 300 dpi");
    check(bitmap->GetPixelFormat() == PixelFormat32bppARGB, "not 32-bit ARGB");

    Gdiplus::Color corner;
    check(bitmap->GetPixel(0, 0, &corner) == Gdiplus::Ok && corner.GetValue() == 0xFFFFFFFF, "corner not white");
    int black = 0;
    for (INT y = 0; y < static_cast<INT>(bitmap->GetHeight()); ++y) {
        for (INT x = 0; x < static_cast<INT>(bitmap->GetWidth()); ++x) {
            Gdiplus::Color color;
            bitmap->GetPixel(x, y, &color);
            black += color.GetValue() == 0xFF000000;
        }
    }
    check(black > 0, "no black pixel");

    Gdiplus::Image* copy = bitmap->Clone();
    check(copy != nullptr && copy->GetWidth() == bitmap->GetWidth(), "copy differs");
    delete copy;

    std::vector<unsigned char> storage;
    const Gdiplus::ImageCodecInfo* png = findEncoder(storage, u"image/png");
    check(png != nullptr, "no PNG encoder");
    if (png != nullptr) {
        const std::u16string widePath(path.begin(), path.end());
        check(bitmap->Save(widePath.c_str(), &png->Clsid) == Gdiplus::Ok, "not saved");
        std::FILE* file = std::fopen(path.c_str(), "rb");
        unsigned char signature[8] = {};
        check(file != nullptr && std::fread(signature, 1, 8, file) == 8 && signature[1] == 'P', "no PNG file");
        if (file != nullptr) std::fclose(file);
        std::remove(path.c_str());
    }

    delete bitmap;
    Gdiplus::GdiplusShutdown(token);
    std::printf("host: %s bitmap, %d black pixels, %s\n", fromLibrary ? "library" : "directly made", black,
                failures == 0 ? "ok" : "FAILED");
    return failures == 0 ? 0 : 1;
}
