// Bitmap creation and the statuses of refused sizes, absent objects and a
// platform that was not started; pixel memory, copies and locking.
#include <sys/resource.h>
#include <unistd.h>

#include <climits>

#include "started_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

struct RefusedSize {
    INT width;
    INT height;
};

// Pixel memory must fit in a signed 32-bit byte count: 23170² × 4 does,
// 23171² × 4 does not.
const RefusedSize kRefusedSizes[] = {
    {0, 10},      {10, 0},        {0, 0},         {-1, 5},      {5, -1},
    {INT_MIN, 1}, {50000, 50000}, {23171, 23171}, {INT_MAX, 1}, {1, INT_MAX},
};

class BitmapSizes : public StartedPlatform, public ::testing::WithParamInterface<RefusedSize> {};

TEST_P(BitmapSizes, AreRefusedWithoutAnImage) {
    GpBitmap* bitmap = reinterpret_cast<GpBitmap*>(this);  // must be overwritten
    EXPECT_EQ(GdipCreateBitmapFromScan0(GetParam().width, GetParam().height, 0, PixelFormat32bppARGB, nullptr, &bitmap),
              InvalidParameter);
    EXPECT_EQ(bitmap, nullptr);

    Bitmap wrapper(GetParam().width, GetParam().height, PixelFormat32bppARGB);
    EXPECT_EQ(wrapper.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(wrapper.GetWidth(), 0u);
    EXPECT_EQ(wrapper.GetLastStatus(), InvalidParameter);
    Color color;
    EXPECT_EQ(wrapper.GetPixel(0, 0, &color), InvalidParameter);
    EXPECT_EQ(wrapper.SetResolution(300, 300), InvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Refused, BitmapSizes, ::testing::ValuesIn(kRefusedSizes));

using Bitmaps = StartedPlatform;

TEST_F(Bitmaps, StartTransparentAt96DpiWithRowsOfWidthTimesFour) {
    Bitmap* bitmap = new Bitmap(7, 3, PixelFormat32bppARGB);
    ASSERT_EQ(bitmap->GetLastStatus(), Ok);
    EXPECT_EQ(bitmap->GetWidth(), 7u);
    EXPECT_EQ(bitmap->GetHeight(), 3u);
    EXPECT_EQ(bitmap->GetPixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(PixelFormat32bppARGB, 0x26200A);
    EXPECT_EQ(bitmap->GetHorizontalResolution(), 96.0f);
    EXPECT_EQ(bitmap->GetVerticalResolution(), 96.0f);
    BitmapData data{};
    ASSERT_EQ(bitmap->LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Width, 7u);
    EXPECT_EQ(data.Height, 3u);
    EXPECT_EQ(data.Stride, 28);
    const auto* pixels = static_cast<const ARGB*>(data.Scan0);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(pixels[i], 0u);
    static_cast<ARGB*>(data.Scan0)[7 + 2] = 0xFF123456;  // row 1, column 2
    EXPECT_EQ(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    ASSERT_EQ(bitmap->UnlockBits(&data), Ok);
    Color color;
    ASSERT_EQ(bitmap->GetPixel(2, 1, &color), Ok);
    EXPECT_EQ(color.GetValue(), 0xFF123456u);
    EXPECT_EQ(color.GetA(), 0xFF);
    EXPECT_EQ(color.GetR(), 0x12);
    EXPECT_EQ(color.GetG(), 0x34);
    EXPECT_EQ(color.GetB(), 0x56);
    delete bitmap;
}

TEST_F(Bitmaps, LockASubRectangleAtItsFirstPixel) {
    Bitmap bitmap(10, 10);
    bitmap.SetPixel(4, 6, Color(0xFF00FF00));
    Rect area(4, 6, 3, 2);
    BitmapData data{};
    ASSERT_EQ(bitmap.LockBits(&area, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(*static_cast<const ARGB*>(data.Scan0), 0xFF00FF00u);
    EXPECT_EQ(data.Stride, 40);
    bitmap.UnlockBits(&data);
    Rect outside(8, 8, 3, 3);
    EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
    EXPECT_EQ(bitmap.UnlockBits(&data), WrongState);
}

// Read into the caller's memory: a sub-rectangle and a bottom-up stride
// land where the caller said; memory too narrow, or none, is refused, and
// writing back from it is not offered.
TEST_F(Bitmaps, LockIntoTheCallersMemory) {
    Bitmap bitmap(10, 10);
    bitmap.SetPixel(4, 6, Color(0xFF00FF00));
    bitmap.SetPixel(6, 7, Color(0xFF0000FF));
    ARGB rows[2][3] = {};
    BitmapData data{};
    data.Stride = -static_cast<INT>(sizeof rows[0]);
    data.Scan0 = rows[1];
    Rect area(4, 6, 3, 2);
    const UINT intoMine = ImageLockModeRead | ImageLockModeUserInputBuf;
    ASSERT_EQ(bitmap.LockBits(&area, intoMine, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(bitmap.LockBits(&area, intoMine, PixelFormat32bppARGB, &data), WrongState);
    EXPECT_EQ(bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(rows[1][0], 0xFF00FF00u);
    EXPECT_EQ(rows[0][2], 0xFF0000FFu);
    EXPECT_EQ(data.Scan0, rows[1]);
    data.Stride = 8;
    EXPECT_EQ(bitmap.LockBits(&area, intoMine, PixelFormat32bppARGB, &data), InvalidParameter);
    data.Stride = 12;
    data.Scan0 = nullptr;
    EXPECT_EQ(bitmap.LockBits(&area, intoMine, PixelFormat32bppARGB, &data), InvalidParameter);
    data.Scan0 = rows[0];
    EXPECT_EQ(bitmap.LockBits(&area, intoMine | ImageLockModeWrite, PixelFormat32bppARGB, &data), NotImplemented);
}

TEST_F(Bitmaps, ResolutionIsPositiveAndFinite) {
    Bitmap bitmap(2, 2);
    EXPECT_EQ(bitmap.SetResolution(203, 600), Ok);
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 203.0f);
    EXPECT_EQ(bitmap.GetVerticalResolution(), 600.0f);
    for (REAL bad : {0.0f, -96.0f, std::numeric_limits<REAL>::quiet_NaN(), std::numeric_limits<REAL>::infinity()}) {
        EXPECT_EQ(bitmap.SetResolution(bad, 96), InvalidParameter) << bad;
        EXPECT_EQ(bitmap.SetResolution(96, bad), InvalidParameter) << bad;
    }
    EXPECT_EQ(bitmap.GetHorizontalResolution(), 203.0f);
}

TEST_F(Bitmaps, PixelAccessOutsideIsRefused) {
    GpBitmap* bitmap = makeBitmap(4, 3, 96, 0xFFFFFFFF);
    ARGB color = 0;
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MAX, INT_MAX}}) {
        EXPECT_EQ(GdipBitmapGetPixel(bitmap, x, y, &color), InvalidParameter);
        EXPECT_EQ(GdipBitmapSetPixel(bitmap, x, y, 0), InvalidParameter);
    }
    EXPECT_EQ(GdipBitmapGetPixel(bitmap, 3, 2, &color), Ok);
    EXPECT_EQ(color, 0xFFFFFFFFu);
    GdipDisposeImage(bitmap);
}

TEST_F(Bitmaps, CloneCopiesPixelsAndResolution) {
    Bitmap original(5, 4);
    original.SetResolution(300, 300);
    Image* copy = original.Clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetLastStatus(), Ok);
    EXPECT_EQ(copy->GetWidth(), 5u);
    EXPECT_EQ(copy->GetHeight(), 4u);
    EXPECT_EQ(copy->GetHorizontalResolution(), 300.0f);
    delete copy;

    GpBitmap* source = makeBitmap(5, 4, 203, 0x80402010);
    GpImage* clone = nullptr;
    ASSERT_EQ(GdipCloneImage(source, &clone), Ok);
    GdipBitmapSetPixel(source, 4, 3, 0xFFFFFFFF);
    GpBitmap* copiedBitmap = static_cast<GpBitmap*>(clone);  // the platform's images are bitmaps
    EXPECT_EQ(pixelAt(copiedBitmap, 4, 3), 0x80402010u);
    REAL dpi = 0;
    GdipGetImageVerticalResolution(clone, &dpi);
    EXPECT_EQ(dpi, 203.0f);
    GdipDisposeImage(clone);
    GdipDisposeImage(source);
}

TEST_F(Bitmaps, OtherFormatsAndCallerMemoryAreNotMade) {
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat24bppRGB, nullptr, &bitmap), InvalidParameter);
    EXPECT_EQ(bitmap, nullptr);
    BYTE memory[64] = {};
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, PixelFormat32bppARGB, memory, &bitmap), NotImplemented);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, nullptr), InvalidParameter);
}

