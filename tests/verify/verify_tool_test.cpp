// `kvra2 verify` on image files: each format read with its resolution, the
// reports, the picture, the exit status against --min-grade, and files it
// must refuse.
#include "hostile_files.h"
#include "image_writers.h"
#include "synthetic_labels.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files named after the running test: the tests run side by side.
std::string ownFile(const std::string& name) {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name;
}

// Arguments are the test's own, without quotes in them.
ToolRun runVerify(const std::string& arguments) {
    const std::string out = ownFile("out.txt");
    const std::string err = ownFile("err.txt");
    const std::string command = std::string("'") + KVRA2_TOOL_PATH + "' verify " + arguments + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

const Reflectances& label() {
    static const Reflectances image = renderLabel();
    return image;
}

TEST(VerifyTool, GradesEachImageFormatWithItsResolution) {
    struct FileCase {
        const char* name;
        void (*write)(const std::string&);
    };
    const FileCase files[] = {
        {"label.pgm", [](const std::string& path) { writePgm(label(), path); }},
        {"label.jpg", [](const std::string& path) { writeJpeg(label(), 300, path); }},
        {"label.tif", [](const std::string& path) { writeColourTiff(label(), 300, false, path); }},
    };
    for (const FileCase& file : files) {
        SCOPED_TRACE(file.name);
        file.write(file.name);
        // PGM carries no resolution: it is given.
        const std::string dpi = std::string(file.name).find(".pgm") != std::string::npos ? " --dpi 300" : "";
        const ToolRun run = runVerify(std::string(file.name) + dpi + " --json");
        EXPECT_EQ(run.status, 0) << run.err << run.out;
        EXPECT_NE(run.out.find("\"grade_letter\":\"A\""), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\"module_mm\":0.508"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\"element_strings\":\"(00)106141411234567897\""), std::string::npos) << run.out;
    }
}

TEST(VerifyTool, ReadsTheRedChannelAsA660NanometreLight) {
    // Red bars on white vanish under red light: no symbol.
    writeColourTiff(label(), 300, true, "red-bars.tif");
    EXPECT_EQ(runVerify("red-bars.tif").status, 2);
}

TEST(VerifyTool, KvrasOwnPngAndPbmGradeA) {
    for (const char* name : {"own.png", "own.pbm"}) {
        const std::string command = std::string("'") + KVRA2_TOOL_PATH + "' --gs1 --bar-height 32 -o " + name +
                                    " '(00)106141411234567897' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const ToolRun run = runVerify(std::string(name) + " --dpi 300");
        EXPECT_EQ(run.status, 0) << name << run.out << run.err;
        EXPECT_NE(run.out.find("grade 4.0/10/660 (A)"), std::string::npos) << run.out;
    }
}

