// A test that runs a program the machine lacks fails saying which and the
// package that brings it.
#include "tool_run.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(OutsideProgram, AMissingOneFailsNamingItsPackage) {
    const struct {
        const char* program;
        const char* message;
    } cases[] = {
        {"rsvg-convert", "needs rsvg-convert (apt-get install librsvg2-bin; ./test installs it)"},
        {"pdftoppm", "needs pdftoppm (apt-get install poppler-utils; ./test installs it)"},
        {"node", "needs node (apt-get install nodejs; ./test installs it)"},
    };
    for (const auto& c : cases) {
        ToolRun run;
        EXPECT_NONFATAL_FAILURE(run = runProgram({c.program, "--version"}, "", {"PATH=/nonexistent"}), c.message);
        EXPECT_EQ(run.exitCode, 127);
        EXPECT_EQ(run.err, std::string(c.message) + "\n");
    }
}

}  // namespace
