// --zpl-stream: a batch's labels as one ZPL stream, each label the one the
// tool writes for its line alone, in line order, to a file or to standard
// output.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ZplStream : public ScratchFolderTest {
protected:
    // A batch file of count serials, and the label the tool writes for
    // serial alone.
    std::string batchOf(int count) {
        const std::string path = pathOf("serials.txt");
        std::ofstream out(path);
        for (int i = 1; i <= count; ++i) out << serial(i) << '\n';
        return path;
    }
    static std::string serial(int i) { return "SN" + std::to_string(100000 + i); }
    std::string labelAlone(const std::string& data) {
        const ToolRun run = runTool({"--dpi", "203", "-o", pathOf("one.zpl"), data}, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return fileContents(pathOf("one.zpl"));
    }
};

TEST_F(ZplStream, FiveThousandLinesAreOneFileOfTheirLabelsInLineOrder) {
    const std::string batch = batchOf(5000);
    const ToolRun run = runTool({"--batch", batch, "--dpi", "203", "-o", pathOf("all.zpl"), "--zpl-stream"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "kvra2: 5000 of 5000 labels written, 0 failed\n");
    const std::string stream = fileContents(pathOf("all.zpl"));
    for (int i : {1, 2, 2500, 5000}) {
        const std::string label = labelAlone(serial(i));
        ASSERT_FALSE(label.empty());
        EXPECT_NE(stream.find(label), std::string::npos) << serial(i);
        if (i == 1) {
            EXPECT_EQ(stream.rfind(label, 0), 0u);
        }
    }
    EXPECT_EQ(stream.find(labelAlone(serial(2))), labelAlone(serial(1)).size());
    std::size_t labels = 0;
    for (std::size_t at = stream.find("^XA"); at != std::string::npos; at = stream.find("^XA", at + 1)) ++labels;
    EXPECT_EQ(labels, 5000u);
    // No numbered files beside it.
    EXPECT_FALSE(fileContents(pathOf("all-0001.zpl")).size() > 0);
}

TEST_F(ZplStream, StandardOutputGetsTheSameStream) {
    const std::string batch = batchOf(40);
    const ToolRun file = runTool({"--batch", batch, "--dpi", "300", "-o", pathOf("all.zpl"), "--zpl-stream"}, folder);
    ASSERT_EQ(file.exitCode, 0) << file.err;
    const ToolRun out =
        runTool({"--batch", batch, "--dpi", "300", "--format", "zpl", "-o", "-", "--zpl-stream"}, folder);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, fileContents(pathOf("all.zpl")));
}

struct Refused {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

class ZplStreamRefused : public ScratchFolderTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(ZplStreamRefused, IsAUsageError) {
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& a : arguments) {
        if (a == "BATCH") {
            std::ofstream(pathOf("b.txt")) << "A\n";
            a = pathOf("b.txt");
        }
    }
    const ToolRun run = runTool(arguments, folder);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kvra2: " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZplStreamRefused,
    ::testing::Values(
        Refused{"WithoutBatch",
                {"--zpl-stream", "-o", "x.zpl", "A"},
                "--zpl-stream writes the labels of --batch as one ZPL stream and needs --batch and ZPL output"},
        Refused{"NotZpl",
                {"--batch", "BATCH", "--zpl-stream", "-o", "x.png"},
                "--zpl-stream writes the labels of --batch as one ZPL stream and needs --batch and ZPL output"},
        Refused{"BatchToStandardOutputWithoutIt",
                {"--batch", "BATCH", "--format", "zpl", "-o", "-"},
                "--batch writes numbered files and cannot write to standard output (--zpl-stream writes one ZPL "
                "stream)"}),
    [](const ::testing::TestParamInfo<Refused>& test) { return std::string(test.param.name); });

}  // namespace
