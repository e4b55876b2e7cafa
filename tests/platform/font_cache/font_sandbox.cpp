#include "font_sandbox.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "fontconfig_loads.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

std::string matchedFile(FcConfig* config, const char* pattern, const char* wantedFamily) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &result);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == wantedFamily &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return file;
}

void setOrUnset(const char* name, const std::string* value) {
    if (value != nullptr) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

const SourceFonts& sourceFonts() {
    // Asked of the system's configuration, before any test changes the
    // environment.
    static const SourceFonts fonts = [] {
        SourceFonts found;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (config == nullptr) return found;
        found.sans = matchedFile(config, "DejaVu Sans:style=Book", "DejaVu Sans");
        found.sansBold = matchedFile(config, "DejaVu Sans:style=Bold", "DejaVu Sans");
        found.serif = matchedFile(config, "DejaVu Serif:style=Book", "DejaVu Serif");
        FcConfigDestroy(config);
        return found;
    }();
    return fonts;
}

void FontSandbox::SetUp() {
    if (!sourceFonts().found()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kvra2-font-cache-XXXXXX";
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    root = pattern;
    for (const char* folder : {"/fonts", "/config", "/fccache", "/home", "/cache"}) {
        ASSERT_EQ(mkdir((root + folder).c_str(), 0700), 0) << folder;
    }
    writeFile(root + "/config/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + fontsFolder() +
                                               "</dir>\n  <cachedir>" + root + "/fccache</cachedir>\n</fontconfig>\n");
    age(root + "/config/fonts.conf", ageSeconds);
    age(root + "/config", ageSeconds);
    install(sourceFonts().sans, "DejaVuSans.ttf");
    install(sourceFonts().sansBold, "DejaVuSans-Bold.ttf");

    std::string configFile = root + "/config/fonts.conf";
    std::string home = root + "/home";
    std::string cache = cacheFolder();
    setOrUnset("FONTCONFIG_FILE", &configFile);
    setOrUnset("HOME", &home);
    setOrUnset("XDG_CACHE_HOME", &cache);
    for (const char* name : {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        setOrUnset(name, nullptr);
    }
    resetFontconfigLoads();
}

void FontSandbox::TearDown() {
    if (root.empty()) return;
    std::system(("rm -rf '" + root + "'").c_str());
}

void FontSandbox::install(const std::string& source, const std::string& name) {
    const std::string target = fontsFolder() + "/" + name;
    writeFile(target, fileText(source));
    age(target, nextAge());
    ageFontsFolder();
}

void FontSandbox::uninstall(const std::string& name) {
    ASSERT_EQ(unlink((fontsFolder() + "/" + name).c_str()), 0) << name;
    ageFontsFolder();
}

void FontSandbox::age(const std::string& path, int secondsAgo) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - secondsAgo;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

PlatformRun::PlatformRun() {
    GdiplusStartupInput input;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
}

PlatformRun::~PlatformRun() { GdiplusShutdown(token); }

DrawnText drawnWith(const char16_t* family, int style, const char16_t* text, TextRenderingHint hint,
                    GpFontCollection* collection) {
    DrawnText drawn;
    GpFontFamily* fontFamily = nullptr;
    drawn.familyStatus = family != nullptr ? GdipCreateFontFamilyFromName(family, collection, &fontFamily)
                                           : GdipGetGenericFontFamilySansSerif(&fontFamily);
    if (drawn.familyStatus != Ok) return drawn;
    WCHAR name[LF_FACESIZE] = {};
    EXPECT_EQ(GdipGetFamilyName(fontFamily, name, 0), Ok);
    drawn.familyName = name;
    GpFont* font = nullptr;
    GpBitmap* bitmap = nullptr;
    GpGraphics* graphics = nullptr;
    GpSolidFill* black = nullptr;
    constexpr INT kWidth = 160, kHeight = 40;
    if (GdipCreateFont(fontFamily, 14, style, UnitPixel, &font) == Ok &&
        GdipCreateBitmapFromScan0(kWidth, kHeight, 0, PixelFormat32bppARGB, nullptr, &bitmap) == Ok &&
        GdipGetImageGraphicsContext(bitmap, &graphics) == Ok && GdipCreateSolidFill(0xFF000000, &black) == Ok) {
        GdipSetTextRenderingHint(graphics, hint);
        RectF layout(2, 2, 0, 0);
        EXPECT_EQ(GdipDrawString(graphics, text, -1, font, &layout, nullptr, black), Ok);
        GdipDeleteGraphics(graphics);
        graphics = nullptr;
        for (INT y = 0; y < kHeight; ++y) {
            for (INT x = 0; x < kWidth; ++x) {
                ARGB color = 0;
                GdipBitmapGetPixel(bitmap, x, y, &color);
                drawn.pixels.push_back(color);
            }
        }
    }
    GdipDeleteBrush(black);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(fontFamily);
    return drawn;
}

RunResult runLookingUp(const char16_t* family, int style) {
    const int before = fontconfigLoads();
    RunResult result;
    {
        PlatformRun run;
        result.named = drawnWith(family, style);
        result.generic = drawnWith(nullptr, style);
    }
    result.fontconfigLoads = fontconfigLoads() - before;
    return result;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}
