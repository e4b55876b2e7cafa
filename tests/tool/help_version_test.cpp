// --help and --version in the usual shape: on standard output, exit 0.
#include "tool_run.h"

#include <gtest/gtest.h>
#include <kvra2/version.h>

namespace {

TEST(Help, ListsEveryOptionOnStandardOutput) {
    ToolRun shortForm = runTool({"-h"});
    ToolRun run = runTool({"--help"});
    EXPECT_EQ(shortForm.out, run.out);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Usage: kvra2 [OPTIONS] [DATA]\n", 0), 0u);
    for (const char* option :
         {"--output", "--dpi", "--gs1", "--module-width", "--bar-height", "--margin-x", "--margin-y", "--no-text",
          "--text-size", "--font", "--snap", "--pattern", "--batch", "--check", "--help", "--version"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(Version, IsOneLineWithTheProjectVersion) {
    ToolRun run = runTool({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "kvra2 " KVRA2_VERSION_STRING "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
