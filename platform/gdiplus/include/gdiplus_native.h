// The native objects behind the wrapper classes: opaque to hosts, made and
// released only by the flat API.
#ifndef KVRA2_PLATFORM_GDIPLUS_NATIVE_H
#define KVRA2_PLATFORM_GDIPLUS_NATIVE_H

namespace Gdiplus {

class GpImage {
protected:
    GpImage() = default;
};
class GpBitmap : public GpImage {
protected:
    GpBitmap() = default;
};
class GpGraphics {
protected:
    GpGraphics() = default;
};
class GpBrush {
protected:
    GpBrush() = default;
};
class GpSolidFill : public GpBrush {
protected:
    GpSolidFill() = default;
};
class GpFontFamily {
protected:
    GpFontFamily() = default;
};
class GpFont {
protected:
    GpFont() = default;
};
class GpFontCollection {
protected:
    GpFontCollection() = default;
};
class GpStringFormat;

}  // namespace Gdiplus

#endif
