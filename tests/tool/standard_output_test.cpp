// Output the tool could not deliver is a failure: a full disk or a reader
// that went away behind standard output is one line and exit 1, never a
// run reported as done (nor one ended by SIGPIPE).
#include "tool_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct StandardOutputCase {
    const char* name;
    std::vector<std::string> args;
};

const StandardOutputCase kCases[] = {
    {"Pattern", {"--pattern", "Hi"}},
    {"Help", {"--help"}},
    {"Version", {"--version"}},
    {"SymbolToStandardOutput", {"-o", "-", "Hi"}},
};

class LostStandardOutput : public ::testing::TestWithParam<StandardOutputCase> {};

std::string errorFileText(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

TEST_P(LostStandardOutput, AFullDiskIsOneLineAndExitOne) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", KVRA2_TOOL_PATH};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    ToolRun run = runProgram(argv);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
}

// The reading end is closed before the tool starts: its first write gets
// EPIPE, every time.
TEST_P(LostStandardOutput, AReaderThatWentAwayIsOneLineAndExitOne) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    char errTemplate[] = "/tmp/kvra2-stdout-err-XXXXXX";
    int errFd = mkstemp(errTemplate);
    ASSERT_GE(errFd, 0);
    std::vector<std::string> argv = {KVRA2_TOOL_PATH};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    std::vector<char*> raw;
    for (std::string& word : argv) raw.push_back(word.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    close(errFd);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string err = errorFileText(errTemplate);
    unlink(errTemplate);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(linesOf(err).size(), 1u) << err;
}

INSTANTIATE_TEST_SUITE_P(Tool, LostStandardOutput, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A run that writes nothing to a closed standard output has lost nothing.
TEST(StandardOutputClosed, IsNoFailureWhenNothingIsWrittenThere) {
    char folder[] = "/tmp/kvra2-stdout-closed-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ToolRun run = runProgram(
        {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-", KVRA2_TOOL_PATH, "-o", std::string(folder) + "/x.png", "Hi"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    unlink((std::string(folder) + "/x.png").c_str());
    rmdir(folder);
}

}  // namespace
