// The platform loads fontconfig's configuration without the scan of its
// templates folder that FcInitLoadConfigAndFonts adds, and leaves a
// configuration without a file, with a broken one or without cache folders
// to fontconfig's own loader: under each, the two loads must list the same
// files, folders and fonts and match every family alike. A configuration
// file that fontconfig would read without end (a FIFO, a device) is not
// handed to it at all.
#include "fontconfig_load.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> entries(FcStrList* list) {
    std::vector<std::string> found;
    if (list == nullptr) return found;
    while (FcChar8* entry = FcStrListNext(list)) found.emplace_back(reinterpret_cast<const char*>(entry));
    FcStrListDone(list);
    return found;
}

// The family, file and face index matched for the pattern, as the font
// catalog asks (substituted, defaults filled in).
std::string matched(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (pattern == nullptr) return "no pattern";
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return "no match";
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = -1;
    FcPatternGetString(match, FC_FAMILY, 0, &family);
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    std::string found = std::string(family != nullptr ? reinterpret_cast<const char*>(family) : "-") + " | " +
                        (file != nullptr ? reinterpret_cast<const char*>(file) : "-") + " | " + std::to_string(index);
    FcPatternDestroy(match);
    return found;
}

// Generic families, installed ones, aliases fontconfig maps to others
// (metric aliases among them), styles, and a family nobody has.
const char* const kPatterns[] = {
    "sans-serif",      "serif",       "monospace",      "Arial",           "Helvetica",
    "Times New Roman", "Courier New", "DejaVu Sans",    "DejaVu Serif",    "Liberation Sans",
    "Verdana",         "Nimbus Sans", "No Such Family", "sans-serif:bold", "Arial:italic",
    "Helvetica:bold",  "cursive",     "fantasy",        "system-ui",       "",
};

struct Configuration {
    const char* name;
    // FONTCONFIG_FILE's contents; nullopt: the system's own configuration.
    std::optional<std::string> file;
    bool fileMissing = false;  // FONTCONFIG_FILE names a file that is not there
};

class FontconfigLoad : public ::testing::TestWithParam<Configuration> {
protected:
    void SetUp() override {
        const char* previous = std::getenv("FONTCONFIG_FILE");
        if (previous != nullptr) saved = previous;
        const Configuration& configuration = GetParam();
        if (!configuration.file && !configuration.fileMissing) return;
        char pattern[] = "/tmp/kvra2-fontconfig-load-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const std::string path = folder + "/fonts.conf";
        if (configuration.file) std::ofstream(path) << *configuration.file;
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
    }
    void TearDown() override {
        if (saved) {
            setenv("FONTCONFIG_FILE", saved->c_str(), 1);
        } else {
            unsetenv("FONTCONFIG_FILE");
        }
        if (!folder.empty()) {
            unlink((folder + "/fonts.conf").c_str());
            rmdir(folder.c_str());
        }
    }

    std::optional<std::string> saved;
    std::string folder;
};

TEST_P(FontconfigLoad, ListsAndMatchesAsFontconfigsOwnLoader) {
    FcConfig* own = FcInitLoadConfigAndFonts();
    FcConfig* platform = standin::loadFontconfig();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(entries(FcConfigGetConfigFiles(platform)), entries(FcConfigGetConfigFiles(own)));
    EXPECT_EQ(entries(FcConfigGetConfigDirs(platform)), entries(FcConfigGetConfigDirs(own)));
    EXPECT_EQ(entries(FcConfigGetFontDirs(platform)), entries(FcConfigGetFontDirs(own)));
    EXPECT_EQ(entries(FcConfigGetCacheDirs(platform)), entries(FcConfigGetCacheDirs(own)));
    FcFontSet* ownFonts = FcConfigGetFonts(own, FcSetSystem);
    FcFontSet* platformFonts = FcConfigGetFonts(platform, FcSetSystem);
    ASSERT_NE(ownFonts, nullptr);
    ASSERT_NE(platformFonts, nullptr);
    ASSERT_EQ(platformFonts->nfont, ownFonts->nfont);
    EXPECT_GT(ownFonts->nfont, 0);
    for (int i = 0; i < ownFonts->nfont; ++i) {
        EXPECT_TRUE(FcPatternEqual(platformFonts->fonts[i], ownFonts->fonts[i])) << "font " << i;
    }
    for (const char* pattern : kPatterns) {
        EXPECT_EQ(matched(platform, pattern), matched(own, pattern)) << "pattern \"" << pattern << '"';
    }
    FcConfigDestroy(platform);
    FcConfigDestroy(own);
}

// A file of its own over the system's fonts, with and without a cache folder.
std::string ownFile(bool withCacheFolder) {
    return std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>/usr/share/fonts</dir>\n") +
           (withCacheFolder ? "  <cachedir>/var/cache/fontconfig</cachedir>\n" : "") +
           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, FontconfigLoad,
    ::testing::Values(Configuration{"System", std::nullopt}, Configuration{"OwnFile", ownFile(true)},
                      Configuration{"OwnFileWithoutCacheFolder", ownFile(false)},
                      Configuration{"BrokenFile", std::string("<fontconfig><dir>/usr/share/fonts</dir><unclosed")},
                      Configuration{"MissingFile", std::nullopt, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The configuration made with FONTCONFIG_FILE naming path, in a child
// process that a hang cannot take the test with: its exit status (0: a
// configuration without fonts; 2: fonts; 3: none; -1: killed after the
// bound, which a load that reads nothing never nears).
int loadInChild(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
        FcConfig* config = standin::loadFontconfig();
        if (config == nullptr) _exit(3);
        FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
        _exit(fonts == nullptr || fonts->nfont == 0 ? 0 : 2);
    }
    int status = 0;
    for (int waited = 0; waited < 3000; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

TEST(FontconfigFile, ThatIsNotARegularFileOrFolderIsNotRead) {
    char pattern[] = "/tmp/kvra2-fontconfig-fifo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string fifo = std::string(pattern) + "/fonts.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO no one writes (open waits for ever), a device that never ends,
    // and one that ends at once: none is read, each gives no fonts.
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        EXPECT_EQ(loadInChild(path), 0) << path;
    }
    unlink(fifo.c_str());
    rmdir(pattern);
}

}  // namespace
