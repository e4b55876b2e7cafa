// Font answers kept between processes: a later process gets the same faces
// without loading fontconfig, and any change to the fonts or to the cache
// file sends it back to fontconfig, whose answer is the one that counts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "font_sandbox.h"
#include "fontconfig_loads.h"

namespace {

bool fileExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

using namespace Gdiplus;

namespace {

class KeptAnswers : public FontSandbox {
protected:
    // What fontconfig itself says, with the cache out of the way.
    RunResult fontconfigAnswer(const char16_t* family, int style = FontStyleRegular) {
        std::string kept = cacheFolder() + "-aside";
        EXPECT_EQ(rename(cacheFolder().c_str(), kept.c_str()), 0);
        setenv("XDG_CACHE_HOME", "/nonexistent/for/this/run", 1);
        RunResult answer = runLookingUp(family, style);
        setenv("XDG_CACHE_HOME", cacheFolder().c_str(), 1);
        EXPECT_EQ(rename(kept.c_str(), cacheFolder().c_str()), 0);
        return answer;
    }
};

TEST_F(KeptAnswers, ALaterProcessGetsTheSameFacesWithoutFontconfig) {
    for (int style : {FontStyleRegular, FontStyleBold}) {
        RunResult first = runLookingUp(u"dejavu sans", style);
        ASSERT_EQ(first.named.familyStatus, Ok);
        EXPECT_FALSE(first.named.pixels.empty());
        RunResult later = runLookingUp(u"dejavu sans", style);
        EXPECT_EQ(later.fontconfigLoads, 0) << "style " << style;
        EXPECT_TRUE(later.named == first.named) << "style " << style;
        EXPECT_TRUE(later.generic == first.generic) << "style " << style;
        EXPECT_TRUE(later.named == fontconfigAnswer(u"dejavu sans", style).named) << "style " << style;
    }
    EXPECT_EQ(runLookingUp(u"DEJAVU SANS").fontconfigLoads, 0) << "names compare without regard to case";
}

TEST_F(KeptAnswers, FirstProcessLoadsFontconfigOnceAndKeepsItsAnswers) {
    RunResult first = runLookingUp(u"DejaVu Sans");
    EXPECT_EQ(first.fontconfigLoads, 1);
    struct stat info;
    ASSERT_EQ(stat(cacheFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's alone";
}

TEST_F(KeptAnswers, ALabelWithoutTextNeverLoadsFontconfig) {
    using namespace Gdiplus::DllExports;
    {
        PlatformRun run;
        GpBitmap* bitmap = nullptr;
        GpGraphics* graphics = nullptr;
        GpSolidFill* black = nullptr;
        ASSERT_EQ(GdipCreateBitmapFromScan0(120, 40, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
        ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Ok);
        ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black), Ok);
        EXPECT_EQ(GdipFillRectangleI(graphics, black, 10, 5, 4, 30), Ok);
        GdipDeleteBrush(black);
        GdipDeleteGraphics(graphics);
        UINT count = 0, size = 0;
        ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
        std::vector<unsigned char> room(size);
        auto* encoders = reinterpret_cast<ImageCodecInfo*>(room.data());
        ASSERT_EQ(GdipGetImageEncoders(count, size, encoders), Ok);
        const std::u16string file = std::u16string(root.begin(), root.end()) + u"/label.png";
        EXPECT_EQ(GdipSaveImageToFile(bitmap, file.c_str(), &encoders[0].Clsid, nullptr), Ok);
        GdipDisposeImage(bitmap);
    }
    EXPECT_EQ(fontconfigLoads(), 0);
    EXPECT_NE(access(cacheFile().c_str(), F_OK), 0) << "nor touches the cache";
}

// Faces handed over in memory: their families are the collection's alone,
// found and drawn without fontconfig or the kept answers, and drawn as the
// same file installed is.
TEST_F(KeptAnswers, FacesFromMemoryNeedNoFontconfig) {
    using namespace Gdiplus::DllExports;
    const std::string regular = fileText(sourceFonts().sans);
    const std::string bold = fileText(sourceFonts().sansBold);
    DrawnText fromMemory, boldFromMemory;
    {
        PlatformRun run;
        GpFontCollection* collection = nullptr;
        ASSERT_EQ(GdipNewPrivateFontCollection(&collection), Ok);
        const std::string noFont(64, 'x');
        EXPECT_EQ(GdipPrivateAddMemoryFont(collection, noFont.data(), static_cast<INT>(noFont.size())), FileNotFound);
        EXPECT_EQ(GdipPrivateAddMemoryFont(collection, regular.data(), 0), InvalidParameter);
        ASSERT_EQ(GdipPrivateAddMemoryFont(collection, regular.data(), static_cast<INT>(regular.size())), Ok);
        ASSERT_EQ(GdipPrivateAddMemoryFont(collection, bold.data(), static_cast<INT>(bold.size())), Ok);
        fromMemory = drawnWith(u"DEJAVU SANS", FontStyleRegular, u"Kept 42", TextRenderingHintAntiAlias, collection);
        boldFromMemory = drawnWith(u"DejaVu Sans", FontStyleBold, u"Kept 42", TextRenderingHintAntiAlias, collection);
        // Installed, but not in the collection.
        EXPECT_EQ(drawnWith(u"DejaVu Serif", FontStyleRegular, u"Kept 42", TextRenderingHintAntiAlias, collection)
                      .familyStatus,
                  FontFamilyNotFound);
        EXPECT_EQ(GdipDeletePrivateFontCollection(&collection), Ok);
        EXPECT_EQ(collection, nullptr);
    }
    EXPECT_EQ(fontconfigLoads(), 0);
    EXPECT_NE(access(cacheFile().c_str(), F_OK), 0) << "nor touches the cache";
    ASSERT_EQ(fromMemory.familyStatus, Ok);
    EXPECT_EQ(fromMemory.familyName, u"DejaVu Sans");
    EXPECT_NE(boldFromMemory.pixels, fromMemory.pixels);
    PlatformRun run;
    EXPECT_TRUE(fromMemory == drawnWith(u"DejaVu Sans")) << "the same pixels as the installed file";
    EXPECT_TRUE(boldFromMemory == drawnWith(u"DejaVu Sans", FontStyleBold));
}

TEST_F(KeptAnswers, ANameTheCacheCannotHoldLeavesTheOthersKept) {
    {
        PlatformRun run;
        EXPECT_EQ(drawnWith(u"DejaVu\tSans").familyStatus, FontFamilyNotFound);
        EXPECT_EQ(drawnWith(u"DejaVu\nSans").familyStatus, FontFamilyNotFound);
        EXPECT_EQ(drawnWith(u"DejaVu Sans").familyStatus, Ok);
        EXPECT_EQ(drawnWith(nullptr).familyStatus, Ok);
    }
    EXPECT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 0);
}

TEST_F(KeptAnswers, AMissingFamilyIsFoundOnceInstalled) {
    RunResult missing = runLookingUp(u"DejaVu Serif");
    EXPECT_EQ(missing.named.familyStatus, FontFamilyNotFound);
    RunResult stillMissing = runLookingUp(u"DejaVu Serif");
    EXPECT_EQ(stillMissing.named.familyStatus, FontFamilyNotFound);
    EXPECT_EQ(stillMissing.fontconfigLoads, 0) << "the missing name is kept too";

    install(sourceFonts().serif, "DejaVuSerif.ttf");
    RunResult installed = runLookingUp(u"DejaVu Serif");
    EXPECT_EQ(installed.fontconfigLoads, 1);
    ASSERT_EQ(installed.named.familyStatus, Ok);
    EXPECT_EQ(installed.named.familyName, u"DejaVu Serif");
    EXPECT_EQ(runLookingUp(u"DejaVu Serif").fontconfigLoads, 0);
}

TEST_F(KeptAnswers, TheGenericFamilyFollowsTheInstalledFonts) {
    install(sourceFonts().serif, "DejaVuSerif.ttf");
    RunResult first = runLookingUp(u"DejaVu Serif");
    ASSERT_EQ(first.generic.familyStatus, Ok);
    EXPECT_EQ(runLookingUp(u"DejaVu Serif").fontconfigLoads, 0);

    uninstall("DejaVuSans.ttf");
    uninstall("DejaVuSans-Bold.ttf");
    RunResult after = runLookingUp(u"DejaVu Serif");
    EXPECT_EQ(after.fontconfigLoads, 1);
    EXPECT_EQ(after.generic.familyName, u"DejaVu Serif") << "the only family left";
    EXPECT_TRUE(after.generic == fontconfigAnswer(u"DejaVu Serif").generic);
}

// Changes to one face file that leave its folder's stamp as it was still
// make the kept family stale.
struct FaceChange {
    const char* name;
    std::function<void(FontSandbox&, const std::string& file)> apply;
};

class StaleFace : public KeptAnswers, public ::testing::WithParamInterface<FaceChange> {
public:
    void touch(const std::string& file) { age(file, nextAge()); }
};

TEST_P(StaleFace, SendsTheLookupBackToFontconfig) {
    RunResult first = runLookingUp(u"DejaVu Sans");
    ASSERT_EQ(first.named.familyStatus, Ok);
    struct stat folder;
    ASSERT_EQ(stat(fontsFolder().c_str(), &folder), 0);

    GetParam().apply(*this, fontsFolder() + "/DejaVuSans.ttf");
    timespec times[2] = {folder.st_mtim, folder.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, fontsFolder().c_str(), times, 0), 0);

