// `cmake --install` into a temporary prefix, then hosts built against the
// installed tree alone, a C++ one and a C99 one: through find_package(kvra2)
// and through pkg-config.
#include "declared_functions.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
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

// The C host (installed_host/host.c): an SSCC label, made without a word
// (a GS1 request's defaults pass GS1's size rules), in every format, and
// to no descriptor; then a GTIN with a wrong check digit and a 13th month,
// each a GS1 error at its element.
const std::string kCHostOutput =
    "png: written\n"
    "svg: written\n"
    "pbm: written\n"
    "zpl: written\n"
    "pdf: written\n"
    "eps: written\n"
    "ps: written\n"
    "fd -1: argument error\n"
    "flawed: the GS1 data breaks GS1's rules\n"
    "finding kind 2 severity 2 ai '01' position 0 message yes\n"
    "finding kind 2 severity 2 ai '17' position 18 message yes\n";

// How a C host is compiled: C99, every warning an error, the library's
// flags ahead of the host's own include folder (whose status.h a folder of
// the library's headers on the path would shadow), and linked with them.
const std::string kCFlags = "-std=c99 -Wall -Werror -pedantic";
const std::string kCHostCompile =
    "cc $3 $4 $(pkg-config --cflags kvra2) -I\"$5\" \"$1\" -o \"$2\" $(pkg-config --libs kvra2)";
const std::string kCHostIncludeDir = std::string(KVRA2_INSTALLED_HOST_DIR) + "/include";

