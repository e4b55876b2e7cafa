// The image encoders (PNG only) and saving a bitmap to a file with libpng:
// 8-bit RGBA, the resolution recorded in pixels per metre.
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap_object.h"
#include "flat_api_guard.h"
#include "platform_state.h"
#include "unicode_text.h"

using namespace Gdiplus;
using standin::BitmapObject;

namespace {

// GDI+'s identifiers of its PNG encoder and of the PNG format.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID kPngFormat = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

constexpr BYTE kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr BYTE kSignatureMask[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

const char16_t* const kCodecTexts[] = {u"Built-in PNG Codec", u"", u"PNG", u"*.PNG", u"image/png"};
constexpr std::size_t kCodecTextCount = sizeof kCodecTexts / sizeof kCodecTexts[0];

UINT textBytes() {
    UINT bytes = 0;
    for (const char16_t* text : kCodecTexts)
        bytes += static_cast<UINT>((standin::utf16Length(text) + 1) * sizeof(WCHAR));
    return bytes;
}

constexpr double kMetresPerInch = 0.0254;

// pHYs holds at most 2^31 - 1 pixels per metre (about 54.5 million dpi).
constexpr double kMostPixelsPerMetre = 2147483647.0;

bool recordable(REAL dpi) {
    double perMetre = std::floor(dpi / kMetresPerInch + 0.5);
    return std::isfinite(perMetre) && perMetre >= 0 && perMetre <= kMostPixelsPerMetre;
}

png_uint_32 pixelsPerMetre(REAL dpi) { return static_cast<png_uint_32>(std::lround(dpi / kMetresPerInch)); }

// Rows are converted one at a time, so the only allocation is made before
// libpng may jump back on an error.
bool writePng(BitmapObject& bitmap, std::FILE* file) {
    std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, pixelsPerMetre(bitmap.dpiX), pixelsPerMetre(bitmap.dpiY), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (INT y = 0; y < bitmap.height; ++y) {
        const std::uint32_t* pixels = bitmap.row(y);
        for (INT x = 0; x < bitmap.width; ++x) {
            std::uint32_t argb = pixels[x];
            png_byte* rgba = &row[static_cast<std::size_t>(x) * 4];
            rgba[0] = static_cast<png_byte>(argb >> 16);
            rgba[1] = static_cast<png_byte>(argb >> 8);
            rgba[2] = static_cast<png_byte>(argb);
            rgba[3] = static_cast<png_byte>(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

extern "C" GpStatus GdipGetImageEncodersSize(UINT* numEncoders, UINT* size) {
    if (numEncoders == nullptr || size == nullptr) return InvalidParameter;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    *numEncoders = 1;
    *size = static_cast<UINT>(sizeof(ImageCodecInfo)) + textBytes() + 2 * sizeof kPngSignature;
    return Ok;
}

// The texts and signature bytes are stored in the caller's buffer after the
// records, as GDI+ does.
extern "C" GpStatus GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    if (encoders == nullptr) return InvalidParameter;
    if (!standin::platformStarted()) return GdiplusNotInitialized;
    if (numEncoders != 1 || size != sizeof(ImageCodecInfo) + textBytes() + 2 * sizeof kPngSignature) {
        return GenericError;
    }
    BYTE* storage = reinterpret_cast<BYTE*>(encoders + 1);
    const WCHAR* texts[kCodecTextCount];
    for (std::size_t i = 0; i < kCodecTextCount; ++i) {
        std::size_t bytes = (standin::utf16Length(kCodecTexts[i]) + 1) * sizeof(WCHAR);
        std::memcpy(storage, kCodecTexts[i], bytes);
        texts[i] = reinterpret_cast<const WCHAR*>(storage);
        storage += bytes;
    }
    std::memcpy(storage, kPngSignature, sizeof kPngSignature);
    std::memcpy(storage + sizeof kPngSignature, kSignatureMask, sizeof kSignatureMask);
    ImageCodecInfo& png = encoders[0];
    png.Clsid = kPngEncoder;
    png.FormatID = kPngFormat;
    png.CodecName = texts[0];
    png.DllName = nullptr;
    png.FormatDescription = texts[2];
    png.FilenameExtension = texts[3];
    png.MimeType = texts[4];
    png.Flags = ImageCodecFlagsEncoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;
    png.Version = 1;
    png.SigCount = 1;
    png.SigSize = sizeof kPngSignature;
    png.SigPattern = storage;
    png.SigMask = storage + sizeof kPngSignature;
    return Ok;
}

// Encoder parameters are accepted and not used. A file that cannot be opened
// is Win32Error; a failure while writing is GenericError.
extern "C" GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                                        const EncoderParameters*) {
    if (image == nullptr || filename == nullptr || clsidEncoder == nullptr) return InvalidParameter;
    if (*clsidEncoder != kPngEncoder) return UnknownImageFormat;
    // A resolution PNG cannot record is refused before a file is made.
    const BitmapObject& bitmap = *standin::asBitmap(image);
    if (!recordable(bitmap.dpiX) || !recordable(bitmap.dpiY)) return ValueOverflow;
    return standin::guarded([&] {
        std::string path;
        if (!standin::utf16ToUtf8(filename, standin::utf16Length(filename), &path) || path.empty()) {
            return InvalidParameter;
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return Win32Error;
        bool written = false;
        try {
            written = writePng(*standin::asBitmap(image), file);
        } catch (...) {
            std::fclose(file);
            throw;
        }
        bool closed = std::fclose(file) == 0;
        return written && closed ? Ok : GenericError;
    });
}

}  // namespace DllExports
}  // namespace Gdiplus
