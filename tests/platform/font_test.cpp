// Font families by name (installed families only, without regard to case,
// never a substitute), the generic sans-serif family and font sizes.
#include "installed_fonts.h"

#include <cmath>
#include <limits>
#include <string>

#include "started_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

std::u16string familyName(const GpFontFamily* family) {
    WCHAR name[LF_FACESIZE] = {};
    EXPECT_EQ(GdipGetFamilyName(family, name, 0), Ok);
    return name;
}

using FontFamilies = StartedPlatform;

TEST_F(FontFamilies, AreFoundByTheirInstalledNameInAnyCase) {
    for (const char16_t* name : {u"DejaVu Sans", u"dejavu sans", u"DEJAVU SANS", u"DejaVu Serif"}) {
        GpFontFamily* family = nullptr;
        ASSERT_EQ(GdipCreateFontFamilyFromName(name, nullptr, &family), Ok);
        EXPECT_EQ(familyName(family).size(), std::u16string(name).size());
        GdipDeleteFontFamily(family);
    }
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"dejavu sans", nullptr, &family), Ok);
    EXPECT_EQ(familyName(family), u"DejaVu Sans");
    GdipDeleteFontFamily(family);
}

// fontconfig would offer substitutes for all of these; the platform does not.
TEST_F(FontFamilies, OtherNamesAreNotFound) {
    std::vector<const char16_t*> names = {u"No Such Family 123", u"sans-serif", u"DejaVu", u"DejaVu Sans ", u""};
    if (!fontFamilyInstalled("Helvetica")) names.push_back(u"Helvetica");
    for (const char16_t* name : names) {
        GpFontFamily* family = reinterpret_cast<GpFontFamily*>(this);
        EXPECT_EQ(GdipCreateFontFamilyFromName(name, nullptr, &family), FontFamilyNotFound)
            << std::string(name, name + std::u16string(name).size());
        EXPECT_EQ(family, nullptr);
    }
    FontFamily wrapper(u"No Such Family 123");
    EXPECT_FALSE(wrapper.IsAvailable());
    EXPECT_EQ(wrapper.GetLastStatus(), FontFamilyNotFound);
    Font font(&wrapper, 12);
    EXPECT_FALSE(font.IsAvailable());
    EXPECT_EQ(font.GetLastStatus(), InvalidParameter);
}

TEST_F(FontFamilies, TheGenericSansSerifIsFontconfigsBestMatch) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&family), Ok);
    std::string expected = bestSansSerifFamily();
    std::u16string name = familyName(family);
    EXPECT_EQ(std::string(name.begin(), name.end()), expected);
    GdipDeleteFontFamily(family);

    const FontFamily* generic = FontFamily::GenericSansSerif();
    EXPECT_TRUE(generic->IsAvailable());
    EXPECT_EQ(generic, FontFamily::GenericSansSerif());
    Font font(generic, 9.5f);
    EXPECT_EQ(font.GetLastStatus(), Ok);
    EXPECT_EQ(font.GetSize(), 9.5f);
    EXPECT_EQ(font.GetUnit(), UnitPoint);
}

class FontSizes : public StartedPlatform, public ::testing::WithParamInterface<REAL> {};

TEST_P(FontSizes, ThatAreNotPositiveAndFiniteAreRefused) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family), Ok);
    GpFont* font = reinterpret_cast<GpFont*>(this);
    EXPECT_EQ(GdipCreateFont(family, GetParam(), FontStyleRegular, UnitPoint, &font), InvalidParameter);
    EXPECT_EQ(font, nullptr);
    GdipDeleteFontFamily(family);
}

INSTANTIATE_TEST_SUITE_P(Refused, FontSizes,
                         ::testing::Values(0.0f, -0.0f, -12.0f, std::numeric_limits<REAL>::quiet_NaN(),
                                           std::numeric_limits<REAL>::infinity(),
                                           -std::numeric_limits<REAL>::infinity()));

using Fonts = StartedPlatform;

TEST_F(Fonts, AreMadeInEveryUnitButDisplay) {
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"DejaVu Sans", nullptr, &family), Ok);
    for (Unit unit : {UnitWorld, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter}) {
        GpFont* font = nullptr;
        ASSERT_EQ(GdipCreateFont(family, 1e-3f, FontStyleRegular, unit, &font), Ok) << unit;
        GdipDeleteFont(font);
    }
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitDisplay, &font), InvalidParameter);
    EXPECT_EQ(GdipCreateFont(family, 12, FontStyleBoldItalic, UnitPoint, &font), Ok);
    INT style = 0;
    EXPECT_EQ(GdipGetFontStyle(font, &style), Ok);
    EXPECT_EQ(style, FontStyleBoldItalic);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
}

// A font stays usable once its family is released.
TEST_F(Fonts, OutliveTheirFamily) {
    FontFamily* family = new FontFamily(u"DejaVu Sans");
    Font* font = new Font(family, 12, FontStyleRegular, UnitPoint);
    delete family;
    Bitmap bitmap(200, 40);
    Graphics graphics(&bitmap);
    SolidBrush black(Color(0xFF000000));
    EXPECT_EQ(graphics.DrawString(u"Text", -1, font, RectF(0, 0, 0, 0), nullptr, &black), Ok);
    delete font;
}

}  // namespace
