// --bold draws the text line in the family's bold face in every format:
// more ink under the same bars, and the symbol reads as before.
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

class TextWeight : public ScratchFolderTest {
protected:
    // The PNG of the label, bold or not.
    GreyImage label(bool bold) {
        const std::string name = bold ? "bold.png" : "regular.png";
        std::vector<std::string> arguments = {"-o", pathOf(name), "--dpi", "300"};
        if (bold) arguments.emplace_back("--bold");
        arguments.emplace_back("Lot 42");
        const ToolRun run = runTool(arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::optional<PngFile> png = readPng(fileContents(pathOf(name)));
        return png ? png->image : GreyImage();
    }
};

// Dark pixels of the rows from first on.
long darkPixelsFrom(const GreyImage& image, int first) {
    long dark = 0;
    for (int y = first; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) dark += image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128;
    }
    return dark;
}

TEST_F(TextWeight, BoldInksMoreOfTheLineAndLeavesTheBars) {
    const GreyImage regular = label(false);
    const GreyImage bold = label(true);
    ASSERT_GT(regular.width, 0);
    ASSERT_EQ(bold.width, regular.width);
    ASSERT_EQ(bold.height, regular.height);
    // The bars end 5 + 25 mm from the top: 354 dots at 300 dpi.
    const int textTop = 360;
    EXPECT_EQ(darkPixelsFrom(bold, 0) - darkPixelsFrom(bold, textTop),
              darkPixelsFrom(regular, 0) - darkPixelsFrom(regular, textTop));
    EXPECT_GT(darkPixelsFrom(bold, textTop), darkPixelsFrom(regular, textTop) * 11 / 10);
    EXPECT_EQ(decodeWithZXing(bold).bytes, "Lot 42");
    EXPECT_EQ(decodeWithZBar(bold).bytes, "Lot 42");
}

TEST_F(TextWeight, SvgAsksForTheBoldFace) {
    const ToolRun run = runTool({"-o", pathOf("bold.svg"), "--svg-text", "--bold", "Lot 42"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(fileContents(pathOf("bold.svg")).find("font-weight=\"bold\""), std::string::npos);
    ASSERT_EQ(runTool({"-o", pathOf("regular.svg"), "--svg-text", "Lot 42"}, folder).exitCode, 0);
    EXPECT_EQ(fileContents(pathOf("regular.svg")).find("font-weight"), std::string::npos);
}

}  // namespace
