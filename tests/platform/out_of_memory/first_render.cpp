#include "first_render.h"

#include <cstdio>
#include <memory>

#include "gdiplus.h"
#include "text_conversion.h"

using namespace Gdiplus;

namespace {

class Checks {
public:
    explicit Checks(bool succeedOnly) : mustSucceed(succeedOnly) {}

    void status(const char* call, Status status) {
        if (fault.any()) return;
        if (status < Ok || status > PropertyNotSupported) {
            std::snprintf(fault.text, sizeof fault.text, "%s gave status %d", call, static_cast<int>(status));
        } else if (mustSucceed && status != Ok) {
            std::snprintf(fault.text, sizeof fault.text, "%s failed with status %d", call, static_cast<int>(status));
        }
    }
    void object(const char* call, const void* made) {
        if (!fault.any() && mustSucceed && made == nullptr) {
            std::snprintf(fault.text, sizeof fault.text, "%s gave no object", call);
        }
    }
    RenderFault fault;

private:
    bool mustSucceed;
};

void drawLine(Graphics& graphics, const FontFamily* family, const char* line, float y, const Brush& brush,
              Checks& checks) {
    std::unique_ptr<Font> font(new Font(family, 12, FontStyleRegular, UnitPoint));
    checks.object("new Font", font.get());
    if (font == nullptr) return;
    checks.status("Font", font->GetLastStatus());
    WCHAR text[32] = {};
    int units = MultiByteToWideChar(CP_THREAD_ACP, 0, line, -1, text, 32);
    if (units == 0) {
        checks.object("MultiByteToWideChar", nullptr);
        return;
    }
    checks.status("DrawString", graphics.DrawString(text, units - 1, font.get(), RectF(5, y, 0, 0), nullptr, &brush));
}

void drawLabel(Bitmap& bitmap, const char16_t* pngPath, Checks& checks) {
    checks.status("SetResolution", bitmap.SetResolution(300, 300));
    Graphics graphics(&bitmap);
    checks.status("Graphics", graphics.GetLastStatus());
    checks.status("SetPageUnit", graphics.SetPageUnit(UnitMillimeter));
    SolidBrush white(Color(0xFFFFFFFF));
    SolidBrush black(Color(0xFF000000));
    checks.status("SolidBrush", white.GetLastStatus());
    checks.status("SolidBrush", black.GetLastStatus());
    checks.status("FillRectangle", graphics.FillRectangle(&white, 0, 0, 600, 300));
    checks.status("SetTextRenderingHint", graphics.SetTextRenderingHint(TextRenderingHintAntiAlias));
    checks.status("SetSmoothingMode", graphics.SetSmoothingMode(SmoothingModeAntiAlias));
    for (int bar = 0; bar < 20; ++bar) {
        checks.status("FillRectangle",
                      graphics.FillRectangle(&black, 5.0f + static_cast<float>(bar) * 1.5f, 5.0f, 0.75f, 20.0f));
    }

    // The library's default family, missing here, falls back to the generic
    // sans-serif one; a second line names an installed family.
    // (The generic family is one object for the process, and reading its
    // status resets it: one that memory ran out for stays unavailable.)
    FontFamily named(u"Helvetica");
    const FontFamily* family = &named;
    if (named.GetLastStatus() != Ok) {
        family = FontFamily::GenericSansSerif();
        if (family != nullptr) {
            Status generic = family->GetLastStatus();
            if (generic < Ok || generic > PropertyNotSupported) checks.status("GenericSansSerif", generic);
            if (!family->IsAvailable()) family = nullptr;
        }
    }
    if (family != nullptr) drawLine(graphics, family, "Lot 42", 27, black, checks);
    FontFamily installed(u"DejaVu Serif");
    checks.status("FontFamily", installed.GetLastStatus());
    drawLine(graphics, &installed, "Serif 7", 33, black, checks);

    UINT count = 0, size = 0;
    checks.status("GetImageEncodersSize", GetImageEncodersSize(&count, &size));
    alignas(ImageCodecInfo) static unsigned char room[4096];
    auto* encoders = reinterpret_cast<ImageCodecInfo*>(room);
    Status listed = size <= sizeof room ? GetImageEncoders(count, size, encoders) : InsufficientBuffer;
    checks.status("GetImageEncoders", listed);
    if (listed == Ok) checks.status("Save", bitmap.Save(pngPath, &encoders[0].Clsid));
}

}  // namespace

RenderFault firstRender(const char16_t* pngPath, bool mustSucceed) {
    Checks checks(mustSucceed);
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    checks.status("GdiplusStartup", GdiplusStartup(&token, &input, nullptr));
    {
        std::unique_ptr<Bitmap> bitmap(new Bitmap(600, 300, PixelFormat32bppARGB));
        checks.object("new Bitmap", bitmap.get());
        if (bitmap != nullptr) {
            checks.status("Bitmap", bitmap->GetLastStatus());
            drawLabel(*bitmap, pngPath, checks);
        }
    }
    GdiplusShutdown(token);
    return checks.fault;
}
