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
#include <vector>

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
    EXPECT_EQ(runVerify("red-bars.tif").status, 3);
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

void writeBlank(const std::string& path) {
    Reflectances blank;
    blank.width = 64;
    blank.height = 32;
    blank.values.assign(64 * 32, 1);
    writePgm(blank, path);
}

// Each outcome its own status, so that a script can tell a label below the
// grade (1) from no symbol in the picture (3) and from a file it could not
// read (4); 2 is a usage error only.
TEST(VerifyTool, ExitStatusSaysWhatBecameOfTheImage) {
    writeBlank("status-blank.pgm");
    writePgm(label(), "status-good.pgm");
    writePgm(withReflectances(label(), 0.45F, 0.85F), "status-light-bars.pgm");  // Rmin F: the symbol F
    std::ofstream("status-not-an-image.txt") << "hello";
    struct StatusCase {
        const char* arguments;
        int status;
        const char* message;  // on standard error, or "" for none
    };
    const StatusCase cases[] = {
        {"status-good.pgm --dpi 300", 0, ""},
        {"status-good.pgm --dpi 300 --min-grade A", 0, ""},
        {"status-light-bars.pgm --dpi 300", 1, ""},
        {"status-light-bars.pgm --dpi 300 --min-grade D", 1, ""},
        {"status-light-bars.pgm --dpi 300 --min-grade F", 0, ""},
        {"status-blank.pgm", 3, "kvra2 verify: no Code 128 symbol found in status-blank.pgm\n"},
        {"status-not-an-image.txt", 4, "status-not-an-image.txt"},
        {"missing-file.png", 4, "missing-file.png"},
        {"", 2, "kvra2 verify: no IMAGE given\n"},
        {"status-blank.pgm --dpi 0", 2, "--dpi"},
        {"status-blank.pgm --min-grade G", 2, "--min-grade"},
        {"status-blank.pgm --bogus", 2, "unknown option --bogus"},
        {"status-blank.pgm --report", 2, "--report needs a value"},
        {"status-blank.pgm status-good.pgm --report both.png", 2, "--report draws one image's picture, not 2"},
    };
    for (const StatusCase& c : cases) {
        const ToolRun run = runVerify(c.arguments);
        EXPECT_EQ(run.status, c.status) << "'" << c.arguments << "'\n" << run.out << run.err;
        if (*c.message == '\0') {
            EXPECT_EQ(run.err, "") << c.arguments;
        } else {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
        }
    }
}

// A print line's images at once: one line each, in the order given,
// whichever finishes first; then the counts; the status the highest.
TEST(VerifyTool, ManyImagesGetALineEachAndASummary) {
    writeBlank("batch-blank.pgm");
    writePgm(label(), "batch-good.pgm");
    writePgm(withReflectances(label(), 0.45F, 0.85F), "batch-light.pgm");
    std::ofstream("batch-broken.png") << "\x89PNG";
    struct BatchCase {
        const char* images;
        int status;
        const char* text;
    };
    const BatchCase cases[] = {
        {"batch-good.pgm batch-good.pgm", 0,
         "batch-good.pgm: pass 4.0/10/660 (A)\n"
         "batch-good.pgm: pass 4.0/10/660 (A)\n"
         "2 images: 2 pass, 0 fail, 0 no symbol, 0 unreadable (pass: C and up)\n"},
        {"batch-light.pgm batch-good.pgm", 1,
         "batch-light.pgm: fail 0.0/10/660 (F): below C; bars too light: their reflectance (45.1 %) is above "
         "half the ground's (85.1 %)\n"
         "batch-good.pgm: pass 4.0/10/660 (A)\n"
         "2 images: 1 pass, 1 fail, 0 no symbol, 0 unreadable (pass: C and up)\n"},
        {"batch-good.pgm batch-blank.pgm batch-light.pgm", 3,
         "batch-good.pgm: pass 4.0/10/660 (A)\n"
         "batch-blank.pgm: no symbol: no Code 128 symbol found\n"
         "batch-light.pgm: fail 0.0/10/660 (F): below C; bars too light: their reflectance (45.1 %) is above "
         "half the ground's (85.1 %)\n"
         "3 images: 1 pass, 1 fail, 1 no symbol, 0 unreadable (pass: C and up)\n"},
    };
    for (const BatchCase& c : cases) {
        const ToolRun run = runVerify(std::string(c.images) + " --dpi 300");
        EXPECT_EQ(run.status, c.status) << c.images << "\n" << run.err;
        EXPECT_EQ(run.out, c.text);
        EXPECT_EQ(run.err, "");
    }
    // An unreadable file is the worst: 4, its reason on its line.
    const ToolRun broken = runVerify("batch-good.pgm batch-broken.png batch-blank.pgm --dpi 300");
    EXPECT_EQ(broken.status, 4);
    EXPECT_NE(broken.out.find("\nbatch-broken.png: unreadable: "), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("3 images: 1 pass, 0 fail, 1 no symbol, 1 unreadable"), std::string::npos) << broken.out;

    // With --json one object a line, its outcome first, then the summary.
    const ToolRun json = runVerify("batch-good.pgm batch-broken.png batch-light.pgm batch-blank.pgm --dpi 300 --json");
    EXPECT_EQ(json.status, 4);
    std::istringstream lines(json.out);
    std::vector<std::string> objects;
    for (std::string line; std::getline(lines, line);) objects.push_back(line);
    ASSERT_EQ(objects.size(), 5U) << json.out;
    const char* const starts[] = {
        "{\"outcome\":\"pass\",\"file\":\"batch-good.pgm\",\"found\":true,",
        "{\"outcome\":\"unreadable\",\"file\":\"batch-broken.png\",\"found\":false,\"problem\":",
        "{\"outcome\":\"fail\",\"file\":\"batch-light.pgm\",\"found\":true,",
        "{\"outcome\":\"not_found\",\"file\":\"batch-blank.pgm\",\"found\":false,\"problem\":\"no Code 128 "
        "symbol found\"}",
        "{\"summary\":{\"images\":4,\"pass\":1,\"fail\":1,\"not_found\":1,\"unreadable\":1,\"min_grade\":1.5}}",
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i].rfind(starts[i], 0), 0U) << objects[i];
        EXPECT_EQ(objects[i].back(), '}') << objects[i];
    }
}

// Small files declaring huge images, and labels cut short: each refused
// before anything is allocated for its pixels, never graded in part.
TEST(VerifyTool, HostileAndTruncatedFilesExitFourWithTheReason) {
    for (const HostileFile& image : hostileFiles()) {
        SCOPED_TRACE(image.name);
        const std::string name = ownFile(image.name);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
        const ToolRun run = runVerify(name);
        EXPECT_EQ(run.status, 4) << run.err << run.out;
        EXPECT_NE(run.err.find("kvra2 verify: " + name + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(image.refusal), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Only a regular file is read: a device or FIFO would never end, and a
// FIFO with no writer would block its opening. One over the size cap is
// refused unread (this one is sparse, taking no disk).
TEST(VerifyTool, FilesThatAreNoImagesExitFourWithTheReason) {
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
        EXPECT_EQ(run.status, 4) << path.path;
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
