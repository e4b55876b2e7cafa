// Real scanners read the rendered symbols: ZXing-C++ and ZBar, at the
// resolutions of screens, label printers and office printers.
#include "render_fixture.h"

namespace {

struct ScanCase {
    const char* name;
    std::string data;
    bool gs1;
    std::string expected;  // as scanners report it: GS (0x1D) for a separator
    std::string symbologyIdentifier;
};

const ScanCase kLongCases[] = {
    {"Default", "Code 128", false, "Code 128", "]C0"},
    {"CarriageReturnLineFeed", "Hello~013~010World", false, "Hello\r\nWorld", "]C0"},
    {"TabAndDel", "A~009B~127c", false,
     "A\tB\x7f"
     "c",
     "]C0"},
    {"ControlRun", "x~001~002~003abc", false,
     "x\x01\x02\x03"
     "abc",
     "]C0"},
    {"Mixed", "lower UPPER 0123456789 {|}", false, "lower UPPER 0123456789 {|}", "]C0"},
    {"Digits", "12345678901234567890", false, "12345678901234567890", "]C0"},
    {"GroupSeparatorEscape", "Item 4711~029Lot 42", false, "Item 4711\x1dLot 42", "]C0"},
    {"TildeEscape", "a~126b", false, "a~b", "]C0"},
    {"Gs1GtinBatchSerial", "(01)12345678901231(10)ABC123(21)XYZ", true,
     "0112345678901231"
     "10ABC123\x1d"
     "21XYZ",
     "]C1"},
    {"Gs1Sscc", "(00)123456789012345675", true, "00123456789012345675", "]C1"},
    {"Gs1VariableFields", "(21)X7(8004)Y123(10)Z", true,
     "21X7\x1d"
     "8004Y123\x1d"
     "10Z",
     "]C1"},
    {"Gs1DatesAndBatch", "(01)09501101530003(17)260101(10)AB-123", true,
     "0109501101530003"
     "17260101"
     "10AB-123",
     "]C1"},
    {"Gs1CountOfItems", "(30)12(10)X5", true,
     "3012\x1d"
     "10X5",
     "]C1"},
};

const ScanCase kShortCases[] = {
    {"Default", "Code 128", false, "Code 128", "]C0"},
    {"Digits", "12345678", false, "12345678", "]C0"},
    {"Gs1Gtin", "(01)12345678901231", true, "0112345678901231", "]C1"},
};

class ScannedSymbol : public RenderTest, public ::testing::WithParamInterface<std::tuple<ScanCase, float>> {};

TEST_P(ScannedSymbol, BothDecodersReadTheData) {
    const ScanCase& c = std::get<0>(GetParam());
    float dpi = std::get<1>(GetParam());
    setData(c.data, c.gs1);
    BitmapPtr bitmap = render(dpi);
    ASSERT_NE(bitmap, nullptr);
    GreyImage image = greyImageOf(pixelsOf(*bitmap));

    DecodedSymbol zxing = decodeWithZXing(image);
    ASSERT_TRUE(zxing.found) << "ZXing at " << dpi << " dpi";
    EXPECT_EQ(zxing.bytes, c.expected);
    EXPECT_EQ(zxing.symbologyIdentifier, c.symbologyIdentifier);

    DecodedSymbol zbar = decodeWithZBar(image);
    ASSERT_TRUE(zbar.found) << "ZBar at " << dpi << " dpi";
    EXPECT_EQ(zbar.bytes, c.expected);
}

std::string scanName(const ::testing::TestParamInfo<std::tuple<ScanCase, float>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(static_cast<int>(std::get<1>(info.param))) +
           "dpi";
}

INSTANTIATE_TEST_SUITE_P(PrinterResolutions, ScannedSymbol,
                         ::testing::Combine(::testing::ValuesIn(kLongCases),
                                            ::testing::Values(150.0f, 203.0f, 300.0f, 600.0f)),
                         scanName);
INSTANTIATE_TEST_SUITE_P(ScreenResolution, ScannedSymbol,
                         ::testing::Combine(::testing::ValuesIn(kShortCases), ::testing::Values(96.0f)), scanName);

}  // namespace
