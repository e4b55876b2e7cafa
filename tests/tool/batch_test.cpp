// --batch: one file per line, bad lines reported by number, the run goes on.
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include "output/data_file_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

class Batch : public ScratchFolderTest {
protected:
    void writeLines(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream file(pathOf(name), std::ios::binary);
        for (const std::string& line : lines) file << line << '\n';
    }
};

std::string labelName(int line) {
    char name[32];
    std::snprintf(name, sizeof name, "label-%04d.pbm", line);
    return name;
}

TEST_F(Batch, AThousandLinesWithSomeBadOnes) {
    // line number -> what makes it fail (or, empty, skips it)
    const std::map<int, std::string> bad = {
        {17, ""},                      // blank: skipped with a note
        {250, "~000~000"},             // nothing left after the escapes
        {640, std::string(120, 'X')},  // longer than the library stores
        {999, "~128"},
    };
    std::vector<std::string> lines;
    for (int line = 1; line <= 1000; ++line) {
        auto it = bad.find(line);
        lines.push_back(it != bad.end() ? it->second : "LBL" + std::to_string(line));
    }
    writeLines("data.txt", lines);

    ToolRun run = runTool({"--batch", pathOf("data.txt"), "-o", pathOf("label.pbm"), "--dpi", "100", "--no-text"});
    EXPECT_EQ(run.exitCode, 1);

    std::vector<std::string> err = linesOf(run.err);
    ASSERT_EQ(err.size(), bad.size() + 1) << run.err;
    std::size_t k = 0;
    for (const auto& [line, data] : bad) {
        EXPECT_EQ(err[k].rfind("kvra2: line " + std::to_string(line) + ": ", 0), 0u) << err[k];
        ++k;
    }
    EXPECT_EQ(err[0], "kvra2: line 17: blank, skipped");
    EXPECT_NE(err[2].find("120 bytes long"), std::string::npos) << err[2];
    EXPECT_EQ(err.back(), "kvra2: 996 of 999 labels written, 3 failed, 1 blank line skipped");

    std::vector<std::string> files = entries();
    EXPECT_EQ(files.size(), 996u + 1u);  // and data.txt
    for (int line = 1; line <= 1000; ++line) {
        EXPECT_EQ(fileExists(pathOf(labelName(line))), bad.count(line) == 0) << line;
    }
    // Each file holds its own line.
    for (int line : {1, 16, 18, 1000}) {
        std::optional<GreyImage> image = readPbm(fileContents(pathOf(labelName(line))));
        ASSERT_TRUE(image);
        DecodedSymbol decoded = decodeWithZXing(*image);
        ASSERT_TRUE(decoded.found) << line;
        EXPECT_EQ(decoded.bytes, "LBL" + std::to_string(line));
    }
}

TEST_F(Batch, StandardInputAllGoodExitsZero) {
    ToolRun run = runTool({"--batch", "-", "--svg-text", "-o", pathOf("tag.svg")}, folder, "one\r\ntwo\nthree");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "kvra2: 3 of 3 labels written, 0 failed\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"tag-0001.svg", "tag-0002.svg", "tag-0003.svg"}));
    EXPECT_NE(fileContents(pathOf("tag-0001.svg")).find(">one</text>"), std::string::npos);
}

