// EPS and PostScript through cairo, rasterised by Ghostscript at 300 dpi as
// a print shop's RIP would, and read by ZXing.
#include "decoders.h"
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

struct PsCase {
    const char* extension;
    std::string begins;
};

class PostScript : public ScratchFolderTest, public ::testing::WithParamInterface<PsCase> {};

TEST_P(PostScript, GhostscriptsRasterScans) {
    const std::string file = pathOf(std::string("l.") + GetParam().extension);
    ToolRun run = runTool({"-o", file, "--gs1", "--no-check", "(01)09501101530003(17)261231(10)AB12"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = fileContents(file);
    EXPECT_EQ(bytes.rfind(GetParam().begins, 0), 0u) << bytes.substr(0, 40);
    ToolRun gs = runProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r300",
                             "-sOutputFile=" + pathOf("l.png"), file});
    ASSERT_EQ(gs.exitCode, 0) << gs.err;
    std::optional<PngFile> png = readPng(fileContents(pathOf("l.png")));
    ASSERT_TRUE(png);
    DecodedSymbol decoded = decodeWithZXing(png->image);
    EXPECT_TRUE(decoded.found && decoded.bytes == "01095011015300031726123110AB12");
    EXPECT_EQ(decoded.symbologyIdentifier, "]C1");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PostScript,
                         ::testing::Values(PsCase{"eps", "%!PS-Adobe-3.0 EPSF-3.0"}, PsCase{"ps", "%!PS-Adobe-3.0\n"}),
                         [](const auto& test) { return std::string(test.param.extension); });

TEST_F(PostScript, EpsHoldsNoSheet) {
    ToolRun run = runTool({"-o", pathOf("l.eps"), "--sheet", "a4", "Lot 42"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(fileExists(pathOf("l.eps")));
}

}  // namespace
