// Graphics platform for the barcode renderer: GDI+'s flat API (extern "C",
// GDI+ names and signatures) and the inline wrapper classes a GDI+ host
// knows, over 32-bit ARGB bitmaps in memory, FreeType glyphs, fontconfig
// family lookup and libpng encoding.
//
// Call GdiplusStartup before creating any object; until then creation
// functions return GdiplusNotInitialized. Every function given an absent
// (null) object does nothing and returns InvalidParameter.
// Text is UTF-16 (WCHAR is char16_t: write literals as u"...").
#ifndef KVRA2_PLATFORM_GDIPLUS_H
#define KVRA2_PLATFORM_GDIPLUS_H

#include <cstddef>

#include "windows_types.h"

namespace Gdiplus {

using ::BOOL;
using ::BYTE;
using ::CLSID;
using ::DWORD;
using ::GUID;
using ::INT;
using ::UINT;
using ::UINT32;
using ::ULONG;
using ::ULONG_PTR;
using ::WCHAR;

using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};
using GpStatus = Status;

// Pixel formats: index | bits per pixel << 8 | flags. Bitmaps are created
// in PixelFormat32bppARGB only.
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat24bppRGB = 8 | (24 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppRGB = 9 | (32 << 8) | PixelFormatGDI;
constexpr PixelFormat PixelFormat32bppARGB = 10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical;
constexpr PixelFormat PixelFormat32bppPARGB = 11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI;

enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};
using GpUnit = Unit;

enum QualityMode {
    QualityModeInvalid = -1,
    QualityModeDefault = 0,
    QualityModeLow = 1,
    QualityModeHigh = 2,
};

enum SmoothingMode {
    SmoothingModeInvalid = QualityModeInvalid,
    SmoothingModeDefault = QualityModeDefault,
    SmoothingModeHighSpeed = QualityModeLow,
    SmoothingModeHighQuality = QualityModeHigh,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
    SmoothingModeAntiAlias8x8 = 5,
};

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum ImageLockMode {
    ImageLockModeRead = 0x0001,
    ImageLockModeWrite = 0x0002,
    ImageLockModeUserInputBuf = 0x0004,
};

enum ImageCodecFlags {
    ImageCodecFlagsEncoder = 0x00000001,
    ImageCodecFlagsDecoder = 0x00000002,
    ImageCodecFlagsSupportBitmap = 0x00000004,
    ImageCodecFlagsSupportVector = 0x00000008,
    ImageCodecFlagsSeekableEncode = 0x00000010,
    ImageCodecFlagsBlockingDecode = 0x00000020,
    ImageCodecFlagsBuiltin = 0x00010000,
    ImageCodecFlagsSystem = 0x00020000,
    ImageCodecFlagsUser = 0x00040000,
};

enum DebugEventLevel {
    DebugEventLevelFatal,
    DebugEventLevelWarning,
};

using DebugEventProc = void (*)(DebugEventLevel level, CHAR* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;

    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1),
          DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs) {}
};

struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

struct RectF {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;

    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

struct Rect {
    INT X;
    INT Y;
    INT Width;
    INT Height;

    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};
using GpRect = Rect;
using GpRectF = RectF;

struct PointF {
    REAL X;
    REAL Y;

    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};

// A locked rectangle of a bitmap: Scan0 points at its first pixel, rows are
// Stride bytes apart.
class BitmapData {
public:
    UINT Width;
    UINT Height;
    INT Stride;
    ::Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

class ImageCodecInfo {
public:
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

class EncoderParameter {
public:
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};

class EncoderParameters {
public:
    UINT Count;
    EncoderParameter Parameter[1];
};

// Native objects: opaque to hosts, made and released only by the flat API.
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
class GpFontCollection;
class GpStringFormat;

namespace DllExports {
extern "C" {

GDIPLUS_STANDIN_API void* GdipAlloc(std::size_t size);
GDIPLUS_STANDIN_API void GdipFree(void* ptr);

GDIPLUS_STANDIN_API GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                                       GpBitmap** bitmap);
GDIPLUS_STANDIN_API GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
GDIPLUS_STANDIN_API GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GDIPLUS_STANDIN_API GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
GDIPLUS_STANDIN_API GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                                                BitmapData* lockedBitmapData);
GDIPLUS_STANDIN_API GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData);

GDIPLUS_STANDIN_API GpStatus GdipDisposeImage(GpImage* image);
GDIPLUS_STANDIN_API GpStatus GdipCloneImage(GpImage* image, GpImage** cloneImage);
GDIPLUS_STANDIN_API GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GDIPLUS_STANDIN_API GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GDIPLUS_STANDIN_API GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
GDIPLUS_STANDIN_API GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
GDIPLUS_STANDIN_API GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);

GDIPLUS_STANDIN_API GpStatus GdipGetImageEncodersSize(UINT* numEncoders, UINT* size);
GDIPLUS_STANDIN_API GpStatus GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);
GDIPLUS_STANDIN_API GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* clsidEncoder,
                                                 const EncoderParameters* encoderParams);