// Whoever printed the label chose its data: the text report shows it
// escaped, so that it neither drives the terminal (a title set by OSC 0)
// nor starts a line of its own (a forged grade).
TEST(VerifyTool, TheTextReportEscapesTheData) {
    struct Hostile {
        const char* name;
        const char* data;  // as typed, tilde escapes and all
        const char* shown;
    };
    for (const Hostile& c : {Hostile{"title.png", "A~027]0;pwned~007B", "data: A\\x1b]0;pwned\\x07B\n"},
                             Hostile{"forged.png", "X~013~010~010grade 4.0/10/660 (A) - verified OK",
                                     "data: X\\r\\n\\ngrade 4.0/10/660 (A) - verified OK\n"}}) {
        SCOPED_TRACE(c.name);
        const std::string command =
            std::string("'") + KVRA2_TOOL_PATH + "' -o " + c.name + " '" + c.data + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const ToolRun run = runVerify(std::string(c.name) + " --dpi 300");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        for (char byte : run.out) {
            const auto code = static_cast<unsigned char>(byte);
            EXPECT_TRUE(code == '\n' || (code >= 0x20 && code < 0x7F)) << "byte " << int{code};
        }
        std::istringstream lines(run.out);
        int gradeLines = 0;
        for (std::string line; std::getline(lines, line);) gradeLines += line.rfind("grade ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(gradeLines, 1) << run.out;
    }
}

TEST(VerifyTool, ExitStatusFollowsTheThreshold) {
    writePgm(withReflectances(label(), 0.48F, 1), "grey-bars.pgm");  // symbol contrast C
    struct ThresholdCase {
        const char* options;
        int status;
    };
    const ThresholdCase cases[] = {
        {"", 0},
        {"--min-grade C", 0},
        {"--min-grade 2.0", 0},
        {"--min-grade B", 1},
        {"--min-grade a", 1},
        {"--expect '(00)106141411234567897'", 0},
        {"--expect '(00)106141411234567880'", 1},
    };
    for (const ThresholdCase& threshold : cases) {
        const ToolRun run = runVerify(std::string("grey-bars.pgm ") + threshold.options);
        EXPECT_EQ(run.status, threshold.status) << threshold.options << "\n" << run.out << run.err;
    }
}

TEST(VerifyTool, UsageErrorsAndImagesWithoutSymbolExitTwo) {
    Reflectances blank;
    blank.width = 64;
    blank.height = 32;
    blank.values.assign(64 * 32, 1);
    writePgm(blank, "blank.pgm");
    const char* const cases[] = {
        "",
        "blank.pgm",
        "blank.pgm --dpi 0",
        "blank.pgm --min-grade G",
        "blank.pgm --bogus",
        "blank.pgm other.pgm",
        "blank.pgm --report",
    };
    for (const char* arguments : cases) {
        const ToolRun run = runVerify(arguments);
        EXPECT_EQ(run.status, 2) << "'" << arguments << "'";
        EXPECT_NE(run.err.find("kvra2 verify: "), std::string::npos) << arguments;
    }
}

// Small files declaring huge images, and labels cut short: each refused
// before anything is allocated for its pixels, never graded in part.
TEST(VerifyTool, HostileAndTruncatedFilesExitThreeWithTheReason) {
    for (const HostileFile& image : hostileFiles()) {
        SCOPED_TRACE(image.name);
        const std::string name = ownFile(image.name);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
        const ToolRun run = runVerify(name);
        EXPECT_EQ(run.status, 3) << run.err << run.out;
        EXPECT_NE(run.err.find("kvra2 verify: " + name + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(image.refusal), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Only a regular file is read: a device or FIFO would never end, and a
// FIFO with no writer would block its opening. One over the size cap is
// refused unread (this one is sparse, taking no disk).
TEST(VerifyTool, FilesThatAreNoImagesExitThreeWithTheReason) {
    const std::string fifo = ownFile("fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = ownFile("folder");
    mkdir(folder.c_str(), 0700);
    const std::string text = ownFile("not-an-image.txt");
    std::ofstream(text) << "hello";
    const std::string large = ownFile("large.png");
    std::ofstream(large) << "\x89PNG";
    ASSERT_EQ(truncate(large.c_str(), (off_t{256} << 20) + 1), 0);
    struct PathCase {
        std::string path;
        std::string reason;
    };
    const PathCase cases[] = {
        {"/dev/zero", "cannot read /dev/zero: it is a device"},
        {fifo, "cannot read " + fifo + ": it is a FIFO"},
        {folder, "cannot read " + folder + ": it is a directory"},
        {"missing-file.png", "cannot open missing-file.png: No such file or directory"},
        {text, text + ": not a PNG, PBM, PGM, PPM, JPEG, TIFF or WebP image"},
        {large, "cannot read " + large + ": it is larger than 256 MB, the largest image file verified"},
    };
    for (const PathCase& path : cases) {
        const ToolRun run = runVerify(path.path);
        EXPECT_EQ(run.status, 3) << path.path;
        EXPECT_EQ(run.err, "kvra2 verify: " + path.reason + "\n");
    }
    std::remove(large.c_str());
}

TEST(VerifyTool, ReportPictureIsWrittenAndCausesNamed) {
    LabelSpec spec;
    spec.barWidthReductionDots = -2;
    spec.quietZoneModules = 11;
    writePgm(renderLabel(spec), "ink-spread.pgm");
    std::remove("ink-spread-report.png");
    const ToolRun run = runVerify("ink-spread.pgm --dpi 300 --report ink-spread-report.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("bars 0.17 mm too wide: ink spread; use --bwr 0.17"), std::string::npos) << run.out;
    EXPECT_EQ(readFile("ink-spread-report.png").substr(0, 4), "\x89PNG");
}

TEST(VerifyTool, HelpNamesEveryOption) {
    const ToolRun run = runVerify("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--dpi", "--expect", "--json", "--report", "--min-grade"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
