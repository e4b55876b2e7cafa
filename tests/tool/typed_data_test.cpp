// DATA is text in the locale's character set, made Latin-1: what a scanner
// reads back and what the line shows are the characters typed, whatever
// the locale; what Latin-1 or Code 128 cannot carry is refused with one
// line and no file. --raw keeps the bytes as they are.
#include "bitmap_pixels.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include "core/kvra2_core.h"
#include "label/label.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace kvra2;

namespace {

struct TypedWord {
    const char* name;
    std::string typed;   // UTF-8
    std::string latin1;  // the bytes the symbol carries
};

const TypedWord kWords[] = {
    {"German", "Müller Straße",
     "M\xfcller Stra\xdf"
     "e"},
    {"French", "Noël à l'hôtel, crème brûlée",
     "No\xebl \xe0 l'h\xf4tel, cr\xe8me br\xfbl\xe9"
     "e"},
    {"PolishInLatin1", "Kraków, góra", "Krak\xf3w, g\xf3ra"},
    {"Spanish", "¿Año niño? ¡Olé!",
     "\xbf"
     "A\xf1o ni\xf1o? \xa1Ol\xe9!"},
    {"Danish", "Ærø Øster Åbenrå",
     "\xc6r\xf8 \xd8ster \xc5"
     "benr\xe5"},
    {"Icelandic", "Þórður Ægir", "\xde\xf3r\xf0ur \xc6gir"},
    {"CurrencySign", "Preis 5 ¤", "Preis 5 \xa4"},
    {"Signs", "½ kg ±2 °C 3×µm ©",
     "\xbd kg \xb1"
     "2 \xb0"
     "C 3\xd7\xb5m \xa9"},
    {"LastByteAndNoBreakSpace", "ÿ\u00a0x", "\xff\xa0x"},
};

// Millimetres as the library's defaults give them, so that the tool's
// bitmap is the library's own render of the same request.
// The core's own layout: the line from the first bar, the rules' code sets.
const std::vector<std::string> kLibraryGeometry = {"--exact", "--margin-x",  "5",    "--margin-y",
                                                   "5",       "--text-size", "12",   "--text-align",
                                                   "left",    "--code-sets", "rules"};

std::vector<std::string> withGeometry(std::vector<std::string> args) {
    args.insert(args.begin(), kLibraryGeometry.begin(), kLibraryGeometry.end());
    return args;
}

// The library's label of the Latin-1 bytes with kLibraryGeometry's settings.
GreyImage libraryRender(const std::string& latin1) {
    LabelRequest request;
    request.data = latin1;
    request.layout = LayoutMode::Exact;
    request.marginX = 5;
    request.marginY = 5;
    request.textSize = 12;
    request.fitText = false;
    request.textAlign = TextAlign::Left;
    Label label;
    Diagnostics findings;
    EXPECT_EQ(makeLabel(request, label, findings), Status::Ok);
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    EXPECT_EQ(labelBitmap(label, OutputFormat::Png, bitmap, findings), Status::Ok);
    return bitmap ? greyImageOf(*bitmap) : GreyImage{};
}

ToolRun runInLocale(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                    const std::string& input = std::string()) {
    std::vector<std::string> argv = {KVRA2_TOOL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, std::string(), environment, input);
}

// A German locale in ISO 8859-1, built into folder; empty where localedef
// or its sources are missing.
std::vector<std::string> latin1Locale(const std::string& folder) {
    const std::string name = "de_DE.ISO-8859-1";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    runProgram({"localedef", "-i", "de_DE", "-f", "ISO-8859-1", folder + "/" + name});
    if (!std::filesystem::exists(folder + "/" + name)) return {};
    return {"LOCPATH=" + folder, "LC_ALL=" + name};
}

class TypedWords : public ScratchFolderTest, public ::testing::WithParamInterface<TypedWord> {};

TEST_P(TypedWords, ScannerReadsLatin1AndTheLineIsTheLibrarysOfTheSameCharacters) {
    const TypedWord& w = GetParam();
    ToolRun run = runTool(withGeometry({"-o", pathOf("w.png"), w.typed}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::optional<PngFile> png = readPng(fileContents(pathOf("w.png")));
    ASSERT_TRUE(png);
    DecodedSymbol decoded = decodeWithZXing(png->image);
    ASSERT_TRUE(decoded.found);
    EXPECT_EQ(decoded.bytes, w.latin1);
    GreyImage expected = libraryRender(w.latin1);
    EXPECT_EQ(png->image.width, expected.width);
    EXPECT_EQ(png->image.height, expected.height);
    EXPECT_TRUE(png->image.pixels == expected.pixels) << "the bitmap is not the library's render of the Latin-1 text";
}

TEST_P(TypedWords, TheProcessLocaleChangesNothing) {
    const TypedWord& w = GetParam();
    ASSERT_EQ(runTool({"-o", pathOf("c.png"), w.typed}).exitCode, 0);
    ToolRun utf8 = runInLocale({"-o", pathOf("u.png"), w.typed}, {"LC_ALL=C.UTF-8"});
    ASSERT_EQ(utf8.exitCode, 0) << utf8.err;
    EXPECT_EQ(fileContents(pathOf("u.png")), fileContents(pathOf("c.png")));
}

TEST_P(TypedWords, StandardInputAndBatchLinesReadTheSame) {
    const TypedWord& w = GetParam();
    ASSERT_EQ(runTool({"-o", pathOf("a.png"), w.typed}).exitCode, 0);
    ToolRun piped = runTool({"-o", pathOf("s.png"), "-"}, folder, w.typed + "\r\n");
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(fileContents(pathOf("s.png")), fileContents(pathOf("a.png")));
    ToolRun batch = runTool({"--batch", "-", "-o", pathOf("b.png")}, folder, w.typed + "\n");
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(fileContents(pathOf("b-0001.png")), fileContents(pathOf("a.png")));
}

TEST_P(TypedWords, SvgLineShowsTheCharactersTyped) {
    const TypedWord& w = GetParam();
    ToolRun run = runInLocale({"--svg-text", "-o", pathOf("w.svg"), w.typed}, {"LC_ALL=C.UTF-8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::optional<SvgSymbol> svg = readSvg(fileContents(pathOf("w.svg")));
    ASSERT_TRUE(svg && svg->text);
    EXPECT_EQ(*svg->text, w.typed);  // UTF-8, none of XML's special characters among them
}

class Latin1Locale : public ScratchFolderTest {};

// Where the locale's own set is ISO 8859-1, the same characters come as
// one byte each, through iconv, and give the same files.
TEST_F(Latin1Locale, ReadsItsOwnBytesAsTheSameCharacters) {
    std::vector<std::string> locale = latin1Locale(pathOf("locale"));
    if (locale.empty()) GTEST_SKIP() << "no ISO 8859-1 locale can be built here";
    for (const TypedWord& w : kWords) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(runTool({"-o", pathOf("u.png"), w.typed}).exitCode, 0);
        ToolRun latin1 = runInLocale({"-o", pathOf("l.png"), w.latin1}, locale);
        ASSERT_EQ(latin1.exitCode, 0) << latin1.err;
        EXPECT_EQ(fileContents(pathOf("l.png")), fileContents(pathOf("u.png")));
        // Arguments all ASCII: the text that comes later is read in the
        // locale's set all the same.
        ToolRun piped = runInLocale({"-o", pathOf("s.png"), "-"}, locale, w.latin1 + "\n");
        ASSERT_EQ(piped.exitCode, 0) << piped.err;
        EXPECT_EQ(fileContents(pathOf("s.png")), fileContents(pathOf("u.png")));
        ToolRun batch = runInLocale({"--batch", "-", "-o", pathOf("b.png")}, locale, w.latin1 + "\n");
        ASSERT_EQ(batch.exitCode, 0) << batch.err;
        EXPECT_EQ(fileContents(pathOf("b-0001.png")), fileContents(pathOf("u.png")));
    }
    ToolRun euro = runInLocale({"-o", pathOf("e.png"), "Preis 5 \x80"}, locale);  // no euro sign in the set
    EXPECT_EQ(euro.exitCode, 1);
    EXPECT_EQ(euro.err,
              "kvra2: control character U+0080 at character 9 is no text to print; --raw passes bytes as "
              "they are\n");
}

INSTANTIATE_TEST_SUITE_P(Words, TypedWords, ::testing::ValuesIn(kWords),
                         [](const auto& test) { return std::string(test.param.name); });

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // before "-o FILE"
    std::string input;              // standard input
    std::string message;            // the one line on standard error
};

const Refusal kRefusals[] = {
    {"OutsideLatin1",
     {"Kraków ćma"},
     "",
     "kvra2: 'ć' (U+0107) at character 8 is not in ISO 8859-1; Code 128 cannot carry it"},
    {"EuroSign",
     {"Preis 5 €"},
     "",
     "kvra2: '€' (U+20AC) at character 9 is not in ISO 8859-1; Code 128 cannot carry it"},
    {"Emoji", {"Box 📦"}, "", "kvra2: '📦' (U+1F4E6) at character 5 is not in ISO 8859-1; Code 128 cannot carry it"},
    {"RightToLeftOverrideNamedOnly",
     {"ab\u202e"},
     "",
     "kvra2: U+202E at character 3 is not in ISO 8859-1; Code 128 cannot carry it"},
    {"LoneContinuationByte",
     {"ab\x80"
      "cd"},
     "",
     "kvra2: byte 0x80 at byte 3 is not valid UTF-8"},
    {"Latin1BytesAreNotUtf8", {"M\xfcller"}, "", "kvra2: byte 0xfc at byte 2 is not valid UTF-8"},
    {"CutShortAtTheEnd", {"ab\xc3"}, "", "kvra2: byte 0xc3 at byte 3 is not valid UTF-8"},
    {"Overlong", {"a\xc0\xaf"}, "", "kvra2: byte 0xc0 at byte 2 is not valid UTF-8"},
    {"Surrogate", {"a\xed\xa0\x80"}, "", "kvra2: byte 0xed at byte 2 is not valid UTF-8"},
    {"BeyondUnicode", {"a\xf5\x80\x80\x80"}, "", "kvra2: byte 0xf5 at byte 2 is not valid UTF-8"},
    {"C1Control",
     {"ab\u0085"},
     "",
     "kvra2: control character U+0085 at character 3 is no text to print; --raw passes bytes as they are"},
    {"StandardInputOutsideLatin1",
     {"-"},
     "Łódź\n",
     "kvra2: 'Ł' (U+0141) at character 1 is not in ISO 8859-1; Code 128 cannot carry it"},
    {"StandardInputNul", {"-"}, std::string("AB\0C\n", 5), "kvra2: a NUL byte at byte 3; no data text can hold one"},
    {"StandardInputControl",
     {"-"},
     "A\x1b[1mB\n",
     "kvra2: control character U+001B at character 2 in a line of text; write it as the tilde escape ~027"},
    {"StandardInputLoneCarriageReturn",
     {"-"},
     "A\rB\n",
     "kvra2: control character U+000D at character 2 in a line of text; write it as the tilde escape ~013"},
    {"StandardInputTooLong",
     {"-"},
     std::string(4 * kLongestDataText + 1, 'x') + "\n",
     "kvra2: standard input: the line is longer than " + std::to_string(4 * kLongestDataText) +
         " bytes; a data text holds at most " + std::to_string(kLongestDataText) + " characters"},
    {"StandardInputLongerThanTheData",
     {"-"},
     std::string(kLongestDataText + 1, 'x'),
     "kvra2: the data is " + std::to_string(kLongestDataText + 1) + " bytes long, the library takes at most " +
         std::to_string(kLongestDataText)},
    {"StandardInputEmpty", {"-"}, "", "kvra2: the data is empty"},
    {"RawStillRefusesNul",
     {"--raw", "-"},
     std::string("A\0", 2) + "\n",
     "kvra2: a NUL byte at byte 2; no data text can hold one"},
};

class Refused : public ScratchFolderTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, OneLineExitOneNoFile) {
    const Refusal& r = GetParam();
    std::vector<std::string> args = {"-o", pathOf("r.png")};
    args.insert(args.end(), r.args.begin(), r.args.end());
    ToolRun run = runInLocale(args, {"LC_ALL=C.UTF-8"}, r.input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, r.message + "\n");
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Data, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

class TypedInput : public ScratchFolderTest {
protected:
    std::string scanned(const std::string& name) {
        std::optional<PngFile> png = readPng(fileContents(pathOf(name)));
        if (!png) return "(no PNG)";
        DecodedSymbol decoded = decodeWithZXing(png->image);
        return decoded.found ? decoded.bytes : "(not read)";
    }
};

TEST_F(TypedInput, BatchRefusesNulAndControlBytesByLineAndGoesOn) {
    std::string lines = std::string(
        "Größe 1\nA\0B\nC\x1b"
        "D\ntab\there\nKraków ćma\nM\xfcller\nGröße 2\n",
        56);
    ToolRun run = runInLocale({"--batch", "-", "-o", pathOf("b.png")}, {"LC_ALL=C.UTF-8"}, lines);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "kvra2: line 2: a NUL byte at byte 2; no data text can hold one\n"
              "kvra2: line 3: control character U+001B at character 2 in a line of text; write it as the tilde "
              "escape ~027\n"
              "kvra2: line 4: control character U+0009 at character 4 in a line of text; write it as the tilde "
              "escape ~009\n"
              "kvra2: line 5: 'ć' (U+0107) at character 8 is not in ISO 8859-1; Code 128 cannot carry it\n"
              "kvra2: line 6: byte 0xfc at byte 2 is not valid UTF-8\n"
              "kvra2: 2 of 7 labels written, 5 failed\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"b-0001.png", "b-0007.png"}));
    EXPECT_EQ(scanned("b-0001.png"),
              "Gr\xf6\xdf"
              "e 1");
    EXPECT_EQ(scanned("b-0007.png"),
              "Gr\xf6\xdf"
              "e 2");
}

TEST_F(TypedInput, RawKeepsTheBytesAsTheyAre) {
    struct RawCase {
        std::vector<std::string> args;
        std::string input;
        std::string bytes;
    };
    const RawCase cases[] = {
        {{"--raw", "M\xfcller"}, "", "M\xfcller"},
        {{"--binary", "Müller"}, "", "M\xc3\xbcller"},  // what UTF-8's bytes read as
        {{"--raw", "-"},
         "A\x1b"
         "B\xe9\n",
         "A\x1b"
         "B\xe9"},
    };
    for (const RawCase& c : cases) {
        std::vector<std::string> args = {"-o", pathOf("raw.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = runInLocale(args, {"LC_ALL=C.UTF-8"}, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(scanned("raw.png"), c.bytes);
    }
}

TEST_F(TypedInput, StandardInputIsOneLine) {
    struct LineCase {
        std::vector<std::string> args;
        std::string input;
        std::string bytes;
    };
    const LineCase cases[] = {
        {{"-"}, "plain\n", "plain"},         {{"-"}, "crlf\r\n", "crlf"}, {{"-"}, "no line break", "no line break"},
        {{"-"}, "first\nsecond\n", "first"},  // the rest stays unread
        {{"--", "-"}, "ignored\n", "-"},      // after --, '-' is the text
        {{"-"}, "~065~066\n", "AB"},          // escapes as in DATA
    };
    for (const LineCase& c : cases) {
        std::vector<std::string> args = {"-o", pathOf("in.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = runTool(args, folder, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(scanned("in.png"), c.bytes) << c.input;
    }
}

TEST_F(TypedInput, PatternTakesTheSameLatin1Bytes) {
    ToolRun typed = runInLocale({"--pattern", "Müller"}, {"LC_ALL=C.UTF-8"});
    ToolRun raw = runTool({"--pattern", "--raw", "M\xfcller"});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_EQ(typed.out, raw.out);
    ToolRun refused = runInLocale({"--pattern", "ćma"}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
}

TEST(TypedDataHelp, NamesTheCharacterSetRawAndStandardInput) {
    ToolRun run = runTool({"--help"});
    ASSERT_EQ(run.exitCode, 0);
    const char* const phrases[] = {"ISO 8859-1 (Latin-1)", "--raw, --binary",
                                   "DATA '-' reads it from the first line of standard input",
                                   "(-- - is the text \"-\")"};
    for (const char* phrase : phrases) {
        EXPECT_NE(run.out.find(phrase), std::string::npos) << phrase;
    }
}

}  // namespace
