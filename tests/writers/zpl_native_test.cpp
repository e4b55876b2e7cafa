// Native ZPL (^BC) and the compressed graphic field, rendered by
// zpl-renderer-js as a printer would print them, read by ZXing, and the
// bars compared module for module with the encoder's module string.
#include "consumer_render.h"
#include "decoders.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct NativeCase {
    const char* name;
    std::vector<std::string> data;  // the tool's data arguments
    std::string decoded;
    std::string symbologyIdentifier;
};

void PrintTo(const NativeCase& c, std::ostream* os) { *os << c.name; }

// zpl-renderer-js (zebrash 1.x) misreads some fields that follow ZPL's
// tables: a code C switch from subset B (">5") comes out as CODE B, and
// a last single character after an invocation code is dropped; cases
// that need either are left out here, as the renderer would fail them.
const NativeCase kNativeCases[] = {
    {"Sscc", {"--gs1", "--no-check", "(00)095011015300000003"}, "00095011015300000003", "]C1"},
    {"GtinAndBatch", {"--gs1", "--no-check", "(01)09501101530003(10)LOT42"}, "010950110153000310LOT42", "]C1"},
    {"Plain", {"Code 128"}, "Code 128", "]C0"},
    {"InvocationCharacters", {"--", "a>b^c~126d 42xy"}, "a>b^c~d 42xy", "]C0"},
    {"DigitsThenLetters", {"12345678ABCdef"}, "12345678ABCdef", "]C0"},
};

class ZplNative : public ScratchFolderTest, public ::testing::WithParamInterface<NativeCase> {};

std::vector<std::string> withData(std::vector<std::string> args, const std::vector<std::string>& data) {
    args.insert(args.end(), data.begin(), data.end());
    return args;
}

TEST_P(ZplNative, PrinterDrawsTheEncodersModules) {
    const NativeCase& c = GetParam();
    const std::string file = pathOf("n.zpl");
    ToolRun run = runTool(withData({"-o", file, "--dpi", "203", "--zpl", "native"}, c.data));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ToolRun pattern = runTool(withData({"--pattern"}, c.data));
    ASSERT_EQ(pattern.exitCode, 0) << pattern.err;
    const std::string modules = pattern.out.substr(0, pattern.out.find('\n'));
    std::optional<GreyImage> page = renderZpl(file, 150, 50, 8);
    ASSERT_TRUE(page) << fileContents(file);
    DecodedSymbol decoded = decodeWithZXing(*page);
    ASSERT_TRUE(decoded.found) << fileContents(file);
    EXPECT_EQ(decoded.bytes, c.decoded);
    EXPECT_EQ(decoded.symbologyIdentifier, c.symbologyIdentifier);
    // 0.5 mm at 203 dpi is ^BY4; the bars stand from 5 mm (40 dots) down.
    EXPECT_EQ(modulesOfRow(*page, 100, 4), modules) << fileContents(file);
}

INSTANTIATE_TEST_SUITE_P(Fields, ZplNative, ::testing::ValuesIn(kNativeCases),
                         [](const auto& test) { return std::string(test.param.name); });

class ZplForms : public ScratchFolderTest {};

