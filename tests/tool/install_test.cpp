// `cmake --install` into a temporary prefix, then hosts built against the
// installed tree alone: through find_package(kvra2) and through pkg-config.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <sstream>

namespace {

class Installed : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        prefix = pathOf("prefix");
        ToolRun install = runProgram({"cmake", "--install", KVRA2_BINARY_DIR, "--prefix", prefix});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }
    std::string libDir() const { return prefix + "/" + KVRA2_INSTALL_LIBDIR; }

    std::string prefix;
};

// "Installed": start, nine characters and check character of 11 modules
// each, 13 for the stop; (134 x 0.5 + 2 x 5) mm at 300 dpi.
const std::string kHostOutput = "134 modules, 909 x 463 pixels at 300 dpi\n";

TEST_F(Installed, TreeHoldsLibrariesHeadersToolAndPackageFiles) {
    for (const std::string& file :
         {std::string("/include/kvra2/kvra2.h"), std::string("/include/kvra2/gdiplus.h"), std::string("/bin/kvra2")}) {
        EXPECT_TRUE(fileExists(prefix + file)) << file;
    }
    for (const char* file : {"/libkvra2.so", "/libgdiplus-standin.so", "/cmake/kvra2/kvra2Config.cmake",
                             "/cmake/kvra2/kvra2ConfigVersion.cmake", "/pkgconfig/kvra2.pc"}) {
        EXPECT_TRUE(fileExists(libDir() + file)) << file;
    }
}

// The names in a folder, without "." and "..", sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The prefix's include folder is shared with every other package: only the
// project's own folder goes there, and every header, the platform's generic
// names included, inside it.
TEST_F(Installed, HeadersStayInTheProjectsOwnFolder) {
    EXPECT_EQ(namesIn(prefix + "/include"), std::vector<std::string>{"kvra2"});
    std::vector<std::string> headers = namesIn(prefix + "/include/kvra2");
    for (const char* header :
         {"kvra2.h", "gdiplus.h", "gdiplus_flat.h", "gdiplus_types.h", "windows_types.h", "text_conversion.h"}) {
        EXPECT_NE(std::find(headers.begin(), headers.end(), header), headers.end()) << header;
    }
}

// What the platform library exports on purpose: GDI+'s flat API as
// gdiplus_flat.h declares it, the start-up pair, and MultiByteToWideChar,
// the Windows text conversion the barcode library calls. Anything more (a
// helper, a template instance of the standard library) or less fails.
const std::vector<std::string> kPlatformExports = {
    "GdipAlloc",
    "GdipBitmapGetPixel",
    "GdipBitmapLockBits",
    "GdipBitmapSetPixel",
    "GdipBitmapSetResolution",
    "GdipBitmapUnlockBits",
    "GdipCloneImage",
    "GdipCreateBitmapFromScan0",
    "GdipCreateFont",
    "GdipCreateFontFamilyFromName",
    "GdipCreateSolidFill",
    "GdipDeleteBrush",
    "GdipDeleteFont",
    "GdipDeleteFontFamily",
    "GdipDeleteGraphics",
    "GdipDisposeImage",
    "GdipDrawString",
    "GdipFillRectangle",
    "GdipFillRectangleI",
    "GdipFree",
    "GdipGetFamilyName",
    "GdipGetFontSize",
    "GdipGetFontStyle",
    "GdipGetFontUnit",
    "GdipGetGenericFontFamilySansSerif",
    "GdipGetImageEncoders",
    "GdipGetImageEncodersSize",
    "GdipGetImageGraphicsContext",
    "GdipGetImageHeight",
    "GdipGetImageHorizontalResolution",
    "GdipGetImagePixelFormat",
    "GdipGetImageVerticalResolution",
    "GdipGetImageWidth",
    "GdipGetPageUnit",
    "GdipGetSmoothingMode",
    "GdipGetSolidFillColor",
    "GdipGetTextRenderingHint",
    "GdipMeasureString",
    "GdipSaveImageToFile",
    "GdipSetPageUnit",
    "GdipSetSmoothingMode",
    "GdipSetTextRenderingHint",
    "GdiplusShutdown",
    "GdiplusStartup",
    "MultiByteToWideChar",
};

