// A batch reads its lines as the workers take them: its peak memory does
// not grow with the number of lines, nor with a line's length. Lines the
// tool refuses at once keep the run short; the peak is the child's own
// (ru_maxrss).
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define KVRA2_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVRA2_UNDER_ASAN 1
#endif
#endif

namespace {

class BatchMemory : public ScratchFolderTest {
protected:
    // Kilobytes at the peak of a batch of that many lines, or -1.
    long peakKilobytes(std::size_t lines) {
        const std::string input = pathOf("lines.txt");
        std::FILE* file = std::fopen(input.c_str(), "wb");
        if (file == nullptr) return -1;
        // A control character no Code 128 set in the tool's text reading
        // takes: each line is refused without a label.
        for (std::size_t i = 0; i < lines; ++i) std::fputs("0123456789012345678901234567890123456789\x7f\n", file);
        std::fclose(file);
        int exitCode = -1;
        return peakKilobytesOf(input, exitCode);
    }

    // Kilobytes at the peak of a batch of input, or -1; its exit status in exitCode.
    long peakKilobytesOf(std::string input, int& exitCode) {
        std::string tool = KVRA2_TOOL_PATH;
        std::string output = pathOf("label.png");
        std::vector<char*> argv = {
            tool.data(),   const_cast<char*>("--batch"), input.data(),           const_cast<char*>("-o"),
            output.data(), const_cast<char*>("-j"),      const_cast<char*>("2"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
        exitCode = WEXITSTATUS(status);
        return usage.ru_maxrss;
    }
};

TEST_F(BatchMemory, PeakDoesNotGrowWithTheLines) {
#ifdef KVRA2_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer holds freed memory back: the peak grows with every allocation";
#endif
    const long few = peakKilobytes(2000);
    const long many = peakKilobytes(200000);
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    // Read whole, 200,000 lines of 41 bytes would add some 19 MB.
    EXPECT_LT(many - few, 4 * 1024) << few << " KB for 2,000 lines, " << many << " KB for 200,000";
}

// A device that never ends a line: refused after the longest line's
// bytes, where reading it whole grew to gigabytes before failing.
TEST_F(BatchMemory, AnEndlessLineIsRefusedWithoutGrowing) {
#ifdef KVRA2_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer's own memory dwarfs the bound";
#endif
    int exitCode = -1;
    const long endless = peakKilobytesOf("/dev/zero", exitCode);
    ASSERT_GT(endless, 0);
    EXPECT_EQ(exitCode, 1);
    EXPECT_LT(endless, 32 * 1024) << endless << " KB";
}

}  // namespace