#if !defined(__SANITIZE_ADDRESS__)
// With the address space capped, a size the platform accepts cannot be had.
TEST_F(Bitmaps, AFailedAllocationIsOutOfMemory) {
    EXPECT_EXIT(
        {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 512ul << 20;
            setrlimit(RLIMIT_AS, &limit);
            GpBitmap* bitmap = nullptr;
            Status status = GdipCreateBitmapFromScan0(20000, 20000, 0, PixelFormat32bppARGB, nullptr, &bitmap);
            _exit(status == OutOfMemory && bitmap == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// Every operation given an absent object returns an error and does nothing.
TEST_F(Bitmaps, AbsentObjectsAreInvalidParameters) {
    UINT number = 0;
    REAL real = 0;
    PixelFormat format = 0;
    ARGB color = 0;
    BitmapData data{};
    GpImage* image = nullptr;
    GpGraphics* graphics = nullptr;
    RectF layout(0, 0, 0, 0);
    const Status statuses[] = {
        GdipBitmapSetResolution(nullptr, 96, 96),
        GdipBitmapGetPixel(nullptr, 0, 0, &color),
        GdipBitmapSetPixel(nullptr, 0, 0, color),
        GdipBitmapLockBits(nullptr, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data),
        GdipBitmapUnlockBits(nullptr, &data),
        GdipDisposeImage(nullptr),
        GdipCloneImage(nullptr, &image),
        GdipGetImageWidth(nullptr, &number),
        GdipGetImageHeight(nullptr, &number),
        GdipGetImageHorizontalResolution(nullptr, &real),
        GdipGetImageVerticalResolution(nullptr, &real),
        GdipGetImagePixelFormat(nullptr, &format),
        GdipSaveImageToFile(nullptr, u"absent.png", nullptr, nullptr),
        GdipGetImageGraphicsContext(nullptr, &graphics),
        GdipDeleteGraphics(nullptr),
        GdipSetPageUnit(nullptr, UnitMillimeter),
        GdipSetSmoothingMode(nullptr, SmoothingModeAntiAlias),
        GdipSetTextRenderingHint(nullptr, TextRenderingHintAntiAlias),
        GdipFillRectangle(nullptr, nullptr, 0, 0, 1, 1),
        GdipFillRectangleI(nullptr, nullptr, 0, 0, 1, 1),
        GdipDrawString(nullptr, u"x", 1, nullptr, &layout, nullptr, nullptr),
        GdipDeleteBrush(nullptr),
        GdipGetGenericFontFamilySansSerif(nullptr),
        GdipCreateFontFamilyFromName(nullptr, nullptr, nullptr),
        GdipDeleteFontFamily(nullptr),
        GdipCreateFont(nullptr, 12, FontStyleRegular, UnitPoint, nullptr),
        GdipDeleteFont(nullptr),
    };
    for (std::size_t i = 0; i < sizeof statuses / sizeof statuses[0]; ++i) {
        EXPECT_EQ(statuses[i], InvalidParameter) << "call " << i;
    }
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(graphics, nullptr);
}

TEST(PlatformStartup, IsNeededBeforeObjectsAreMade) {
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap), GdiplusNotInitialized);
    EXPECT_EQ(bitmap, nullptr);
    GpSolidFill* brush = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(0xFF000000, &brush), GdiplusNotInitialized);
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipGetGenericFontFamilySansSerif(&family), GdiplusNotInitialized);

    ULONG_PTR token = 0;
    EXPECT_EQ(GdiplusStartup(nullptr, nullptr, nullptr), InvalidParameter);
    GdiplusStartupInput input;
    input.GdiplusVersion = 4;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
    input.GdiplusVersion = 1;
    input.SuppressBackgroundThread = TRUE;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);
    GdiplusStartupOutput output{};
    ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
    EXPECT_NE(output.NotificationHook, nullptr);
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
    GdiplusShutdown(token);
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap), GdiplusNotInitialized);
}

TEST(StatusValues, AreThoseOfGdiplus) {
    EXPECT_EQ(Ok, 0);
    EXPECT_EQ(InvalidParameter, 2);
    EXPECT_EQ(OutOfMemory, 3);
    EXPECT_EQ(FontFamilyNotFound, 14);
    EXPECT_EQ(GdiplusNotInitialized, 18);
    EXPECT_EQ(PropertyNotSupported, 20);
    EXPECT_EQ(UnitMillimeter, 6);
    EXPECT_EQ(UnitPoint, 3);
    EXPECT_EQ(SmoothingModeAntiAlias, 4);
    EXPECT_EQ(TextRenderingHintAntiAlias, 4);
}

}  // namespace
