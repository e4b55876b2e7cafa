// A private font world for one test: a folder of copied font files that a
// fontconfig configuration of its own lists, and a home and cache folder,
// all named in the environment of this process. Each "process" of a test is
// one start and shut-down of the platform, after which the font catalog
// has forgotten everything, as a new process would.
#ifndef KVRA2_TESTS_FONT_CACHE_FONT_SANDBOX_H
#define KVRA2_TESTS_FONT_CACHE_FONT_SANDBOX_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdiplus.h"

// System font files the sandbox copies, found once by asking fontconfig.
struct SourceFonts {
    std::string sans;      // DejaVu Sans, regular
    std::string sansBold;  // DejaVu Sans, bold
    std::string serif;     // DejaVu Serif, regular
    bool found() const { return !sans.empty() && !sansBold.empty() && !serif.empty(); }
};
const SourceFonts& sourceFonts();

class FontSandbox : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string root;
    std::string fontsFolder() const { return root + "/fonts"; }
    std::string cacheFolder() const { return root + "/cache"; }
    std::string cacheFile() const { return cacheFolder() + "/kvra2/fonts.cache"; }

    // Copies a font file into the fonts folder (dated an hour back, like
    // the folder, at a moment of its own, so that fontconfig and the cache
    // both see the change).
    void install(const std::string& source, const std::string& name);
    void uninstall(const std::string& name);
    // Sets the mtime of a path to `secondsAgo` before now.
    void age(const std::string& path, int secondsAgo);
    void ageFontsFolder() { age(fontsFolder(), nextAge()); }
    int nextAge() { return --ageSeconds; }

private:
    int ageSeconds = 3600;
};

// One start-to-shut-down of the platform, as one process of a host.
class PlatformRun {
public:
    PlatformRun();
    ~PlatformRun();
    PlatformRun(const PlatformRun&) = delete;
    PlatformRun& operator=(const PlatformRun&) = delete;

private:
    ULONG_PTR token = 0;
};

// What a family lookup and a text drawn in its font gave.
struct DrawnText {
    Gdiplus::Status familyStatus = Gdiplus::GenericError;
    std::u16string familyName;          // as the platform reports it
    std::vector<std::uint32_t> pixels;  // empty when nothing could be drawn

    bool operator==(const DrawnText& other) const {
        return familyStatus == other.familyStatus && familyName == other.familyName && pixels == other.pixels;
    }
};

// The named family (or the generic sans-serif for null), installed or of
// the collection, and the text drawn with its font in that style and hint.
DrawnText drawnWith(const char16_t* family, int style = Gdiplus::FontStyleRegular, const char16_t* text = u"Kept 42",
                    Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintAntiAlias,
                    Gdiplus::GpFontCollection* collection = nullptr);

// In one run of the platform: each lookup's answer and drawing.
struct RunResult {
    DrawnText named;
    DrawnText generic;
    int fontconfigLoads = 0;
};
RunResult runLookingUp(const char16_t* family, int style = Gdiplus::FontStyleRegular);

std::string fileText(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

#endif
