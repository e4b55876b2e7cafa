// The text line's fonts on a system set up for it: the font file of one
// family is damaged after fontconfig listed it, so the family exists but no
// font of it can be made; the line must then come out in the generic
// sans-serif family.
// The program runs on a font configuration of its own, set before the
// platform first asks for fonts.
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// A folder with DejaVu Sans and DejaVu Sans Mono, and a configuration that
// knows just these and calls DejaVu Sans the generic sans-serif family. Its
// cache is written while the files are sound; then the Mono file is
// overwritten in place, which leaves the folder's time, and so the cache,
// as it was.
struct OwnFontConfiguration {
    fs::path folder;
    bool ready = false;

    OwnFontConfiguration() {
        folder = fs::temp_directory_path() / ("kvra2-fonts-" + std::to_string(::getpid()));
        std::error_code error;
        fs::create_directories(folder / "fonts", error);
        fs::copy_file(kSystemFonts / "DejaVuSans.ttf", folder / "fonts" / "DejaVuSans.ttf", error);
        if (error) return;
        fs::path mono = folder / "fonts" / "DejaVuSansMono.ttf";
        fs::copy_file(kSystemFonts / "DejaVuSansMono.ttf", mono, error);
        if (error) return;
        std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                             << "<dir>" << (folder / "fonts").string() << "</dir>\n"
                                             << "<cachedir>" << (folder / "cache").string() << "</cachedir>\n"
                                             << "<alias><family>sans-serif</family>"
                                             << "<prefer><family>DejaVu Sans</family></prefer></alias>\n"
                                             << "</fontconfig>\n";
        setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
        // No family-to-file answers kept from the user's own fonts.
        setenv("XDG_CACHE_HOME", (folder / "user-cache").c_str(), 1);
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (config == nullptr) return;
        FcConfigDestroy(config);
        std::fstream damaged(mono, std::ios::in | std::ios::out | std::ios::binary);
        damaged << std::string(64, '\0');
        ready = damaged.good();
    }
    ~OwnFontConfiguration() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

const OwnFontConfiguration configuration;

// The text band's pixels, the bars left out.
std::vector<std::uint32_t> textBandOf(Gdiplus::Bitmap& bitmap) {
    ArgbPixels pixels = pixelsOf(bitmap);
    int top = static_cast<int>(31 * 300 / 25.4);  // 1 mm below the bars
    return std::vector<std::uint32_t>(pixels.argb.begin() + static_cast<std::ptrdiff_t>(top) * pixels.width,
                                      pixels.argb.end());
}

bool anyDark(const std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t p : pixels) {
        if (p != kWhite) return true;
    }
    return false;
}

class FontFallback : public RenderTest {};

TEST_F(FontFallback, DamagedFamilyFallsBackToTheGenericFamily) {
    ASSERT_TRUE(configuration.ready) << "DejaVu fonts are missing";
    setData("Lot 42");
    setFont("DejaVu Sans Mono");
    BitmapPtr fallen = render(300);
    ASSERT_TRUE(fallen);
    std::vector<std::uint32_t> line = textBandOf(*fallen);
    EXPECT_TRUE(anyDark(line)) << "no text line drawn";

    setFont("DejaVu Sans");
    BitmapPtr generic = render(300);
    ASSERT_TRUE(generic);
    EXPECT_EQ(line, textBandOf(*generic)) << "the line is not in the generic family";
}

TEST_F(FontFallback, MissingFamilyFallsBackToTheGenericFamily) {
    ASSERT_TRUE(configuration.ready) << "DejaVu fonts are missing";
    setData("Lot 42");
    setFont("No Such Family");
    BitmapPtr fallen = render(300);
    setFont("DejaVu Sans");
    BitmapPtr generic = render(300);
    ASSERT_TRUE(fallen && generic);
    EXPECT_EQ(textBandOf(*fallen), textBandOf(*generic));
}

}  // namespace