TEST_F(Batch, Gs1CheckFailsOnlyTheLinesWithFindings) {
    writeLines("gs1.txt", {"(01)09501101530003", "(01)09501101530004", "(01)09501101530003(10)ABC"});
    ToolRun run =
        runTool({"--batch", pathOf("gs1.txt"), "--gs1", "--check", "--bar-height", "31.75", "-o", pathOf("g.svg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "kvra2: line 2: (01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3\n"
              "kvra2: 2 of 3 labels written, 1 failed\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"g-0001.svg", "g-0003.svg", "gs1.txt"}));
}

// The same files, byte for byte, and the same messages in line order,
// whether one worker makes the labels or eight.
TEST_F(Batch, EightWorkersWriteWhatOneWrites) {
    std::vector<std::string> lines;
    for (int line = 1; line <= 300; ++line) {
        if (line % 37 == 0) {
            lines.push_back("");  // blank: skipped
        } else if (line % 53 == 0) {
            lines.push_back(std::string(120, 'X'));  // too long
        } else if (line % 71 == 0) {
            lines.push_back("~000~000");  // nothing left after the escapes
        } else if (line % 89 == 0) {
            lines.push_back("tab\there");  // a control character
        } else {
            lines.push_back("LBL" + std::to_string(line * 7919));
        }
    }
    writeLines("data.txt", lines);
    std::map<std::string, ToolRun> runs;
    for (const char* format : {"png", "pbm", "svg"}) {
        for (const char* jobs : {"1", "8"}) {
            std::string out = pathOf(std::string("j") + jobs + format);
            ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
            ToolRun run = runTool({"--batch", pathOf("data.txt"), "-j", jobs, "-o", out + "/l." + format});
            EXPECT_EQ(run.exitCode, 1);
            runs[jobs] = run;
        }
        EXPECT_EQ(runs["8"].err, runs["1"].err) << format;
        EXPECT_EQ(linesOf(runs["1"].err).back(), "kvra2: 280 of 292 labels written, 12 failed, 8 blank lines skipped");
        std::string one = pathOf(std::string("j1") + format);
        std::string eight = pathOf(std::string("j8") + format);
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(one)) {
            std::string name = entry.path().filename().string();
            EXPECT_EQ(fileContents(eight + "/" + name), fileContents(entry.path().string())) << name;
            ++files;
        }
        EXPECT_EQ(files, 280u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(eight), std::filesystem::directory_iterator()),
                  280);
    }
}

TEST_F(Batch, JobsIsAWholeNumberOfWorkersWithABatch) {
    writeLines("data.txt", {"one"});
    for (const char* jobs : {"0", "-1", "x", "2.5", "1025", "99999999999999999999"}) {
        ToolRun run = runTool({"--batch", pathOf("data.txt"), "-j", jobs, "-o", pathOf("l.png")});
        EXPECT_EQ(run.exitCode, 2) << jobs;
        EXPECT_EQ(run.err, "kvra2: --jobs: '" + std::string(jobs) + "' is no number of workers from 1 to 1024\n");
    }
    ToolRun single = runTool({"--jobs", "4", "-o", pathOf("l.png")});
    EXPECT_EQ(single.exitCode, 2);
    EXPECT_EQ(single.err, "kvra2: --jobs runs the lines of --batch in parallel and needs --batch\n");
    ToolRun many = runTool({"--batch", pathOf("data.txt"), "--jobs=1024", "-o", pathOf("l.png")});
    EXPECT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(entries(), (std::vector<std::string>{"data.txt", "l-0001.png"}));
}

}  // namespace

// A second batch into the same folder replaces each file (through a hidden
// temporary, renamed over it) and leaves no temporary behind.
TEST_F(Batch, ASecondRunReplacesEveryFile) {
    std::vector<std::string> lines;
    for (int line = 1; line <= 100; ++line) lines.push_back("R" + std::to_string(line));
    writeLines("data.txt", lines);
    ASSERT_EQ(mkdir(pathOf("out").c_str(), 0700), 0);
    ToolRun first = runTool({"--batch", pathOf("data.txt"), "-j", "8", "-o", pathOf("out/l.pbm"), "--dpi", "100"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string before = fileContents(pathOf("out/l-0042.pbm"));
    ToolRun second = runTool({"--batch", pathOf("data.txt"), "-j", "8", "-o", pathOf("out/l.pbm"), "--dpi", "150"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pathOf("out"))) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left";
        ++files;
    }
    EXPECT_EQ(files, 100u);
    EXPECT_NE(fileContents(pathOf("out/l-0042.pbm")), before);
}

// A byte order mark before the first line is no part of its data; blank
// lines (LF or CR LF) are skipped with a note and keep their numbers, and
// the batch still succeeds. Any worker count says the same.
TEST_F(Batch, AByteOrderMarkAndBlankLinesAreSkipped) {
    for (const char* jobs : {"1", "4"}) {
        ToolRun run = runTool({"--batch", "-", "-j", jobs, "--svg-text", "-o", pathOf("tag.svg")}, folder,
                              "\xEF\xBB\xBFone\n\ntwo\r\n\r\nthree\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err,
                  "kvra2: line 2: blank, skipped\n"
                  "kvra2: line 4: blank, skipped\n"
                  "kvra2: 3 of 3 labels written, 0 failed, 2 blank lines skipped\n");
        EXPECT_EQ(entries(), (std::vector<std::string>{"tag-0001.svg", "tag-0003.svg", "tag-0005.svg"}));
        EXPECT_NE(fileContents(pathOf("tag-0001.svg")).find(">one</text>"), std::string::npos);
        for (const std::string& name : entries()) std::filesystem::remove(pathOf(name));
    }
}

// A line longer than any data text could be (4 bytes a character, 99
// characters) stops the reading where it is found, with its number: the
// lines before it are made, none after. One at the limit is read and
// refused by the library like any long line; the first line's byte order
// mark and a CR do not count. A stream without line breaks is refused
// after reading no more than that line's bound (see batch_memory_test).
TEST_F(Batch, ALineTooLongForAnyDataStopsTheReading) {
    const std::string atLimit(396, 'a');
    const std::string tooLong(397, 'a');
    const std::string reason = "is longer than 396 bytes; a data text holds at most 99 characters";
    const struct {
        const char* name;
        std::string input;
        int exitCode;
        std::string lastMessage;
        std::vector<std::string> files;
    } cases[] = {
        {"AtTheLimit",
         "A1\n" + atLimit + "\r\nB2\n",
         1,
         "kvra2: 2 of 3 labels written, 1 failed",
         {"t-0001.svg", "t-0003.svg"}},
        {"MarkAndLimit",
         "\xEF\xBB\xBF" + atLimit + "\nB2\n",
         1,
         "kvra2: 1 of 2 labels written, 1 failed",
         {"t-0002.svg"}},
        {"OneByteOver", "A1\n" + tooLong + "\nB2\n", 1, "kvra2: cannot read '-': line 2 " + reason, {"t-0001.svg"}},
        {"OverWithoutBreak", tooLong + tooLong, 1, "kvra2: cannot read '-': line 1 " + reason, {}},
        {"NoBytesAtAll", std::string(5000, '\0'), 1, "kvra2: cannot read '-': line 1 " + reason, {}},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"1", "4"}) {
            ToolRun run = runTool({"--batch", "-", "-j", jobs, "-o", pathOf("t.svg")}, folder, c.input);
            EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.err;
            std::vector<std::string> err = linesOf(run.err);
            ASSERT_FALSE(err.empty()) << c.name;
            EXPECT_EQ(err.back(), c.lastMessage) << c.name << " -j " << jobs;
            EXPECT_EQ(entries(), c.files) << c.name << " -j " << jobs;
            for (const std::string& name : entries()) std::filesystem::remove(pathOf(name));
        }
    }
}