// The field data in the forms the ZPL manual's table gives: subset B as
// the text wherever B is as short as A, control characters in subset A
// (digit pairs of their values) behind a start or a code switch, and the
// compressed graphic where the shortest symbol takes a SHIFT, whose
// shifted character the manual gives no form for.
TEST_F(ZplForms, FieldDataInTheManualsForms) {
    struct Case {
        std::vector<std::string> data;
        const char* field;  // the ^FD text, or null for the graphic
    };
    const Case cases[] = {
        {{"SN00001"}, ">:SN0>50001"},
        {{"Lot 42"}, ">:Lot 42"},
        {{"--", ">^~126"}, ">:>0><>="},
        {{"~001~002AB"}, ">965663334"},
        {{"ab~001~002cd"}, ">:ab>76566>6cd"},
        {{"AB~001cd"}, ">9333465>6cd"},
        {{"abc~001def"}, nullptr},
        {{"--gs1", "(01)09501101530003(10)LOT42ABC(21)SER9876543(30)12"},
         ">;>8010950110153000310>6LOT42ABC>821SER9>5876543>83012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.data));
        ASSERT_EQ(runTool(withData({"-o", pathOf("c.zpl"), "--dpi", "203"}, c.data)).exitCode, 0);
        const std::string zpl = fileContents(pathOf("c.zpl"));
        if (c.field == nullptr) {
            EXPECT_NE(zpl.find(":Z64:"), std::string::npos) << zpl;
        } else {
            EXPECT_NE(zpl.find(std::string("^FD") + c.field + "^FS"), std::string::npos) << zpl;
        }
    }
    // Asked for the native form, the label says why it cannot be.
    ToolRun run = runTool({"-o", pathOf("s.zpl"), "--dpi", "203", "--zpl", "native", "abc~001def"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("after a SHIFT"), std::string::npos) << run.err;
}

TEST_F(ZplForms, SsccAt203DpiIsUnder300Bytes) {
    ASSERT_EQ(runTool({"-o", pathOf("s.zpl"), "--dpi", "203", "--gs1", "(00)095011015300000003"}).exitCode, 0);
    const std::string zpl = fileContents(pathOf("s.zpl"));
    EXPECT_LT(zpl.size(), 300u) << zpl;
    EXPECT_NE(zpl.find("^BCN,"), std::string::npos) << zpl;
}

// The graphic field, compressed, prints the very pixels of the PNG.
TEST_F(ZplForms, Z64GraphicIsThePngDotForDot) {
    const std::vector<std::string> common = {"--dpi", "203", "--gs1", "(01)09501101530003(17)261231(10)AB12"};
    ASSERT_EQ(runTool(withData({"-o", pathOf("g.zpl"), "--zpl", "z64"}, common)).exitCode, 0);
    ASSERT_EQ(runTool(withData({"-o", pathOf("g.png")}, common)).exitCode, 0);
    const std::string zpl = fileContents(pathOf("g.zpl"));
    ASSERT_NE(zpl.find(":Z64:"), std::string::npos);
    std::optional<PngFile> png = readPng(fileContents(pathOf("g.png")));
    ASSERT_TRUE(png);
    // A page the label's size: the renderer centres a narrower label on its page.
    std::optional<GreyImage> page = renderZpl(pathOf("g.zpl"), png->image.width / 8.0, png->image.height / 8.0, 8);
    ASSERT_TRUE(page) << zpl.substr(0, 200);
    ASSERT_GE(page->width, png->image.width);
    ASSERT_GE(page->height, png->image.height);
    int differing = 0;
    for (int y = 0; y < png->image.height; ++y) {
        for (int x = 0; x < png->image.width; ++x) {
            const bool printed = page->pixels[static_cast<std::size_t>(y) * page->width + x] < 128;
            const bool drawn = png->image.pixels[static_cast<std::size_t>(y) * png->image.width + x] < 128;
            if (printed != drawn) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(decodeWithZXing(*page).found);
}

// A fragment goes into a format of the caller's, at its origin.
TEST_F(ZplForms, FragmentLiesAtItsOriginInATemplate) {
    for (const char* form : {"native", "z64"}) {
        SCOPED_TRACE(form);
        ASSERT_EQ(runTool({"-o", pathOf("f.zpl"), "--dpi", "203", "--zpl", form, "--zpl-fragment", "--zpl-origin",
                           "120,60", "--no-text", "Lot 42"})
                      .exitCode,
                  0);
        const std::string fragment = fileContents(pathOf("f.zpl"));
        EXPECT_EQ(fragment.find("^XA"), std::string::npos);
        EXPECT_EQ(fragment.find("^XZ"), std::string::npos);
        {
            std::FILE* out = std::fopen(pathOf("t.zpl").c_str(), "w");
            ASSERT_NE(out, nullptr);
            std::fputs(("^XA\n^PW812\n^LL400\n^FO10,10^GB790,380,3^FS\n" + fragment + "^XZ\n").c_str(), out);
            std::fclose(out);
        }
        std::optional<GreyImage> page = renderZpl(pathOf("t.zpl"), 101.6, 50, 8);
        ASSERT_TRUE(page);
        DecodedSymbol decoded = decodeWithZXing(*page);
        EXPECT_TRUE(decoded.found && decoded.bytes == "Lot 42");
        // The first bar: the origin and the quiet zone of 5 mm (40 dots).
        const int y = 60 + 40 + 100;
        int firstDark = -1;
        for (int x = 20; x < page->width && firstDark < 0; ++x) {
            if (page->pixels[static_cast<std::size_t>(y) * page->width + x] < 128) firstDark = x;
        }
        EXPECT_EQ(firstDark, 120 + 40);
    }
}

TEST_F(ZplForms, NativeRefusesWhatBcCannotDraw) {
    ToolRun run = runTool({"-o", pathOf("w.zpl"), "--dpi", "600", "--zpl", "native", "Lot 42"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("native ZPL (^BY) takes modules of 1 to 10 whole dots"), std::string::npos) << run.err;
    // The default falls back to the compressed graphic field.
    ASSERT_EQ(runTool({"-o", pathOf("a.zpl"), "--dpi", "600", "Lot 42"}).exitCode, 0);
    EXPECT_NE(fileContents(pathOf("a.zpl")).find(":Z64:"), std::string::npos);
}

// The dark pixels' box and their column runs (glyphs, where none touch)
// in the rows from top on.
struct LineInk {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    int glyphs = 0;
};

LineInk lineInk(const GreyImage& image, int top) {
    LineInk ink;
    bool inGlyph = false;
    for (int x = 0; x < image.width; ++x) {
        bool dark = false;
        for (int y = top; y < image.height; ++y) {
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] >= 128) continue;
            dark = true;
            if (ink.top < 0 || y < ink.top) ink.top = y;
            ink.bottom = std::max(ink.bottom, y);
        }
        if (dark) {
            if (ink.left < 0) ink.left = x;
            ink.right = x;
            if (!inGlyph) ++ink.glyphs;
        }
        inGlyph = dark;
    }
    return ink;
}

std::string describe(const LineInk& ink) {
    return "x " + std::to_string(ink.left) + ".." + std::to_string(ink.right) + ", y " + std::to_string(ink.top) +
           ".." + std::to_string(ink.bottom) + ", " + std::to_string(ink.glyphs) + " glyphs";
}

void writeFile(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(text.c_str(), out);
    std::fclose(out);
}

struct Gs1LineCase {
    std::string data;
    std::vector<std::string> options;
    char anchor;     // the ink edge the line is placed by: L, C (its middle) or R
    bool ownLayout;  // a size or an alignment of the label's own
};

// Where a line printed from ZPL lies beside the PNG's, in dots: the
// anchor's offset and the top's and the bottom's.
struct LineOffsets {
    int anchor;
    int top;
    int bottom;
};

LineOffsets offsetsOf(const LineInk& printed, const LineInk& drawn, char anchor) {
    auto at = [anchor](const LineInk& ink) {
        return anchor == 'L' ? 2 * ink.left : anchor == 'R' ? 2 * ink.right : ink.left + ink.right;
    };
    return {(at(printed) - at(drawn)) / 2, printed.top - drawn.top, printed.bottom - drawn.bottom};
}

// The anchor within two dots, top and bottom within a fifth of the
// line's height: the same line at the same place, in the printer's face.
bool likeThePngs(const LineOffsets& o, const LineInk& drawn) {
    const int slack = (drawn.bottom - drawn.top + 1) / 5;
    return std::abs(o.anchor) <= 2 && std::abs(o.top) <= slack && std::abs(o.bottom) <= slack;
}

// A GS1 label's line is a text field of its own that shows the element
// strings in brackets where and as large as the PNG draws them. ^BC's
// mode D prints brackets too, but lays its line out as the printer
// chooses, whatever the label asked for (and it has the printer encode the
// data by its own rules): at 8 points or aligned left or right it is not
// the PNG's line.
TEST_F(ZplForms, Gs1LineIsInBracketsWhereThePngDrawsIt) {
    const Gs1LineCase cases[] = {
        {"(01)09501101530003(10)AB12345", {}, 'C', false},
        {"(00)095011015300000003", {}, 'C', false},
        {"(01)09501101530003(17)261231(10)LOT42", {}, 'C', false},
        {"(01)09501101530003(10)AB12345", {"--text-size", "8"}, 'C', true},
        {"(00)095011015300000003", {"--module-width", "0.25"}, 'C', false},
        {"(00)095011015300000003", {"--text-align", "left"}, 'L', true},
        {"(00)095011015300000003", {"--text-align", "right"}, 'R', true},
    };
    for (const Gs1LineCase& c : cases) {
        std::vector<std::string> common = withData({"--dpi", "203", "--gs1"}, c.options);
        common.push_back(c.data);
        SCOPED_TRACE(testing::PrintToString(common));
        ASSERT_EQ(runTool(withData({"-o", pathOf("l.zpl"), "--zpl", "native"}, common)).exitCode, 0);
        ASSERT_EQ(runTool(withData({"-o", pathOf("l.png")}, common)).exitCode, 0);
        const std::string zpl = fileContents(pathOf("l.zpl"));
        EXPECT_NE(zpl.find("^FD" + c.data + "^FS"), std::string::npos) << zpl;
        std::optional<PngFile> png = readPng(fileContents(pathOf("l.png")));
        ASSERT_TRUE(png);
        const double widthMm = png->image.width / 8.0;
        const double heightMm = png->image.height / 8.0;
        // GS1's bars from 5 mm (40 dots) down 31.75 mm (254 dots).
        const int belowBars = 40 + 254 + 2;
        const LineInk drawn = lineInk(png->image, belowBars);
        std::optional<GreyImage> page = renderZpl(pathOf("l.zpl"), widthMm, heightMm, 8);
        ASSERT_TRUE(page);
        const LineInk printed = lineInk(*page, belowBars);
        // As many glyphs as the PNG's: the brackets are there.
        EXPECT_EQ(printed.glyphs, drawn.glyphs) << describe(printed) << " beside " << describe(drawn);
        EXPECT_TRUE(likeThePngs(offsetsOf(printed, drawn, c.anchor), drawn))
            << describe(printed) << " beside " << describe(drawn);

        // The same label with ^BC's own line in mode D instead.
        const std::size_t bars = zpl.find("^BC");
        writeFile(pathOf("d.zpl"), zpl.substr(0, bars) + "^BCN,254,Y,N,N,D^FD" + c.data + "^FS\n^XZ\n");
        std::optional<GreyImage> modeDPage = renderZpl(pathOf("d.zpl"), widthMm, heightMm, 8);
        ASSERT_TRUE(modeDPage);
        const LineInk modeD = lineInk(*modeDPage, belowBars);
        EXPECT_EQ(modeD.glyphs, drawn.glyphs);
        if (c.ownLayout) {
            EXPECT_FALSE(likeThePngs(offsetsOf(modeD, drawn, c.anchor), drawn)) << describe(modeD);
        }
    }
}

}  // namespace