// The dynamic symbols a library defines, by name, sorted.
std::vector<std::string> definedDynamicSymbols(const std::string& library) {
    ToolRun nm = runProgram({"nm", "-D", "--defined-only", "--format=posix", library});
    EXPECT_EQ(nm.exitCode, 0) << nm.err;
    std::vector<std::string> names;
    for (const std::string& line : linesOf(nm.out)) {
        std::istringstream fields(line);
        std::string name;
        if (fields >> name) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Installed, PlatformLibraryExportsExactlyItsApi) {
    EXPECT_EQ(definedDynamicSymbols(libDir() + "/libgdiplus-standin.so"), kPlatformExports);
}

// The entries of a binary's run paths (RPATH and RUNPATH), as readelf shows them.
std::vector<std::string> runPathEntries(const std::string& binary) {
    ToolRun readelf = runProgram({"readelf", "-d", binary});
    EXPECT_EQ(readelf.exitCode, 0) << readelf.err;
    std::vector<std::string> entries;
    for (const std::string& line : linesOf(readelf.out)) {
        if (line.find("(RPATH)") == std::string::npos && line.find("(RUNPATH)") == std::string::npos) continue;
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::string paths = line.substr(open + 1, close - open - 1);
        std::size_t start = 0;
        for (;;) {
            const std::size_t colon = paths.find(':', start);
            entries.push_back(paths.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    return entries;
}

// An empty or relative run path entry is the current folder, or a folder in
// it: any library a run loads would be looked for where the user happens to
// be. Only the binary's own folder ($ORIGIN) or absolute folders may appear,
// in the build tree and installed alike.
TEST_F(Installed, RunPathsNeverNameTheCurrentFolder) {
    const std::string built = KVRA2_BINARY_DIR;
    const std::vector<std::string> binaries = {
        KVRA2_TOOL_PATH,       built + "/tools/kvra2-pdf.so",    built + "/src/libkvra2.so",
        prefix + "/bin/kvra2", libDir() + "/kvra2/kvra2-pdf.so", libDir() + "/libkvra2.so"};
    for (const std::string& binary : binaries) {
        for (const std::string& entry : runPathEntries(binary)) {
            EXPECT_TRUE(entry.rfind("$ORIGIN", 0) == 0 || entry.rfind('/', 0) == 0)
                << binary << " has the run path entry '" << entry << "'";
        }
    }
    // The tool links none of the project's libraries (a sanitizer build may
    // name its compiler's runtime folder).
    for (const std::string& entry : runPathEntries(KVRA2_TOOL_PATH)) {
        EXPECT_TRUE(entry.rfind("$ORIGIN", 0) != 0 && entry.rfind(built, 0) != 0) << entry;
    }
}

TEST_F(Installed, ToolRunsFromTheInstalledTree) {
    ToolRun run = runProgram({prefix + "/bin/kvra2", "--pattern", "Installed"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, runTool({"--pattern", "Installed"}).out);
}

TEST_F(Installed, CMakeHostLinksKvra2AndGetsThePlatformAlong) {
    std::string build = pathOf("cmake-host");
    ToolRun configure = runProgram({"cmake", "-S", KVRA2_INSTALLED_HOST_DIR, "-B", build, "-G", "Ninja",
                                    "-DCMAKE_PREFIX_PATH=" + prefix, "-DCMAKE_BUILD_TYPE=Release",
                                    std::string("-DCMAKE_CXX_FLAGS=") + KVRA2_HOST_FLAGS});
    ASSERT_EQ(configure.exitCode, 0) << configure.out << configure.err;
    ToolRun compile = runProgram({"cmake", "--build", build});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
    ToolRun host = runProgram({build + "/host"});
    ASSERT_EQ(host.exitCode, 0) << host.err;
    EXPECT_EQ(host.out, kHostOutput);
}

TEST_F(Installed, PkgConfigHostBuildsWithItsFlags) {
    std::string host = pathOf("pc-host");
    ToolRun compile = runProgram({"sh", "-c", "c++ -std=c++17 $3 \"$1\" -o \"$2\" $(pkg-config --cflags --libs kvra2)",
                                  "sh", std::string(KVRA2_INSTALLED_HOST_DIR) + "/host.cpp", host, KVRA2_HOST_FLAGS},
                                 "", {"PKG_CONFIG_PATH=" + libDir() + "/pkgconfig"});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
    ToolRun run = runProgram({host}, "", {"LD_LIBRARY_PATH=" + libDir()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kHostOutput);
}

}  // namespace
