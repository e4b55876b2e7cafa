// A label in the built-in face, as a first run with an empty cache folder
// meets it, touches no font file: strace lists every file the tool opens or
// looks at, and none is fontconfig's configuration, its cache, a font or the
// tool's kept font answers. A named family reads the configuration and
// looks for the kept answers, which shows the trace would catch either.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class DefaultFaceFiles : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        if (runProgram({"strace", "-o", "/dev/null", "true"}).exitCode != 0) {
            GTEST_SKIP() << "strace cannot trace a process here";
        }
        // The machine's fonts, through a configuration file of the test's own.
        std::ofstream(pathOf("fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig>"
                                               "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                               "</fontconfig>\n";
    }

    // The file calls of a run of the tool with args, and its exit status.
    std::vector<std::string> fileCalls(const std::vector<std::string>& args, int& exitCode) const {
        std::vector<std::string> argv = {"strace",        "-f",           "-e", "trace=%file,%stat", "-o",
                                         pathOf("trace"), KVRA2_TOOL_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        // LeakSanitizer stops a traced process; a sanitizer build's leaks are
        // looked for in every other run.
        const ToolRun run = runProgram(argv, folder,
                                       {"FONTCONFIG_FILE=" + pathOf("fonts.conf"), "XDG_CACHE_HOME=" + pathOf("cache"),
                                        "ASAN_OPTIONS=detect_leaks=0"});
        exitCode = run.exitCode;
        return linesOf(fileContents(pathOf("trace")));
    }
};

// What a call that reaches for fonts names: fontconfig's configuration
// (the test's file, or the machine's), its cache, font folders and files,
// and the tool's own cache folder (given).
std::vector<std::string> fontCalls(const std::vector<std::string>& calls, const std::string& cacheFolder) {
    const std::string fontPaths[] = {"fonts.conf", "/etc/fonts", "fontconfig/", "/fonts", ".ttf", ".otf", cacheFolder};
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        for (const std::string& path : fontPaths) {
            if (call.find(path) != std::string::npos) {
                found.push_back(call);
                break;
            }
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST_F(DefaultFaceFiles, FirstLabelTouchesNoFontFile) {
    const std::vector<std::vector<std::string>> labels = {
        {"-o", "t.png", "Lot 42"},
        {"-o", "g.png", "--gs1", "(01)09501101530003(10)LOT42"},
        {"-o", "n.png", "--no-text", "Lot 42"},
        {"-o", "t.svg", "Lot 42"},
        {"-o", "t.pdf", "Lot 42"},
        {"-o", "t.zpl", "--zpl", "z64", "Lot 42"},
        {"-o", "t.pbm", "Lot 42"},
    };
    for (const std::vector<std::string>& label : labels) {
        SCOPED_TRACE(label[1]);
        int exitCode = -1;
        const std::vector<std::string> calls = fileCalls(label, exitCode);
        ASSERT_EQ(exitCode, 0);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(joined(fontCalls(calls, pathOf("cache"))), "");
    }
    EXPECT_FALSE(fileExists(pathOf("cache")));
}

TEST_F(DefaultFaceFiles, NamedFamilyReadsTheConfiguration) {
    int exitCode = -1;
    const std::vector<std::string> calls = fileCalls({"-o", "s.png", "--font", "DejaVu Serif", "Lot 42"}, exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::string found = joined(fontCalls(calls, pathOf("cache")));
    EXPECT_NE(found.find(pathOf("fonts.conf")), std::string::npos) << found;
    EXPECT_NE(found.find(pathOf("cache/kvra2/fonts.cache")), std::string::npos) << found;
}

}  // namespace
