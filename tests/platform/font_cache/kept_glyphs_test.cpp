// Glyphs kept between processes: a later process draws the same pixels
// without opening the face, and a changed face file, another renderer or a
// damaged store file makes it render again, as a process without the store
// would.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "face_opens.h"
#include "font_sandbox.h"
#include "fontconfig_loads.h"

using namespace Gdiplus;

namespace {

struct TextCase {
    int style;
    const char16_t* text;
    TextRenderingHint hint;
};

const std::vector<TextCase> kLabelTexts = {
    {FontStyleRegular, u"Kept 42", TextRenderingHintAntiAlias},
    {FontStyleBold, u"Kept 42", TextRenderingHintAntiAlias},
    {FontStyleRegular, u"SN00001234", TextRenderingHintSingleBitPerPixelGridFit},
    {FontStyleRegular, u"AV Wa To", TextRenderingHintAntiAliasGridFit},  // kerned pairs
};

struct DrawingRun {
    std::vector<DrawnText> drawn;
    int faceOpens = 0;
    int fontconfigLoads = 0;
};

class KeptGlyphs : public FontSandbox {
protected:
    std::string storeFile() const { return cacheFolder() + "/kvra2/glyphs.cache"; }

    // One process drawing each text in DejaVu Sans.
    DrawingRun run(const std::vector<TextCase>& texts = kLabelTexts) {
        const int opensBefore = faceOpens();
        const int loadsBefore = fontconfigLoads();
        DrawingRun result;
        {
            PlatformRun platform;
            for (const TextCase& text : texts) {
                result.drawn.push_back(drawnWith(u"DejaVu Sans", text.style, text.text, text.hint));
                EXPECT_EQ(result.drawn.back().familyStatus, Ok);
                EXPECT_FALSE(result.drawn.back().pixels.empty());
            }
        }
        result.faceOpens = faceOpens() - opensBefore;
        result.fontconfigLoads = fontconfigLoads() - loadsBefore;
        return result;
    }

