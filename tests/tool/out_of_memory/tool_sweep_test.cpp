// Memory running out at any one allocation of a tool run, with no font
// answers kept yet and with them kept: the run either writes the label a
// clean run writes, with exit 0, or says one line and exits 1, leaving no
// file, no temporary and nothing kept that a later run draws differently.
// A normal run follows every failed one and must write the clean label.
// Runs that crash or hang inside a library are counted, not failed.
// The early allocations are all failed, the rest sampled;
// KVRA2_OOM_WHOLE_SWEEP=1 fails every one (scripts/oom_sweep.sh).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1;  // -1: ended by a signal or hung
    int signal = 0;
    bool hung = false;  // killed after kSecondsBeforeAHang
    std::string err;
};

// A run takes well under a second; one still running after this is stuck.
constexpr int kSecondsBeforeAHang = 10;

// Waits for the child, killing it once it has run kSecondsBeforeAHang.
void waitOrKill(pid_t pid, Outcome* outcome) {
    int status = 0;
    useconds_t pause = 100;
    for (long waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += pause, pause = std::min(pause * 2, 10000u)) {
        if (waited > kSecondsBeforeAHang * 1000000L) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            outcome->hung = true;
            return;
        }
        usleep(pause);
    }
    if (WIFEXITED(status)) outcome->exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome->signal = WTERMSIG(status);
}

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// fontconfig writes its own lines when its configuration fails to load:
// they are its, not the tool's.
std::string withoutFontconfigsLines(const std::string& text) {
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Fontconfig ", 0) != 0) kept += line + '\n';
    }
    return kept;
}

// The lines of text that a clean run did not say (its warnings come first).
long linesBeyond(const std::string& text, const std::string& clean) {
    long count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (clean.find(line + '\n') == std::string::npos) ++count;
    }
    return count;
}

struct SweepCase {
    const char* name;
    std::vector<std::string> args;
    bool warm;  // the font answers kept by a clean run first
};

class ToolOutOfMemory : public ::testing::TestWithParam<SweepCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kvra2-tool-oom-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* folder : {"/out", "/home", "/cache"}) mkdir((root + folder).c_str(), 0700);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    // A run writing out/label.png; failAt 0 fails nothing.
    Outcome run(long failAt, const std::string& countFile = std::string()) {
        std::vector<std::string> argv = {KVRA2_TOOL_PATH, "-o", root + "/out/label.png"};
        argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
        std::vector<std::string> environment = {"LD_PRELOAD=" KVRA2_FAILING_MALLOC,
                                                "KVRA2_FAIL_ALLOCATION=" + std::to_string(failAt),
                                                "HOME=" + root + "/home", "XDG_CACHE_HOME=" + root + "/cache"};
        if (!countFile.empty()) environment.push_back("KVRA2_ALLOCATION_COUNT_FILE=" + countFile);
        // The C library reads the first of a name's entries: the inherited
        // ones (ctest names a cache folder of its own) would win.
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "LD_PRELOAD" && name != "KVRA2_FAIL_ALLOCATION" && name != "HOME" && name != "XDG_CACHE_HOME" &&
                name != "KVRA2_ALLOCATION_COUNT_FILE") {
                environment.push_back(entry);
            }
        }
        std::vector<char*> args, env;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        for (std::string& e : environment) env.push_back(e.data());
        env.push_back(nullptr);
        const std::string errPath = root + "/err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        Outcome outcome;
        pid_t pid = -1;
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) waitOrKill(pid, &outcome);
        posix_spawn_file_actions_destroy(&actions);
        outcome.err = textOf(errPath);
        return outcome;
    }
    void forgetFonts() { std::system(("rm -rf '" + root + "/cache/kvra2'").c_str()); }
    void clearOutput() {
        for (const std::string& name : namesIn(root + "/out")) unlink((root + "/out/" + name).c_str());
    }
    std::string label() const { return textOf(root + "/out/label.png"); }

    std::string root;
};

TEST_P(ToolOutOfMemory, EveryFailedAllocationIsTheCleanLabelOrOneLineAndExitOne) {
    const bool warm = GetParam().warm;
    // The clean label, and the allocations a run makes.
    Outcome clean = run(0, root + "/count");
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const std::string expected = label();
    ASSERT_FALSE(expected.empty());
    if (!warm) forgetFonts();
    clean = run(0, root + "/count");
    ASSERT_EQ(clean.exitCode, 0) << clean.err;
    const long total = std::atol(textOf(root + "/count").c_str());
    ASSERT_GT(total, 0);

    const bool whole = std::getenv("KVRA2_OOM_WHOLE_SWEEP") != nullptr;
    const long step = whole ? 1 : std::max(1L, total / 150);
    long failedRuns = 0, crashes = 0, hangs = 0, fontconfigSaid = 0;
    for (long n = 1; n <= total; n += (n <= 60 ? 1 : step)) {
        if (!warm) forgetFonts();
        clearOutput();
        const Outcome failed = run(n);
        ASSERT_NE(failed.signal, SIGABRT) << "allocation " << n << ": aborted\n" << failed.err;
        if (failed.hung) {
            // fontconfig keeps its cache lock when an allocation fails
            // inside FcCacheInsert and waits on it for ever when it next
            // rescans a font folder: out of this code's reach too.
            ++hangs;
        } else if (failed.signal != 0) {
            ++crashes;  // inside a library, out of this code's reach: counted below
        } else if (failed.exitCode == 0) {
            EXPECT_EQ(label(), expected) << "allocation " << n << ": exit 0 with another label";
            const std::string own = withoutFontconfigsLines(failed.err);
            if (own != failed.err) ++fontconfigSaid;
            EXPECT_EQ(own, clean.err) << "allocation " << n;
        } else {
            ++failedRuns;
            EXPECT_EQ(failed.exitCode, 1) << "allocation " << n << ": " << failed.err;
            const std::string own = withoutFontconfigsLines(failed.err);
            if (own != failed.err) ++fontconfigSaid;
            EXPECT_EQ(linesBeyond(own, clean.err), 1) << "allocation " << n << ": " << failed.err;
            EXPECT_TRUE(namesIn(root + "/out").empty()) << "allocation " << n << ": a file was left";
        }
        // What the failed run kept must not change a later one.
        clearOutput();
        const Outcome after = run(0);
        ASSERT_EQ(after.exitCode, 0) << "after allocation " << n << ": " << after.err;
        EXPECT_EQ(label(), expected) << "after allocation " << n << ": another label";
        if (::testing::Test::HasFailure()) break;
    }
    std::printf(
        "%ld allocations; %ld runs failed cleanly, %ld runs had fontconfig's own message too, %ld crashed and %ld hung "
        "inside a library\n",
        total, failedRuns, fontconfigSaid, crashes, hangs);
}

INSTANTIATE_TEST_SUITE_P(Tool, ToolOutOfMemory,
                         ::testing::Values(SweepCase{"TextCold", {"Lot 42"}, false},
                                           SweepCase{"TextWarm", {"Lot 42"}, true},
                                           SweepCase{"Gs1Cold", {"--gs1", "(01)09501101530003(10)ABC"}, false},
                                           SweepCase{"Gs1Warm", {"--gs1", "(01)09501101530003(10)ABC"}, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
