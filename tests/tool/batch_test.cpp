// --batch: one file per line, bad lines reported by number, the run goes on.
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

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
    // line number -> what makes it fail
    const std::map<int, std::string> bad = {
        {17, ""},                        // empty
        {250, "~000~000"},               // nothing left after the escapes
        {640, std::string(120, 'X')},    // longer than the library stores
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
    EXPECT_NE(err[2].find("120 bytes long"), std::string::npos) << err[2];
    EXPECT_EQ(err.back(), "kvra2: 996 of 1000 labels written, 4 failed");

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
    ToolRun run = runTool({"--batch", "-", "-o", pathOf("tag.svg")}, folder, "one\r\ntwo\nthree");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "kvra2: 3 of 3 labels written, 0 failed\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"tag-0001.svg", "tag-0002.svg", "tag-0003.svg"}));
    EXPECT_NE(fileContents(pathOf("tag-0001.svg")).find(">one</text>"), std::string::npos);
}

TEST_F(Batch, Gs1CheckFailsOnlyTheLinesWithFindings) {
    writeLines("gs1.txt", {"(01)09501101530003", "(01)09501101530004", "(01)09501101530003(10)ABC"});
    ToolRun run = runTool({"--batch", pathOf("gs1.txt"), "--gs1", "--check", "-o", pathOf("g.svg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "kvra2: line 2: (01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3\n"
              "kvra2: 2 of 3 labels written, 1 failed\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"g-0001.svg", "g-0003.svg", "gs1.txt"}));
}

}  // namespace
