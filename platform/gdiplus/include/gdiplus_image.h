// Image and Bitmap: a host's handle on a native bitmap, and the codec list
// that saving an image picks its encoder from.
#ifndef KVRA2_PLATFORM_GDIPLUS_IMAGE_H
#define KVRA2_PLATFORM_GDIPLUS_IMAGE_H

#include "gdiplus_base.h"
#include "gdiplus_color.h"

namespace Gdiplus {

inline Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
    return DllExports::GdipGetImageEncodersSize(numEncoders, size);
}

inline Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    return DllExports::GdipGetImageEncoders(numEncoders, size, encoders);
}

class Graphics;

class Image : public GdiplusBase, protected Detail::LastStatus {
public:
    friend class Graphics;
    using LastStatus::GetLastStatus;

    virtual ~Image() { DllExports::GdipDisposeImage(nativeImage); }

    // Null when there is no memory for the wrapper.
    virtual Image* Clone() {
        GpImage* clone = nullptr;
        SetStatus(DllExports::GdipCloneImage(nativeImage, &clone));
        Image* image = new Image(clone, lastResult);
        if (image == nullptr) DllExports::GdipDisposeImage(clone);
        return image;
    }

    UINT GetWidth() {
        UINT width = 0;
        SetStatus(DllExports::GdipGetImageWidth(nativeImage, &width));
        return width;
    }
    UINT GetHeight() {
        UINT height = 0;
        SetStatus(DllExports::GdipGetImageHeight(nativeImage, &height));
        return height;
    }
    REAL GetHorizontalResolution() {
        REAL resolution = 0;
        SetStatus(DllExports::GdipGetImageHorizontalResolution(nativeImage, &resolution));
        return resolution;
    }
    REAL GetVerticalResolution() {
        REAL resolution = 0;
        SetStatus(DllExports::GdipGetImageVerticalResolution(nativeImage, &resolution));
        return resolution;
    }
    PixelFormat GetPixelFormat() {
        PixelFormat format = PixelFormatUndefined;
        SetStatus(DllExports::GdipGetImagePixelFormat(nativeImage, &format));
        return format;
    }
    Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = nullptr) {
        return SetStatus(DllExports::GdipSaveImageToFile(nativeImage, filename, clsidEncoder, encoderParams));
    }

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

protected:
    Image() : LastStatus(Ok), loadStatus(Ok), nativeImage(nullptr) {}
    Image(GpImage* image, Status status) : LastStatus(status), loadStatus(status), nativeImage(image) {}

    void SetNativeImage(GpImage* image) { nativeImage = image; }

    // Beside the last status, so that the object takes no padding.
    Status loadStatus;
    GpImage* nativeImage;
};

class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
        GpBitmap* bitmap = nullptr;
        lastResult = DllExports::GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &bitmap);
        loadStatus = lastResult;
        SetNativeImage(bitmap);
    }

    Status GetPixel(INT x, INT y, Color* color) {
        if (color == nullptr) return SetStatus(InvalidParameter);
        ARGB argb = 0;
        Status status = SetStatus(DllExports::GdipBitmapGetPixel(native(), x, y, &argb));
        if (status == Ok) color->SetValue(argb);
        return status;
    }
    Status SetPixel(INT x, INT y, const Color& color) {
        return SetStatus(DllExports::GdipBitmapSetPixel(native(), x, y, color.GetValue()));
    }
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData) {
        return SetStatus(DllExports::GdipBitmapLockBits(native(), rect, flags, format, lockedBitmapData));
    }
    Status UnlockBits(BitmapData* lockedBitmapData) {
        return SetStatus(DllExports::GdipBitmapUnlockBits(native(), lockedBitmapData));
    }
    // On a bitmap that could not be made, the reason it could not (such as
    // OutOfMemory) stays its status rather than InvalidParameter.
    Status SetResolution(REAL xdpi, REAL ydpi) {
        if (native() == nullptr && loadStatus != Ok) return SetStatus(loadStatus);
        return SetStatus(DllExports::GdipBitmapSetResolution(native(), xdpi, ydpi));
    }

protected:
    GpBitmap* native() const { return static_cast<GpBitmap*>(nativeImage); }
};

}  // namespace Gdiplus

#endif
