// Every SVG is XML: hostile texts in the data and the font name come out
// as characters XML takes, and a size no file can hold is refused.
#include "core/kvra2_core.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"
#include "writers/svg_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace kvra2;

namespace {

struct HostileText {
    const char* name;
    std::string bytes;
};

// UTF-8 as the font name, in a UTF-8 locale.
const HostileText kFontNames[] = {
    {"NonCharacterFFFE",
     "A\xEF\xBF\xBE"
     "B"},
    {"NonCharacterFFFF", "A\xEF\xBF\xBF"},
    {"NonCharacterFDD0", "\xEF\xB7\x90"},
    {"PlaneOneFFFE", "\xF0\x9F\xBF\xBE"},
    {"LoneSurrogate", "\xED\xA0\x80x"},
    {"ControlCharacters",
     "a\x01\x02\x1B\x7F"
     "b"},
    {"C1Control", "\xC2\x85\xC2\x9F"},
    {"BrokenUtf8", "\xFF\xFE\xC3"},
    {"TabAndLineBreaks", "a\tb\nc\rd"},
    {"Markup", "<g>&amp;\"'</g>]]>"},
};

// Bytes as data with --raw, shown as Latin-1.
const HostileText kData[] = {
    {"ControlCharacters",
     "A\x01\x1F\x7F"
     "B"},
    {"C1Controls", "\x80\x85\x9F"},
    {"HighLatin1", "\xA0\xFF\xFE"},
    {"Markup", "<&>\"]]>"},
    {"TabCarriageReturn", "a\tb\rc"},
};

class SvgXml : public ScratchFolderTest {
protected:
    std::string svgOf(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"env", "LC_ALL=C.UTF-8", KVRA2_TOOL_PATH, "-o", pathOf("t.svg")};
        argv.insert(argv.end(), args.begin(), args.end());
        ToolRun run = runProgram(argv);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return fileContents(pathOf("t.svg"));
    }
};

TEST_F(SvgXml, HostileFontNamesStayXml) {
    for (const HostileText& font : kFontNames) {
        std::string svg = svgOf({"--font", font.bytes, "X"});
        EXPECT_TRUE(isWellFormedXml(svg)) << font.name << "\n" << svg;
        EXPECT_EQ(svg.find("\xEF\xBF\xBE"), std::string::npos) << font.name;  // U+FFFE
        EXPECT_EQ(svg.find("\xEF\xBF\xBF"), std::string::npos) << font.name;  // U+FFFF
        EXPECT_EQ(svg.find("\xEF\xB7\x90"), std::string::npos) << font.name;  // U+FDD0
        std::optional<SvgSymbol> read = readSvg(svg);
        ASSERT_TRUE(read && read->text) << font.name;
        EXPECT_EQ(*read->text, "X");
    }
}

TEST_F(SvgXml, HostileDataStaysXml) {
    for (const HostileText& data : kData) {
        std::string svg = svgOf({"--raw", "--svg-text", "--", data.bytes});
        EXPECT_TRUE(isWellFormedXml(svg)) << data.name << "\n" << svg;
        std::optional<SvgSymbol> read = readSvg(svg);
        ASSERT_TRUE(read && read->text) << data.name;
        for (char c : *read->text) {
            auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << data.name << ": byte " << int(byte);
        }
    }
}

// A tab or a carriage return has no glyph: the line keeps the words apart.
TEST_F(SvgXml, TabsAndLineBreaksAreGapsInTheLine) {
    std::string svg = svgOf({"--raw", "--svg-text", "--", "a\tb\rc"});
    std::optional<SvgSymbol> read = readSvg(svg);
    ASSERT_TRUE(read && read->text);
    EXPECT_EQ(*read->text, "a b c");
}

TEST_F(SvgXml, SizesNoFileHoldsAreRefused) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--module-width", "3e38"}, {"--bar-height", "3e38"}, {"--margin-x", "3e38"}, {"--margin-y", "3e38"}}) {
        args.insert(args.begin(), {"-o", pathOf("big.svg")});
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 1) << args[2];
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("SVG, like PNG, holds at most 2147483647 mm a side"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("inf\""), std::string::npos);
        ToolRun png = runTool({"-o", pathOf("big.png"), args[2], args[3]});
        EXPECT_EQ(png.exitCode, 1) << args[2] << " refused by SVG but not PNG";
    }
    EXPECT_TRUE(entries().empty());
}

// The writer itself, for a description the options never give: a bar width
// reduction that is no number would put "nan" into every bar's width.
TEST(SvgWriter, RefusesAReductionThatIsNoNumber) {
    SymbolRequest request = kDefaultSymbolRequest;
    request.geometry.barWidthReduction = std::numeric_limits<float>::quiet_NaN();
    SymbolDescription symbol = describeSymbol(request);
    ASSERT_TRUE(symbol.modules);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    WriteError error;
    EXPECT_FALSE(writeSvg(symbol, PageStyle{}, out, error));
    EXPECT_EQ(std::ftell(out), 0L);
    std::fclose(out);
}

}  // namespace