TEST_F(Installed, TreeHoldsLibrariesHeadersToolAndPackageFiles) {
    for (const std::string& file : {std::string("/include/kvra2/legacy/kvra2.h"), std::string("/include/kvra2/api.h"),
                                    std::string("/include/kvra2/legacy/gdiplus.h"), std::string("/bin/kvra2")}) {
        EXPECT_TRUE(fileExists(prefix + file)) << file;
    }
    for (const char* file :
         {"/libkvra2.so", "/libgdiplus-standin.so", "/cmake/kvra2/kvra2Config.cmake",
          "/cmake/kvra2/kvra2ConfigVersion.cmake", "/pkgconfig/kvra2.pc", "/pkgconfig/kvra2-legacy.pc"}) {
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
// project's own folder goes there, every header inside it. The C
// interface's headers sit in it, named kvra2/...; the legacy exports' and
// the platform's, generic names among them, in legacy/ below it, which
// only hosts of the legacy exports put on their include path.
TEST_F(Installed, HeadersStayInTheProjectsOwnFolder) {
    EXPECT_EQ(namesIn(prefix + "/include"), std::vector<std::string>{"kvra2"});
    std::vector<std::string> expected = namesIn(KVRA2_PUBLIC_HEADER_DIR);
    expected.push_back("legacy");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(prefix + "/include/kvra2"), expected);
    std::vector<std::string> legacy = namesIn(prefix + "/include/kvra2/legacy");
    for (const char* header :
         {"kvra2.h", "gdiplus.h", "gdiplus_flat.h", "gdiplus_types.h", "windows_types.h", "text_conversion.h"}) {
        EXPECT_NE(std::find(legacy.begin(), legacy.end(), header), legacy.end()) << header;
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
    "GdipDeletePrivateFontCollection",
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
    "GdipNewPrivateFontCollection",
    "GdipPrivateAddMemoryFont",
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

// A C host links the names the headers declare: each is exported as it is
// written, unmangled, and every unmangled name is one of them (the 21
// legacy exports are C++ and mangled).
TEST_F(Installed, LibraryExportsTheCFunctionsUnmangled) {
    const std::set<std::string> declared = declaredCFunctions(prefix + "/include/kvra2");
    EXPECT_GT(declared.size(), 30u);
    std::set<std::string> unmangled;
    for (const std::string& name : definedDynamicSymbols(libDir() + "/libkvra2.so")) {
        if (name.rfind("_Z", 0) != 0) unmangled.insert(name);
    }
    EXPECT_EQ(unmangled, declared);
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

// The libraries a binary names to the loader (NEEDED), sorted.
std::vector<std::string> neededLibraries(const std::string& binary) {
    ToolRun readelf = runProgram({"readelf", "-d", binary});
    EXPECT_EQ(readelf.exitCode, 0) << readelf.err;
    std::vector<std::string> names;
    for (const std::string& line : linesOf(readelf.out)) {
        const std::size_t open = line.find("(NEEDED)") == std::string::npos ? std::string::npos : line.find('[');
        const std::size_t close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            names.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool needsPlatformLibrary(const std::string& binary) {
    const std::vector<std::string> needed = neededLibraries(binary);
    return std::any_of(needed.begin(), needed.end(),
                       [](const std::string& name) { return name.rfind("libgdiplus-standin", 0) == 0; });
}

// An empty or relative run path entry is the current folder, or a folder in
// it: any library a run loads would be looked for where the user happens to
// be. Only the binary's own folder ($ORIGIN) or absolute folders may appear,
// in the build tree and installed alike.
TEST_F(Installed, RunPathsNeverNameTheCurrentFolder) {
    const std::string built = KVRA2_BINARY_DIR;
    const std::vector<std::string> binaries = {KVRA2_TOOL_PATH,
                                               built + "/tools/kvra2-pdf.so",
                                               built + "/tools/kvra2-readers.so",
                                               built + "/src/libkvra2.so",
                                               prefix + "/bin/kvra2",
                                               libDir() + "/kvra2/kvra2-pdf.so",
                                               libDir() + "/kvra2/kvra2-readers.so",
                                               libDir() + "/libkvra2.so"};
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

// kvra2::legacy brings the platform along; kvra2::kvra2 does not.
TEST_F(Installed, CMakeHostsLinkTheInterfaceTheyUse) {
    std::string build = pathOf("cmake-host");
    ToolRun configure = runProgram({"cmake", "-S", KVRA2_INSTALLED_HOST_DIR, "-B", build, "-G", "Ninja",
                                    "-DCMAKE_PREFIX_PATH=" + prefix, "-DCMAKE_BUILD_TYPE=Release",
                                    std::string("-DCMAKE_CXX_FLAGS=") + KVRA2_HOST_FLAGS,
                                    std::string("-DCMAKE_C_FLAGS=") + KVRA2_HOST_FLAGS});
    ASSERT_EQ(configure.exitCode, 0) << configure.out << configure.err;
    ToolRun compile = runProgram({"cmake", "--build", build});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
    ToolRun host = runProgram({build + "/host"});
    ASSERT_EQ(host.exitCode, 0) << host.err;
    EXPECT_EQ(host.out, kHostOutput);
    EXPECT_FALSE(needsPlatformLibrary(build + "/c_host"));
    ToolRun cHost = runProgram({build + "/c_host"});
    EXPECT_EQ(cHost.exitCode, 0) << cHost.err;
    EXPECT_EQ(cHost.out, kCHostOutput);
}

// A host of the legacy exports gets the platform's headers and library
// from kvra2-legacy, which brings kvra2 along.
TEST_F(Installed, PkgConfigHostBuildsWithItsFlags) {
    std::string host = pathOf("pc-host");
    ToolRun compile =
        runProgram({"sh", "-c", "c++ -std=c++17 $3 \"$1\" -o \"$2\" $(pkg-config --cflags --libs kvra2-legacy)", "sh",
                    std::string(KVRA2_INSTALLED_HOST_DIR) + "/host.cpp", host, KVRA2_HOST_FLAGS},
                   "", {"PKG_CONFIG_PATH=" + libDir() + "/pkgconfig"});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
    ToolRun run = runProgram({host}, "", {"LD_LIBRARY_PATH=" + libDir()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kHostOutput);
}

TEST_F(Installed, PkgConfigCHostBuildsWithItsFlags) {
    std::string host = pathOf("pc-c-host");
    ToolRun compile = runProgram({"sh", "-c", kCHostCompile, "sh", std::string(KVRA2_INSTALLED_HOST_DIR) + "/host.c",
                                  host, kCFlags, KVRA2_HOST_FLAGS, kCHostIncludeDir},
                                 "", {"PKG_CONFIG_PATH=" + libDir() + "/pkgconfig"});
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
    EXPECT_FALSE(needsPlatformLibrary(host));
    ToolRun run = runProgram({host}, "", {"LD_LIBRARY_PATH=" + libDir()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kCHostOutput);
}

// A path with its "." and ".." resolved, or "" when it does not exist.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// Installed under a standard prefix (DESTDIR puts /usr/local in a scratch
// root), the pkg-config file names that prefix's folders and nothing else:
// no run path and no build tree, so a host links and the loader finds the
// library where it finds every other one, once ldconfig has run.
class InstalledUnderStandardPrefix : public ScratchFolderTest {};

// A package's pkg-config flags, its folders resolved.
struct PkgConfigFlags {
    std::vector<std::string> includeDirs;
    std::vector<std::string> libraryDirs;
    std::vector<std::string> others;
};

PkgConfigFlags pkgConfigFlags(const std::string& package, const std::vector<std::string>& environment) {
    ToolRun cflags = runProgram({"pkg-config", "--cflags", package}, "", environment);
    EXPECT_EQ(cflags.exitCode, 0) << cflags.err;
    ToolRun libs = runProgram({"pkg-config", "--libs", package}, "", environment);
    EXPECT_EQ(libs.exitCode, 0) << libs.err;
    PkgConfigFlags found;
    std::istringstream flags(cflags.out + " " + libs.out);
    for (std::string flag; flags >> flag;) {
        if (flag.rfind("-I", 0) == 0) {
            found.includeDirs.push_back(resolved(flag.substr(2)));
        } else if (flag.rfind("-L", 0) == 0) {
            found.libraryDirs.push_back(resolved(flag.substr(2)));
        } else {
            found.others.push_back(flag);
        }
    }
    return found;
}

TEST_F(InstalledUnderStandardPrefix, PkgConfigFlagsNameThePrefixAlone) {
    const std::string root = pathOf("root");
    ToolRun install =
        runProgram({"cmake", "--install", KVRA2_BINARY_DIR, "--prefix", "/usr/local"}, "", {"DESTDIR=" + root});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const std::string prefix = resolved(root) + "/usr/local";
    const std::string libDir = prefix + "/" + KVRA2_INSTALL_LIBDIR;
    const std::vector<std::string> environment = {"PKG_CONFIG_PATH=" + libDir + "/pkgconfig",
                                                  "PKG_CONFIG_LIBDIR=/nonexistent"};

    const PkgConfigFlags interface = pkgConfigFlags("kvra2", environment);
    EXPECT_EQ(interface.includeDirs, std::vector<std::string>{prefix + "/include"});
    EXPECT_EQ(interface.libraryDirs, std::vector<std::string>{libDir});
    EXPECT_EQ(interface.others, std::vector<std::string>{"-lkvra2"});
    const PkgConfigFlags legacy = pkgConfigFlags("kvra2-legacy", environment);
    EXPECT_EQ(legacy.includeDirs, (std::vector<std::string>{prefix + "/include/kvra2/legacy", prefix + "/include"}));
    EXPECT_EQ(legacy.libraryDirs, std::vector<std::string>{libDir});
    EXPECT_EQ(legacy.others, (std::vector<std::string>{"-lgdiplus-standin", "-lkvra2"}));
    ToolRun variable = runProgram({"pkg-config", "--variable=libdir", "kvra2"}, "", environment);
    EXPECT_EQ(resolved(variable.out.substr(0, variable.out.find('\n'))), libDir);

    // The loader looks libraries up by soname: each has its link.
    for (const char* link : {"/libkvra2.so.1", "/libgdiplus-standin.so.1"}) {
        EXPECT_TRUE(fileExists(libDir + link)) << link;
    }
    ToolRun readelf = runProgram({"readelf", "-d", libDir + "/libkvra2.so"});
    EXPECT_NE(readelf.out.find("(SONAME)             Library soname: [libkvra2.so.1]"), std::string::npos)
        << readelf.out;

    // The C host, built with those flags alone, runs with the prefix's
    // library folder as the loader's standard path.
    const std::string host = pathOf("c-host");
    ToolRun compile = runProgram({"sh", "-c", kCHostCompile, "sh", std::string(KVRA2_INSTALLED_HOST_DIR) + "/host.c",
                                  host, kCFlags, KVRA2_HOST_FLAGS, kCHostIncludeDir},
                                 "", environment);
    ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
    EXPECT_TRUE(runPathEntries(host).empty());
    ToolRun run = runProgram({host}, "", {"LD_LIBRARY_PATH=" + libDir});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kCHostOutput);
}

}  // namespace
