// parseToolOptions called more than once in a process, as a host or a test
// does: each call reads its own argv from the start.
#include "cli/tool_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ParseOutcome parse(std::vector<std::string> words, ToolOptions& options, std::string& error) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return parseToolOptions(static_cast<int>(words.size()), argv.data(), options, error);
}

TEST(OptionParsing, ASecondCallStartsAfresh) {
    // The first scan stops at -Z, inside a word that then goes away.
    ToolOptions first;
    std::string error;
    EXPECT_EQ(parse({"kvra2", "-Zh", "DATA"}, first, error), ParseOutcome::UsageError);
    EXPECT_EQ(error, "unknown option '-Z'");

    ToolOptions second;
    error.clear();
    EXPECT_EQ(parse({"kvra2", "-o", "y.svg", "--dpi", "203", "ABC"}, second, error), ParseOutcome::Run) << error;
    EXPECT_EQ(second.output, "y.svg");
    EXPECT_EQ(second.dpi, 203.0f);
    ASSERT_TRUE(second.data);
    EXPECT_EQ(*second.data, "ABC");
}

TEST(OptionParsing, ManyCallsGiveTheSameRecord) {
    for (int round = 0; round < 3; ++round) {
        ToolOptions options;
        std::string error;
        ASSERT_EQ(parse({"kvra2", "--gs1", "-j", "3", "--batch", "lines.txt", "-o", "l.png"}, options, error),
                  ParseOutcome::Run)
            << error;
        EXPECT_TRUE(options.gs1);
        EXPECT_EQ(options.jobs, 3u);
        ASSERT_TRUE(options.batchFile);
        EXPECT_EQ(*options.batchFile, "lines.txt");
        EXPECT_FALSE(options.data);
    }
}

}  // namespace