    RunResult later = runLookingUp(u"DejaVu Sans");
    EXPECT_EQ(later.fontconfigLoads, 1);
    EXPECT_TRUE(later.named == fontconfigAnswer(u"DejaVu Sans").named);
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleFace,
                         ::testing::Values(FaceChange{"OtherMtime",
                                                      [](FontSandbox& sandbox, const std::string& file) {
                                                          static_cast<StaleFace&>(sandbox).touch(file);
                                                      }},
                                           FaceChange{"OtherSizeSameMtime",
                                                      [](FontSandbox&, const std::string& file) {
                                                          struct stat before;
                                                          ASSERT_EQ(stat(file.c_str(), &before), 0);
                                                          ASSERT_EQ(truncate(file.c_str(), before.st_size + 1024), 0);
                                                          timespec times[2] = {before.st_mtim, before.st_mtim};
                                                          ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
                                                      }},
                                           FaceChange{"Removed",
                                                      [](FontSandbox&, const std::string& file) {
                                                          ASSERT_EQ(unlink(file.c_str()), 0);
                                                      }},
                                           FaceChange{"ReplacedKeepingSizeAndMtime",
                                                      [](FontSandbox&, const std::string& file) {
                                                          struct stat before;
                                                          ASSERT_EQ(stat(file.c_str(), &before), 0);
                                                          std::string bytes = fileText(file);
                                                          ASSERT_EQ(unlink(file.c_str()), 0);
                                                          writeFile(file, bytes);
                                                          timespec times[2] = {before.st_mtim, before.st_mtim};
                                                          ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
                                                      }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A face changed in place is asked of fontconfig once: its fresh answer is
// kept, and the process after it needs fontconfig no more. (A family other
// than the generic one, whose answer is kept anew whenever it is matched.)
TEST_F(KeptAnswers, AFaceChangedInPlaceIsKeptAnew) {
    install(sourceFonts().serif, "DejaVuSerif.ttf");
    ASSERT_EQ(runLookingUp(u"DejaVu Serif").named.familyStatus, Ok);
    // Only the file's own times move: its folder's stamp stays as it was.
    age(fontsFolder() + "/DejaVuSerif.ttf", nextAge());

    EXPECT_EQ(runLookingUp(u"DejaVu Serif").fontconfigLoads, 1);
    RunResult after = runLookingUp(u"DejaVu Serif");
    EXPECT_EQ(after.fontconfigLoads, 0);
    EXPECT_TRUE(after.named == fontconfigAnswer(u"DejaVu Serif").named);
}

// The user's configuration, absent when the answers were kept, appearing
// with its folders.
TEST_F(KeptAnswers, AUserConfigurationThatAppearsIsNoticed) {
    ASSERT_EQ(runLookingUp(u"DejaVu Sans").named.familyStatus, Ok);
    ASSERT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 0);
    const std::string config = root + "/home/.config";
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((config + "/fontconfig").c_str(), 0700), 0);
    writeFile(config + "/fontconfig/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
    EXPECT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 1);
}

// A configuration file that does not load, broken or missing, leaves
// fontconfig answering from its fallback configuration, which does not list
// the file: mending or adding the file must still be noticed.
struct UnloadedConfiguration {
    const char* name;
    bool missing;  // else broken
};

class ConfigurationNotLoaded : public KeptAnswers, public ::testing::WithParamInterface<UnloadedConfiguration> {};

TEST_P(ConfigurationNotLoaded, ItsMendingIsNoticed) {
    const std::string file = root + "/config/fonts.conf";
    const std::string valid = fileText(file);
    if (GetParam().missing) {
        ASSERT_EQ(unlink(file.c_str()), 0);
    } else {
        writeFile(file, "<?xml version=\"1.0\"?>\n<fontconfig><unclosed\n");
        age(file, nextAge());
    }
    ASSERT_EQ(runLookingUp(u"DejaVu Sans").named.familyStatus, Ok);
    ASSERT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 0) << "the fallback configuration's answers were kept";
    writeFile(file, valid);
    age(file, nextAge());
    EXPECT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigurationNotLoaded,
                         ::testing::Values(UnloadedConfiguration{"Broken", false},
                                           UnloadedConfiguration{"Missing", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Configuration files that are symbolic links, as conf.d's entries are, in
// a configuration of the sandbox's own: a link climbing out of its folder,
// one naming an absolute path, and one through a linked folder, the links'
// folder included by its own path or through a link to it. Whatever a link
// leads to, an edit there, another target or another folder on the way is
// noticed.
struct LinkedConfigurationChange {
    const char* name;
    std::function<void(const std::string& root)> apply;
    bool includedThroughALink = false;
};

class LinkedConfiguration : public KeptAnswers, public ::testing::WithParamInterface<LinkedConfigurationChange> {
protected:
    void SetUp() override {
        KeptAnswers::SetUp();
        if (IsSkipped()) return;
        const std::string empty = "<?xml version=\"1.0\"?>\n<fontconfig/>\n";
        for (const char* folder : {"/avail", "/avail2", "/config/conf.d"}) {
            ASSERT_EQ(mkdir((root + folder).c_str(), 0700), 0) << folder;
        }
        for (const char* file : {"/avail/10-a.conf", "/avail/20-b.conf", "/avail/30-c.conf", "/avail2/30-c.conf"}) {
            writeFile(root + file, empty);
            age(root + file, nextAge());
        }
        ASSERT_EQ(symlink((root + "/avail").c_str(), (root + "/availlink").c_str()), 0);
        ASSERT_EQ(symlink("../../avail/10-a.conf", (root + "/config/conf.d/10-climbing.conf").c_str()), 0);
        ASSERT_EQ(symlink((root + "/avail/20-b.conf").c_str(), (root + "/config/conf.d/20-absolute.conf").c_str()), 0);
        ASSERT_EQ(symlink("../../availlink/30-c.conf", (root + "/config/conf.d/30-through.conf").c_str()), 0);
        ASSERT_EQ(symlink((root + "/config/conf.d").c_str(), (root + "/conf.d-link").c_str()), 0);
        const std::string included = root + (GetParam().includedThroughALink ? "/conf.d-link" : "/config/conf.d");
        std::string config = fileText(root + "/config/fonts.conf");
        config.insert(config.rfind("</fontconfig>"), "  <include>" + included + "</include>\n");
        writeFile(root + "/config/fonts.conf", config);
        // The sandbox's own folder holds the linked folder, a configuration file.
        for (const char* path : {"/config/fonts.conf", "/config/conf.d", "/config", "/avail", "/avail2", ""}) {
            age(root + path, nextAge());
        }
    }
};

TEST_P(LinkedConfiguration, ChangeIsNoticed) {
    ASSERT_EQ(runLookingUp(u"DejaVu Sans").named.familyStatus, Ok);
    ASSERT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 0) << "the answers were kept";
    GetParam().apply(root);
    EXPECT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 1);
}

// The same file (its inode stays) with other contents.
void editInPlace(const std::string& file) { writeFile(file, "<?xml version=\"1.0\"?>\n<fontconfig>\n</fontconfig>\n"); }

INSTANTIATE_TEST_SUITE_P(
    Changes, LinkedConfiguration,
    ::testing::Values(
        LinkedConfigurationChange{"ClimbingLinksTargetEdited",
                                  [](const std::string& root) { editInPlace(root + "/avail/10-a.conf"); }},
        LinkedConfigurationChange{"AbsoluteLinksTargetEdited",
                                  [](const std::string& root) { editInPlace(root + "/avail/20-b.conf"); }},
        LinkedConfigurationChange{"LinkedFoldersTargetEdited",
                                  [](const std::string& root) { editInPlace(root + "/avail/30-c.conf"); }},
        LinkedConfigurationChange{"ClimbingLinksTargetEditedIncludedThroughALink",
                                  [](const std::string& root) { editInPlace(root + "/avail/10-a.conf"); }, true},
        LinkedConfigurationChange{"LinkRetargeted",
                                  [](const std::string& root) {
                                      const std::string link = root + "/config/conf.d/10-climbing.conf";
                                      ASSERT_EQ(unlink(link.c_str()), 0);
                                      ASSERT_EQ(symlink("../../avail/20-b.conf", link.c_str()), 0);
                                  }},
        LinkedConfigurationChange{"FolderOnTheWayRetargeted",
                                  [](const std::string& root) {
                                      const std::string link = root + "/availlink";
                                      ASSERT_EQ(unlink(link.c_str()), 0);
                                      ASSERT_EQ(symlink((root + "/avail2").c_str(), link.c_str()), 0);
                                  }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The cache file as something other than this program wrote it.
struct CorruptCache {
    const char* name;
    std::function<std::string(const std::string& valid)> contents;
};

class CorruptCacheFile : public KeptAnswers, public ::testing::WithParamInterface<CorruptCache> {};

TEST_P(CorruptCacheFile, IsIgnoredAndWrittenAnew) {
    RunResult first = runLookingUp(u"DejaVu Sans");
    ASSERT_EQ(first.named.familyStatus, Ok);
    const std::string valid = fileText(cacheFile());
    ASSERT_FALSE(valid.empty());
    writeFile(cacheFile(), GetParam().contents(valid));

    RunResult corrupt = runLookingUp(u"DejaVu Sans");
    EXPECT_EQ(corrupt.fontconfigLoads, 1);
    EXPECT_TRUE(corrupt.named == first.named);
    EXPECT_TRUE(corrupt.generic == first.generic);
    EXPECT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 0) << "the file was written anew";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptCacheFile,
    ::testing::Values(
        CorruptCache{"Empty", [](const std::string&) { return std::string(); }},
        CorruptCache{"Garbage", [](const std::string&) { return std::string("\x01\xff\0garbage\n\n\t\t", 14); }},
        CorruptCache{"WithoutItsEnd", [](const std::string& valid) { return valid.substr(0, valid.size() - 4); }},
        CorruptCache{"CutInALine", [](const std::string& valid) { return valid.substr(0, valid.size() / 2); }},
        CorruptCache{"OtherVersion", [](const std::string& valid) { return replaced(valid, "cache 2", "cache 9"); }},
        // The first version kept no stamps of fontconfig's own caches.
        CorruptCache{"FirstVersion",
                     [](const std::string& valid) {
                         std::string text = replaced(valid, "cache 2", "cache 1");
                         for (std::size_t at; (at = text.find("\ncache\t")) != std::string::npos;) {
                             text.erase(at + 1, text.find('\n', at + 1) - at);
                         }
                         return text;
                     }},
        CorruptCache{"OtherCacheFolderStamp",
                     [](const std::string& valid) { return replaced(valid, "\ncache\t1\t", "\ncache\t1\t1"); }},
        CorruptCache{"BadNumber", [](const std::string& valid) { return replaced(valid, "face\t0\t", "face\tx\t"); }},
        CorruptCache{"MoreFacesThanLines",
                     [](const std::string& valid) { return replaced(valid, "family\t", "family\t99999"); }},
        CorruptCache{"ANulInAName",
                     [](const std::string& valid) { return replaced(valid, "DejaVu", std::string("Deja\0u", 6)); }},
        CorruptCache{"FaceLineShort", [](const std::string& valid) { return replaced(valid, "\t0\t", "\t"); }},
        CorruptCache{"TooLarge", [](const std::string& valid) { return valid + std::string(2 << 20, '#'); }},
        // Well-formed, but written under another configuration.
        CorruptCache{
            "OtherEnvironment",
            [](const std::string& valid) { return replaced(valid, "FONTCONFIG_FILE\t1\t", "FONTCONFIG_FILE\t1\tx"); }},
        CorruptCache{"OtherFolderStamp",
                     [](const std::string& valid) { return replaced(valid, "path\t1\t", "path\t1\t1"); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(KeptAnswers, ACacheFileThatIsALinkIsNeitherReadNorWrittenThrough) {
    runLookingUp(u"DejaVu Sans");
    const std::string victim = root + "/victim";
    ASSERT_EQ(rename(cacheFile().c_str(), victim.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), cacheFile().c_str()), 0);
    const std::string before = fileText(victim);

    RunResult run = runLookingUp(u"DejaVu Sans");
    EXPECT_EQ(run.fontconfigLoads, 1) << "a link is not read";
    EXPECT_EQ(run.named.familyStatus, Ok);
    EXPECT_EQ(fileText(victim), before) << "nor written through";
    struct stat info;
    ASSERT_EQ(lstat(cacheFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself was replaced";
}

// A FIFO in the file's place would block an open for ever: it is skipped
// unread (the alarm ends a test that hangs) and replaced by the writer.
TEST_F(KeptAnswers, ACacheFileThatIsAFifoIsSkippedWithoutBlocking) {
    ASSERT_EQ(mkdir((cacheFolder() + "/kvra2").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(cacheFile().c_str(), 0600), 0);
    alarm(30);
    RunResult run = runLookingUp(u"DejaVu Sans");
    alarm(0);
    EXPECT_EQ(run.fontconfigLoads, 1);
    EXPECT_EQ(run.named.familyStatus, Ok);
    struct stat info;
    ASSERT_EQ(lstat(cacheFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the FIFO itself was replaced";
    EXPECT_EQ(runLookingUp(u"DejaVu Sans").fontconfigLoads, 0);
}

// A writer ended by a signal leaves its temporary: the next writer removes
// one that has been left a while, and a live writer's (just made) stays.
TEST_F(KeptAnswers, AStaleTemporaryIsRemovedByTheNextWriter) {
    ASSERT_EQ(mkdir((cacheFolder() + "/kvra2").c_str(), 0700), 0);
    const std::string stale = cacheFile() + ".Ab12Cd";
    const std::string live = cacheFile() + ".Ef34Gh";
    writeFile(stale, "kvra2-font-cache 2\n");
    age(stale, 600);
    writeFile(live, "kvra2-font-cache 2\n");
    runLookingUp(u"DejaVu Sans");
    EXPECT_FALSE(fileExists(stale));
    EXPECT_TRUE(fileExists(live));
    EXPECT_TRUE(fileExists(cacheFile()));
}

TEST_F(KeptAnswers, ACacheFolderThatIsALinkIsNotWrittenInto) {
    const std::string elsewhere = root + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), (cacheFolder() + "/kvra2").c_str()), 0);
    for (int run = 0; run < 2; ++run) {
        RunResult result = runLookingUp(u"DejaVu Sans");
        EXPECT_EQ(result.named.familyStatus, Ok);
        EXPECT_EQ(result.fontconfigLoads, 1) << "nothing kept";
    }
    EXPECT_EQ(fileText(elsewhere + "/fonts.cache"), "");
}

// Wherever no cache folder can be had, lookups work as without a cache.
struct NoCacheFolder {
    const char* name;
    const char* xdgCacheHome;  // null: unset
    const char* home;          // null: unset; "=FILE" a regular file in the sandbox
};

class WithoutCacheFolder : public KeptAnswers, public ::testing::WithParamInterface<NoCacheFolder> {};

TEST_P(WithoutCacheFolder, LookupsStillWork) {
    const std::string file = root + "/a-file";
    writeFile(file, "not a folder");
    auto value = [&](const char* given) {
        std::string text = given;
        return text.compare(0, 5, "=FILE") == 0 ? file + text.substr(5) : text;
    };
    if (GetParam().xdgCacheHome != nullptr) {
        setenv("XDG_CACHE_HOME", value(GetParam().xdgCacheHome).c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
    if (GetParam().home != nullptr) {
        setenv("HOME", value(GetParam().home).c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    RunResult reference = runLookingUp(u"DejaVu Sans");
    for (int run = 0; run < 2; ++run) {
        RunResult result = runLookingUp(u"DejaVu Sans");
        ASSERT_EQ(result.named.familyStatus, Ok);
        EXPECT_TRUE(result.named == reference.named);
        EXPECT_EQ(result.fontconfigLoads, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, WithoutCacheFolder,
                         ::testing::Values(NoCacheFolder{"CacheHomeIsAFile", "=FILE", nullptr},
                                           NoCacheFolder{"CacheHomeBelowAFile", "=FILE/sub", nullptr},
                                           NoCacheFolder{"NeitherVariable", nullptr, nullptr},
                                           NoCacheFolder{"RelativeCacheHomeNoHome", "relative/cache", nullptr},
                                           NoCacheFolder{"HomeIsAFile", nullptr, "=FILE"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