GDIPLUS_STANDIN_API GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GDIPLUS_STANDIN_API GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GDIPLUS_STANDIN_API GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GDIPLUS_STANDIN_API GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
GDIPLUS_STANDIN_API GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode smoothingMode);
GDIPLUS_STANDIN_API GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* smoothingMode);
GDIPLUS_STANDIN_API GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode);
GDIPLUS_STANDIN_API GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode);
GDIPLUS_STANDIN_API GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                               REAL height);
GDIPLUS_STANDIN_API GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                                INT height);
GDIPLUS_STANDIN_API GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                            const RectF* layoutRect, const GpStringFormat* stringFormat,
                                            const GpBrush* brush);

GDIPLUS_STANDIN_API GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GDIPLUS_STANDIN_API GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
GDIPLUS_STANDIN_API GpStatus GdipDeleteBrush(GpBrush* brush);

GDIPLUS_STANDIN_API GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                                          GpFontFamily** fontFamily);
GDIPLUS_STANDIN_API GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
GDIPLUS_STANDIN_API GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], LANGID language);
GDIPLUS_STANDIN_API GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily);
GDIPLUS_STANDIN_API GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, Unit unit,
                                            GpFont** font);
GDIPLUS_STANDIN_API GpStatus GdipGetFontSize(GpFont* font, REAL* size);
GDIPLUS_STANDIN_API GpStatus GdipGetFontUnit(GpFont* font, Unit* unit);
GDIPLUS_STANDIN_API GpStatus GdipGetFontStyle(GpFont* font, INT* style);
GDIPLUS_STANDIN_API GpStatus GdipDeleteFont(GpFont* font);

}  // extern "C"
}  // namespace DllExports

extern "C" {
// Versions 1 to 3 are accepted. Startups are counted; the last shutdown
// releases the font caches.
GDIPLUS_STANDIN_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                          GdiplusStartupOutput* output);
GDIPLUS_STANDIN_API void GdiplusShutdown(ULONG_PTR token);
}

constexpr int LF_FACESIZE = 32;

inline Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
    return DllExports::GdipGetImageEncodersSize(numEncoders, size);
}

inline Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    return DllExports::GdipGetImageEncoders(numEncoders, size, encoders);
}

// Wrapper objects live in the platform's memory. When none can be had, new
// gives null (the allocation functions do not throw), and no constructor runs.
class GdiplusBase {
public:
    void* operator new(std::size_t size) noexcept { return DllExports::GdipAlloc(size); }
    void* operator new[](std::size_t size) noexcept { return DllExports::GdipAlloc(size); }
    void operator delete(void* object) { DllExports::GdipFree(object); }
    void operator delete[](void* object) { DllExports::GdipFree(object); }
};

class Color {
public:
    enum : ARGB {
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Transparent = 0x00FFFFFF,
    };
    enum {
        AlphaShift = 24,
        RedShift = 16,
        GreenShift = 8,
        BlueShift = 0,
    };

