// Brushes: the base class that Graphics fills with, and the solid one.
#ifndef KVRA2_PLATFORM_GDIPLUS_BRUSH_H
#define KVRA2_PLATFORM_GDIPLUS_BRUSH_H

#include "gdiplus_base.h"
#include "gdiplus_color.h"

namespace Gdiplus {

class Brush : public GdiplusBase, protected Detail::LastStatus {
public:
    friend class Graphics;
    using LastStatus::GetLastStatus;

    virtual ~Brush() { DllExports::GdipDeleteBrush(nativeBrush); }

    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

protected:
    Brush() : LastStatus(Ok), nativeBrush(nullptr) {}

    void SetNativeBrush(GpBrush* brush) { nativeBrush = brush; }

    GpBrush* nativeBrush;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) {
        GpSolidFill* brush = nullptr;
        lastResult = DllExports::GdipCreateSolidFill(color.GetValue(), &brush);
        SetNativeBrush(brush);
    }

    Status GetColor(Color* color) const {
        if (color == nullptr) return SetStatus(InvalidParameter);
        ARGB argb = 0;
        Status status = SetStatus(DllExports::GdipGetSolidFillColor(static_cast<GpSolidFill*>(nativeBrush), &argb));
        if (status == Ok) color->SetValue(argb);
        return status;
    }
};

}  // namespace Gdiplus

#endif