// A folder that takes no file fails every line alike: the first says so
// and the batch stops, whatever the worker count.
TEST_F(Batch, AFolderThatTakesNoFileStopsTheBatchWithOneLine) {
    writeLines("data.txt", std::vector<std::string>(200, "SAME"));
    writeLines("plain", {"not a folder"});
    const struct {
        const char* folder;
        const char* reason;
    } cases[] = {
        {"missing", "No such file or directory"},
        {"plain", "Not a directory"},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"1", "8"}) {
            std::string out = pathOf(c.folder) + "/l.png";
            ToolRun run = runTool({"--batch", pathOf("data.txt"), "-j", jobs, "-o", out});
            EXPECT_EQ(run.exitCode, 1) << c.folder << jobs;
            EXPECT_EQ(run.err, "kvra2: cannot write '" + pathOf(c.folder) + "/l-0001.png': " + c.reason + "\n") << jobs;
        }
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"data.txt", "plain"}));
}

// --name: each file named from its line, made safe as a name in the
// pattern's folder.
TEST_F(Batch, NamesComeFromTheData) {
    const std::string longest(99, 'L');  // the library's most
    const struct {
        std::string line;
        std::string file;  // "" when the line fails
    } cases[] = {
        {"ABC-1", "ABC-1.0001.svg"},
        {"a/b", "a_b.0002.svg"},  // no folder from the data
        {"..", "_..0003.svg"},    // no parent, no hidden file
        {".profile", "_profile.0004.svg"},
        {"~009tab", "~009tab.0005.svg"},  // the line as written, escapes and all
        {longest, longest + ".0006.svg"},
        {"{line}", "{line}.0007.svg"},  // the data are no pattern
        {"~000~000", ""},               // a line that fails names no file
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.line);
    writeLines("data.txt", lines);
    ASSERT_EQ(mkdir(pathOf("out").c_str(), 0700), 0);
    ToolRun run =
        runTool({"--batch", pathOf("data.txt"), "--svg-text", "--name", pathOf("out") + "/{data}.{line}.svg"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(linesOf(run.err).size(), 2u) << run.err;
    EXPECT_EQ(linesOf(run.err).back(), "kvra2: 7 of 8 labels written, 1 failed");
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        if (!c.file.empty()) expected.push_back(c.file);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(pathOf("out"))) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, expected);
    EXPECT_NE(fileContents(pathOf("out/a_b.0002.svg")).find(">a/b</text>"), std::string::npos);
}