    Color() : Argb(Black) {}
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    Color(ARGB argb) : Argb(argb) {}

    BYTE GetAlpha() const { return static_cast<BYTE>(Argb >> AlphaShift); }
    BYTE GetA() const { return GetAlpha(); }
    BYTE GetRed() const { return static_cast<BYTE>(Argb >> RedShift); }
    BYTE GetR() const { return GetRed(); }
    BYTE GetGreen() const { return static_cast<BYTE>(Argb >> GreenShift); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return static_cast<BYTE>(Argb >> BlueShift); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (ARGB(a) << AlphaShift) | (ARGB(r) << RedShift) | (ARGB(g) << GreenShift) | (ARGB(b) << BlueShift);
    }

protected:
    ARGB Argb;
};

class Graphics;

class Image : public GdiplusBase {
public:
    friend class Graphics;

    virtual ~Image() { DllExports::GdipDisposeImage(nativeImage); }

    virtual Image* Clone() {
        GpImage* clone = nullptr;
        SetStatus(DllExports::GdipCloneImage(nativeImage, &clone));
        return new Image(clone, lastResult);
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

    // The status of the last failed call, which the call resets to Ok.
    Status GetLastStatus() const {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

protected:
    Image() : nativeImage(nullptr), lastResult(Ok), loadStatus(Ok) {}
    Image(GpImage* image, Status status) : nativeImage(image), lastResult(status), loadStatus(status) {}

    void SetNativeImage(GpImage* image) { nativeImage = image; }
    Status SetStatus(Status status) const {
        if (status != Ok) lastResult = status;
        return status;
    }

    GpImage* nativeImage;
    mutable Status lastResult;
    Status loadStatus;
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
    Status SetResolution(REAL xdpi, REAL ydpi) {
        return SetStatus(DllExports::GdipBitmapSetResolution(native(), xdpi, ydpi));
    }

protected:
    GpBitmap* native() const { return static_cast<GpBitmap*>(nativeImage); }
};

class Brush : public GdiplusBase {
public:
    friend class Graphics;

    virtual ~Brush() { DllExports::GdipDeleteBrush(nativeBrush); }

    Status GetLastStatus() const {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

protected:
    Brush() : nativeBrush(nullptr), lastResult(Ok) {}

    void SetNativeBrush(GpBrush* brush) { nativeBrush = brush; }
    Status SetStatus(Status status) const {
        if (status != Ok) lastResult = status;
        return status;
    }

    GpBrush* nativeBrush;
    mutable Status lastResult;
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

class FontCollection;
class Font;

class FontFamily : public GdiplusBase {
public:
    friend class Font;

    FontFamily() : nativeFamily(nullptr), lastResult(Ok) {}
    // Only the system's installed fonts are searched; a collection is not
    // supported.
    explicit FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr) : nativeFamily(nullptr) {
        lastResult = fontCollection != nullptr
                         ? NotImplemented
                         : DllExports::GdipCreateFontFamilyFromName(name, nullptr, &nativeFamily);
    }
    ~FontFamily() { DllExports::GdipDeleteFontFamily(nativeFamily); }

    // One object for the life of the process.
    static const FontFamily* GenericSansSerif() {
        static FontFamily* const family = [] {
            GpFontFamily* native = nullptr;
            Status status = DllExports::GdipGetGenericFontFamilySansSerif(&native);
            return new FontFamily(native, status);
        }();
        return family;
    }

    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const {
        return SetStatus(DllExports::GdipGetFamilyName(nativeFamily, name, language));
    }
    BOOL IsAvailable() const { return nativeFamily != nullptr; }
    Status GetLastStatus() const {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

protected:
    FontFamily(GpFontFamily* family, Status status) : nativeFamily(family), lastResult(status) {}

    Status SetStatus(Status status) const {
        if (status != Ok) lastResult = status;
        return status;
    }

    GpFontFamily* nativeFamily;
    mutable Status lastResult;
};

class Font : public GdiplusBase {
public:
    friend class Graphics;

    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
        : nativeFont(nullptr) {
        lastResult = DllExports::GdipCreateFont(family != nullptr ? family->nativeFamily : nullptr, emSize, style, unit,
                                                &nativeFont);
    }
    ~Font() { DllExports::GdipDeleteFont(nativeFont); }

    REAL GetSize() const {
        REAL size = 0;
        SetStatus(DllExports::GdipGetFontSize(nativeFont, &size));
        return size;
    }
    Unit GetUnit() const {
        Unit unit = UnitPoint;
        SetStatus(DllExports::GdipGetFontUnit(nativeFont, &unit));
        return unit;
    }
    INT GetStyle() const {
        INT style = FontStyleRegular;
        SetStatus(DllExports::GdipGetFontStyle(nativeFont, &style));
        return style;
    }
    BOOL IsAvailable() const { return nativeFont != nullptr; }
    Status GetLastStatus() const {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

protected:
    Status SetStatus(Status status) const {
        if (status != Ok) lastResult = status;
        return status;
    }

    GpFont* nativeFont;
    mutable Status lastResult;
};

// Only the default string format is supported: pass a null format.
class StringFormat;

class Graphics : public GdiplusBase {
public:
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    explicit Graphics(Image* image) : nativeGraphics(nullptr), lastResult(InvalidParameter) {
        if (image != nullptr) lastResult = DllExports::GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics);
    }
    ~Graphics() { DllExports::GdipDeleteGraphics(nativeGraphics); }

    Status SetPageUnit(Unit unit) { return SetStatus(DllExports::GdipSetPageUnit(nativeGraphics, unit)); }
    Unit GetPageUnit() const {
        Unit unit = UnitDisplay;
        SetStatus(DllExports::GdipGetPageUnit(nativeGraphics, &unit));
        return unit;
    }
    Status SetSmoothingMode(SmoothingMode mode) {
        return SetStatus(DllExports::GdipSetSmoothingMode(nativeGraphics, mode));
    }
    SmoothingMode GetSmoothingMode() const {
        SmoothingMode mode = SmoothingModeInvalid;
        SetStatus(DllExports::GdipGetSmoothingMode(nativeGraphics, &mode));
        return mode;
    }
    Status SetTextRenderingHint(TextRenderingHint hint) {
        return SetStatus(DllExports::GdipSetTextRenderingHint(nativeGraphics, hint));
    }
    TextRenderingHint GetTextRenderingHint() const {
        TextRenderingHint hint = TextRenderingHintSystemDefault;
        SetStatus(DllExports::GdipGetTextRenderingHint(nativeGraphics, &hint));
        return hint;
    }

    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
        return SetStatus(DllExports::GdipFillRectangle(nativeGraphics, nativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const RectF& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
        return SetStatus(DllExports::GdipFillRectangleI(nativeGraphics, nativeOf(brush), x, y, width, height));
    }
    Status FillRectangle(const Brush* brush, const Rect& rect) {
        return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
    }

    // length in UTF-16 units, or -1 for a NUL-terminated string.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush) {
        if (stringFormat != nullptr) return SetStatus(NotImplemented);
        return SetStatus(DllExports::GdipDrawString(nativeGraphics, string, length,
                                                    font != nullptr ? font->nativeFont : nullptr, &layoutRect, nullptr,
                                                    nativeOf(brush)));
    }
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush) {
        return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
    }

    Status GetLastStatus() const {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

protected:
    static GpBrush* nativeOf(const Brush* brush) { return brush != nullptr ? brush->nativeBrush : nullptr; }
    Status SetStatus(Status status) const {
        if (status != Ok) lastResult = status;
        return status;
    }

    GpGraphics* nativeGraphics;
    mutable Status lastResult;
};

}  // namespace Gdiplus

// GDI+ hosts name the pixel formats without the namespace.
using Gdiplus::PixelFormat24bppRGB;
using Gdiplus::PixelFormat32bppARGB;
using Gdiplus::PixelFormat32bppPARGB;
using Gdiplus::PixelFormat32bppRGB;
using Gdiplus::PixelFormatUndefined;

#endif