    // What a process draws with no cache folder at all.
    std::vector<DrawnText> uncached(const std::vector<TextCase>& texts = kLabelTexts) {
        const std::string cache = cacheFolder();
        setenv("XDG_CACHE_HOME", "/nonexistent/for/this/run", 1);
        std::vector<DrawnText> drawn = run(texts).drawn;
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        return drawn;
    }
};

TEST_F(KeptGlyphs, ALaterProcessDrawsTheSameWithoutOpeningTheFace) {
    DrawingRun first = run();
    struct stat info;
    ASSERT_EQ(stat(storeFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's alone";
    DrawingRun later = run();
    EXPECT_EQ(later.fontconfigLoads, 0);
    EXPECT_EQ(later.faceOpens, 0);
    EXPECT_TRUE(later.drawn == first.drawn);
    EXPECT_TRUE(later.drawn == uncached());
}

TEST_F(KeptGlyphs, NewCharactersAreRenderedAndKeptWithTheOld) {
    run({{FontStyleRegular, u"Kept 42", TextRenderingHintAntiAlias}});
    const std::vector<TextCase> more = {{FontStyleRegular, u"Kept 4711 xyz", TextRenderingHintAntiAlias}};
    DrawingRun added = run(more);
    EXPECT_EQ(added.faceOpens, 1);
    EXPECT_TRUE(added.drawn == uncached(more));
    DrawingRun later = run(more);
    EXPECT_EQ(later.faceOpens, 0);
    EXPECT_TRUE(later.drawn == added.drawn);
    EXPECT_EQ(run({{FontStyleRegular, u"Kept 42", TextRenderingHintAntiAlias}}).faceOpens, 0) << "the old glyphs stay";
}

// A process reads only the sizes it draws with: the others are written
// back as they were read, and a later process draws with them as before.
TEST_F(KeptGlyphs, SizesNotDrawnWithAreKeptAsTheyWere) {
    DrawingRun first = run();
    DrawingRun oneSize = run({{FontStyleRegular, u"Kept 4711", TextRenderingHintAntiAlias}});
    EXPECT_EQ(oneSize.faceOpens, 1) << "for the new characters, which are kept";
    DrawingRun later = run();
    EXPECT_EQ(later.faceOpens, 0);
    EXPECT_TRUE(later.drawn == first.drawn);
}

// The regular face's file now holds the bold face, under its old name:
// its kept glyphs no longer hold.
TEST_F(KeptGlyphs, AReplacedFaceFileIsDrawnAnew) {
    const std::vector<TextCase> regular = {{FontStyleRegular, u"Kept 42", TextRenderingHintAntiAlias}};
    DrawingRun first = run(regular);
    uninstall("DejaVuSans-Bold.ttf");
    install(sourceFonts().sansBold, "DejaVuSans.ttf");
    DrawingRun later = run(regular);
    EXPECT_FALSE(later.drawn == first.drawn) << "the bold glyphs, not the kept regular ones";
    EXPECT_TRUE(later.drawn == uncached(regular));
}

// FreeType's properties from the environment change how it hints: another
// renderer, which renders anew and keeps its glyphs beside the first one's.
TEST_F(KeptGlyphs, OtherFreeTypePropertiesRenderAnewAndBothAreKept) {
    DrawingRun first = run();
    setenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=35", 1);
    DrawingRun other = run();
    std::vector<DrawnText> reference = uncached();
    DrawingRun otherAgain = run();
    unsetenv("FREETYPE_PROPERTIES");
    EXPECT_EQ(other.faceOpens, 2) << "regular and bold";
    EXPECT_TRUE(other.drawn == reference);
    EXPECT_EQ(otherAgain.faceOpens, 0);
    EXPECT_TRUE(otherAgain.drawn == reference);
    DrawingRun firstAgain = run();
    EXPECT_EQ(firstAgain.faceOpens, 0) << "the first renderer's glyphs stayed";
    EXPECT_TRUE(firstAgain.drawn == first.drawn);
}

struct DamagedStore {
    const char* name;
    std::function<std::string(const std::string& valid)> contents;
};

class DamagedStoreFile : public KeptGlyphs, public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(DamagedStoreFile, IsIgnoredAndWrittenAnew) {
    DrawingRun first = run();
    const std::string valid = fileText(storeFile());
    ASSERT_FALSE(valid.empty());
    writeFile(storeFile(), GetParam().contents(valid));
    DrawingRun damaged = run();
    EXPECT_EQ(damaged.faceOpens, 2);
    EXPECT_TRUE(damaged.drawn == first.drawn);
    EXPECT_EQ(run().faceOpens, 0) << "the file was written anew";
}

std::string withByte(std::string text, std::size_t at, char byte) {
    if (at < text.size()) text[at] = byte;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreFile,
    ::testing::Values(
        DamagedStore{"Empty", [](const std::string&) { return std::string(); }},
        DamagedStore{"Garbage", [](const std::string&) { return std::string("\x01\xff\0garbage\n\n\t\t", 14); }},
        DamagedStore{"CutInHalf", [](const std::string& valid) { return valid.substr(0, valid.size() / 2); }},
        DamagedStore{"WithoutItsEnd", [](const std::string& valid) { return valid.substr(0, valid.size() - 4); }},
        DamagedStore{"TrailingBytes", [](const std::string& valid) { return valid + "x"; }},
        DamagedStore{"OtherVersion", [](const std::string& valid) { return withByte(valid, 13, '9'); }},
        // The count of sections, made huge.
        DamagedStore{"HugeCount", [](const std::string& valid) { return withByte(valid, 18, '\x7f'); }},
        DamagedStore{"TooLarge", [](const std::string& valid) { return valid + std::string(5 << 20, '#'); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(KeptGlyphs, AStoreThatIsALinkIsNeitherReadNorWrittenThrough) {
    run();
    const std::string victim = root + "/victim";
    ASSERT_EQ(rename(storeFile().c_str(), victim.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), storeFile().c_str()), 0);
    const std::string before = fileText(victim);
    EXPECT_EQ(run().faceOpens, 2) << "a link is not read";
    EXPECT_EQ(fileText(victim), before) << "nor written through";
    struct stat info;
    ASSERT_EQ(lstat(storeFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself was replaced";
}

}  // namespace