TEST(SafeFileName, IsOneBoundedComponentOfPrintableBytes) {
    const std::string cut(kLongestDataInName - 1, 'A');
    const struct {
        std::string text;
        std::string name;
    } cases[] = {
        {"A/B/../C", "A_B_.._C"},
        {"../up", "_._up"},
        {"\x01x\x7f\ty\n", "_x__y_"},
        {std::string(kLongestDataInName + 50, 'A'), std::string(kLongestDataInName, 'A')},
        {cut + "\xC3\xA9", cut},  // no half of a character
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeFileName(c.text), c.name) << c.text;
}

// A name longer than the folder takes fails its line alone.
TEST_F(Batch, ANameTooLongForTheFolderFailsItsLine) {
    writeLines("data.txt", {"short", std::string(kLongestDataInName, 'X')});
    ToolRun run = runTool({"--batch", pathOf("data.txt"), "--name", pathOf(std::string(160, 'n') + "{data}.png")});
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> err = linesOf(run.err);
    ASSERT_EQ(err.size(), 2u) << run.err;
    EXPECT_EQ(err[0], "kvra2: line 2: the file name from the data is " + std::to_string(160 + kLongestDataInName + 4) +
                          " bytes long, more than 255");
    EXPECT_EQ(err[1], "kvra2: 1 of 2 labels written, 1 failed");
    EXPECT_TRUE(fileExists(pathOf(std::string(160, 'n') + "short.png")));
}

// --name makes the folders its pattern names, inside the working folder
// alone: a pattern from outside cannot make folders above it or elsewhere.
TEST_F(Batch, NameMakesItsFoldersInsideTheWorkingFolderOnly) {
    writeLines("data.txt", {"SN1"});
    const struct {
        std::string pattern;
        std::string file;  // the one made, or "" for a refused pattern
    } cases[] = {
        {"out/{data}.png", "out/SN1.png"},
        {"./a/b//c/{line}.svg", "a/b/c/0001.svg"},
        {pathOf("below/{data}.pbm"), "below/SN1.pbm"},  // absolute, inside the working folder
        {"../up/{data}.png", ""},
        {"x/../../up/{data}.png", ""},
        {"/kvra2-no-such-folder/{data}.png", ""},
    };
    for (const auto& c : cases) {
        ToolRun run = runTool({"--batch", "data.txt", "--name", c.pattern}, folder);
        if (c.file.empty()) {
            const std::string folderOfPattern = c.pattern.substr(0, c.pattern.rfind('/') + 1);
            EXPECT_EQ(run.exitCode, 1) << c.pattern;
            EXPECT_EQ(run.err, "kvra2: --name: the folder '" + folderOfPattern +
                                   "' does not exist; kvra2 makes missing folders only inside the working folder\n");
        } else {
            EXPECT_EQ(run.exitCode, 0) << c.pattern << run.err;
            EXPECT_TRUE(fileExists(pathOf(c.file))) << c.pattern;
        }
    }
    EXPECT_FALSE(fileExists(folder + "/../up"));
    EXPECT_FALSE(fileExists(pathOf("x")));
    // A file where a folder should be fails with the reason.
    writeLines("taken", {});
    ToolRun run = runTool({"--batch", "data.txt", "--name", "taken/in/{data}.png"}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kvra2: --name: cannot make the folder 'taken': File exists\n");
}

TEST_F(Batch, NameIsAPatternForTheFilesOfABatch) {
    writeLines("data.txt", {"one"});
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--name", "{data}.png", "X"}, "--name names the files of --batch and needs --batch"},
        {{"--batch", "data.txt", "-o", "l.png", "--name", "{data}.png"},
         "--name and -o both name the batch's files; give one"},
        {{"--batch", "data.txt", "--name", "label.png"},
         "--name: the pattern needs {data} or {line}, or every line would write the same file"},
        {{"--batch", "data.txt", "--name", "{data}/x{line}.png"},
         "--name: {data} and {line} may stand in the file's name only, not in its folder"},
        {{"--batch", "data.txt", "--name", "{data}.gif"},
         "'{data}.gif': unknown output format (use .png, .svg, .pbm, .zpl, .pdf, .eps, .ps or -)"},
    };
    for (const auto& c : cases) {
        ToolRun run = runTool(c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << c.error;
        EXPECT_EQ(run.err, "kvra2: " + c.error + "\n");
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"data.txt"});
}
