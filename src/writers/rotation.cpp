#include "writers/rotation.h"

#include "gdiplus.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace kvra2 {

namespace {

const std::uint32_t* sourceRow(const Gdiplus::BitmapData& data, UINT y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                  static_cast<std::ptrdiff_t>(y) * data.Stride);
}

std::uint32_t* targetRow(const Gdiplus::BitmapData& data, UINT y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(data.Scan0) +
                                            static_cast<std::ptrdiff_t>(y) * data.Stride);
}

// Square tiles of the turn: a tile's rows and columns stay in the cache
// while one is read across the other.
constexpr UINT kTile = 64;

// Pixel (x, y) of a w × h source lands, turned clockwise, at
//   90: (h-1-y, x)    180: (w-1-x, h-1-y)    270: (y, w-1-x).
void turnPixels(const Gdiplus::BitmapData& from, const Gdiplus::BitmapData& to, int degrees) {
    const UINT w = from.Width;
    const UINT h = from.Height;
    if (degrees == 180) {
        for (UINT y = 0; y < h; ++y) {
            const std::uint32_t* in = sourceRow(from, y);
            std::uint32_t* out = targetRow(to, h - 1 - y);
            for (UINT x = 0; x < w; ++x) out[w - 1 - x] = in[x];
        }
        return;
    }
    for (UINT y0 = 0; y0 < h; y0 += kTile) {
        for (UINT x0 = 0; x0 < w; x0 += kTile) {
            for (UINT y = y0; y < y0 + kTile && y < h; ++y) {
                const std::uint32_t* in = sourceRow(from, y);
                for (UINT x = x0; x < x0 + kTile && x < w; ++x) {
                    if (degrees == 90) {
                        targetRow(to, x)[h - 1 - y] = in[x];
                    } else {
                        targetRow(to, w - 1 - x)[y] = in[x];
                    }
                }
            }
        }
    }
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> rotatedBitmap(Gdiplus::Bitmap& source, int degrees) {
    const INT width = static_cast<INT>(source.GetWidth());
    const INT height = static_cast<INT>(source.GetHeight());
    const bool sideways = swapsSides(degrees);
    std::unique_ptr<Gdiplus::Bitmap> target(
        new Gdiplus::Bitmap(sideways ? height : width, sideways ? width : height, PixelFormat32bppARGB));
    if (target == nullptr || target->GetLastStatus() != Gdiplus::Ok) return nullptr;
    const float dpiX = source.GetHorizontalResolution();
    const float dpiY = source.GetVerticalResolution();
    target->SetResolution(sideways ? dpiY : dpiX, sideways ? dpiX : dpiY);

    Gdiplus::Rect sourceArea(0, 0, width, height);
    Gdiplus::Rect targetArea(0, 0, sideways ? height : width, sideways ? width : height);
    Gdiplus::BitmapData from{};
    Gdiplus::BitmapData to{};
    if (source.LockBits(&sourceArea, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok) {
        return nullptr;
    }
    bool ok = target->LockBits(&targetArea, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) == Gdiplus::Ok;
    if (ok) {
        turnPixels(from, to, degrees);
        target->UnlockBits(&to);
    }
    source.UnlockBits(&from);
    return ok ? std::move(target) : nullptr;
}

}  // namespace kvra2
