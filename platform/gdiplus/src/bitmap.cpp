// Bitmap creation, disposal, copies, properties, pixel access and locking.
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "bitmap_object.h"
#include "platform_state.h"

using namespace Gdiplus;
using standin::asBitmap;
using standin::BitmapObject;

namespace {

constexpr std::int64_t kBytesPerPixel = 4;

bool inside(const BitmapObject* bitmap, INT x, INT y) {
    return x >= 0 && y >= 0 && x < bitmap->width && y < bitmap->height;
}

BitmapObject* allocateBitmap(INT width, INT height, Status* status) {
    auto* bitmap = new (std::nothrow) BitmapObject;
    if (bitmap == nullptr) {
        *status = OutOfMemory;
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = height;
    // Left unwritten: the bitmap starts out described as transparent black.
    bitmap->pixels = static_cast<std::uint32_t*>(std::malloc(bitmap->pixelCount() * kBytesPerPixel));
    if (bitmap->pixels == nullptr) {
        delete bitmap;
        *status = OutOfMemory;
        return nullptr;
    }
    *status = Ok;
    return bitmap;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

// Caller-supplied pixel memory (scan0) is not supported; the bitmap always
// owns its pixels, transparent black at first, and the stride is ignored.
extern "C" GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT, PixelFormat format, BYTE* scan0,
                                              GpBitmap** bitmap) {
    if (bitmap == nullptr) return InvalidParameter;
    *bitmap = nullptr;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    if (width < 1 || height < 1 || format != PixelFormat32bppARGB) return InvalidParameter;
    if (static_cast<std::int64_t>(width) * height * kBytesPerPixel > std::numeric_limits<std::int32_t>::max()) {
        return InvalidParameter;
    }
    if (scan0 != nullptr) return NotImplemented;
    Status status = Ok;
    *bitmap = allocateBitmap(width, height, &status);
    return status;
}

extern "C" GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
    BitmapObject* target = asBitmap(bitmap);
    if (target == nullptr || !(xdpi > 0) || !(ydpi > 0) || !std::isfinite(xdpi) || !std::isfinite(ydpi)) {
        return InvalidParameter;
    }
    target->dpiX = xdpi;
    target->dpiY = ydpi;
    return Ok;
}

extern "C" GpStatus GdipDisposeImage(GpImage* image) {
    if (image == nullptr) return InvalidParameter;
    delete asBitmap(image);
    return Ok;
}

extern "C" GpStatus GdipCloneImage(GpImage* image, GpImage** cloneImage) {
    if (cloneImage == nullptr) return InvalidParameter;
    *cloneImage = nullptr;
    BitmapObject* source = asBitmap(image);
    if (source == nullptr) return InvalidParameter;
    Status status = Ok;
    BitmapObject* copy = allocateBitmap(source->width, source->height, &status);
    if (copy == nullptr) return status;
    standin::settlePixels(*source);
    std::memcpy(copy->pixels, source->pixels, source->pixelCount() * kBytesPerPixel);
    copy->settled = true;
    copy->dpiX = source->dpiX;
    copy->dpiY = source->dpiY;
    *cloneImage = copy;
    return Ok;
}

extern "C" GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    if (image == nullptr || width == nullptr) return InvalidParameter;
    *width = static_cast<UINT>(asBitmap(image)->width);
    return Ok;
}

extern "C" GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    if (image == nullptr || height == nullptr) return InvalidParameter;
    *height = static_cast<UINT>(asBitmap(image)->height);
    return Ok;
}

extern "C" GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
    if (image == nullptr || resolution == nullptr) return InvalidParameter;
    *resolution = asBitmap(image)->dpiX;
    return Ok;
}

extern "C" GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
    if (image == nullptr || resolution == nullptr) return InvalidParameter;
    *resolution = asBitmap(image)->dpiY;
    return Ok;
}

extern "C" GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
    if (image == nullptr || format == nullptr) return InvalidParameter;
    *format = PixelFormat32bppARGB;
    return Ok;
}

extern "C" GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
    BitmapObject* source = asBitmap(bitmap);
    if (source == nullptr || color == nullptr || !inside(source, x, y)) return InvalidParameter;
    *color = source->row(y)[x];
    return Ok;
}

extern "C" GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
    BitmapObject* target = asBitmap(bitmap);
    if (target == nullptr || !inside(target, x, y)) return InvalidParameter;
    target->row(y)[x] = color;
    return Ok;
}

// The locked data points straight into the bitmap's own pixels, or, with
// ImageLockModeUserInputBuf, the pixels are read into the caller's memory
// (Scan0 and Stride as the caller set them); a caller's memory to write
// from is not supported.
extern "C" GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                                       BitmapData* lockedBitmapData) {
    BitmapObject* target = asBitmap(bitmap);
    if (target == nullptr || lockedBitmapData == nullptr) return InvalidParameter;
    if ((flags & (ImageLockModeRead | ImageLockModeWrite)) == 0) return InvalidParameter;
    const bool intoCallersMemory = (flags & ImageLockModeUserInputBuf) != 0;
    if (intoCallersMemory && (flags & ImageLockModeWrite) != 0) return NotImplemented;
    if (format != PixelFormat32bppARGB) return NotImplemented;
    Rect area = rect != nullptr ? *rect : Rect(0, 0, target->width, target->height);
    if (area.X < 0 || area.Y < 0 || area.Width < 1 || area.Height < 1 || area.Width > target->width - area.X ||
        area.Height > target->height - area.Y) {
        return InvalidParameter;
    }
    if (target->locked) return WrongState;
    if (intoCallersMemory) {
        const std::int64_t stride = lockedBitmapData->Stride;
        if (lockedBitmapData->Scan0 == nullptr || (stride < 0 ? -stride : stride) < area.Width * kBytesPerPixel) {
            return InvalidParameter;
        }
        standin::copyPixelsOut(*target, area, static_cast<unsigned char*>(lockedBitmapData->Scan0),
                               lockedBitmapData->Stride);
    } else {
        standin::settlePixels(*target);
        lockedBitmapData->Stride = target->width * static_cast<INT>(kBytesPerPixel);
        lockedBitmapData->Scan0 = target->storedRow(area.Y) + area.X;
    }
    target->locked = true;
    lockedBitmapData->Width = static_cast<UINT>(area.Width);
    lockedBitmapData->Height = static_cast<UINT>(area.Height);
    lockedBitmapData->PixelFormat = PixelFormat32bppARGB;
    lockedBitmapData->Reserved = 0;
    return Ok;
}

extern "C" GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData) {
    BitmapObject* target = asBitmap(bitmap);
    if (target == nullptr || lockedBitmapData == nullptr) return InvalidParameter;
    if (!target->locked) return WrongState;
    target->locked = false;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
