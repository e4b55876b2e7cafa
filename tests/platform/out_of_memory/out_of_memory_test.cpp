// Memory running out during a process's first label with a text line never
// crashes, aborts or hangs it: every call through the platform's C surface
// and wrapper classes ends with a status or a null object, and once memory
// is back the same process draws and saves a label. Each failure point runs
// in a child process of its own, so that an abort is seen as one.
#include <execinfo.h>
#include <fcntl.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "first_render.h"
#include "gdiplus.h"

namespace {

constexpr int kSecondsBeforeAHang = 30;
constexpr int kChildrenAtOnce = 8;

std::string scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kvra2-oom-XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}

void removeFolder(const std::string& folder) {
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
}

// A crash prints where it happened before the child dies of it.
void reportCrash(int caught) {
    void* frames[64];
    int count = backtrace(frames, 64);
    static const char kHeader[] = "crashed at:\n";
    if (write(STDERR_FILENO, kHeader, sizeof kHeader - 1) < 0) _exit(100);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    std::signal(caught, SIG_DFL);
    std::raise(caught);
}

// The kept font answers a warm child starts from, or none for a cold one.
struct Start {
    const char* name;
    bool keptFonts;
};

// Runs in the child: its own home and cache folder, a failure armed for
// the first render, then a second render with memory back. Exit codes: 0
// fine, 1 the first render gave a status outside GDI+'s set, 2 the second
// render failed; the fault goes to standard error.
[[noreturn]] void childRender(const std::string& home, const std::string& folder, const std::string& keptCache,
                              long nth, bool persistent, int countPipe) {
    alarm(kSecondsBeforeAHang);
    for (int caught : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(caught, reportCrash);
    void* warmUp[1];
    backtrace(warmUp, 1);  // loads the unwinder before memory runs out
    // One home for all (fontconfig's answers depend on it), a cache folder each.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    if (!keptCache.empty()) {
        mkdir((folder + "/cache").c_str(), 0700);
        mkdir((folder + "/cache/kvra2").c_str(), 0700);
        std::ifstream in(keptCache, std::ios::binary);
        std::ofstream out(folder + "/cache/kvra2/fonts.cache", std::ios::binary);
        out << in.rdbuf();
    }
    const std::string firstPath = folder + "/first.png";
    const std::string secondPath = folder + "/second.png";
    const std::u16string first(firstPath.begin(), firstPath.end());
    const std::u16string second(secondPath.begin(), secondPath.end());
    armAllocationFailure(nth, persistent);
    RenderFault fault = firstRender(first.c_str(), false);
    disarmAllocationFailure();
    if (countPipe >= 0) {
        long counted = allocationsSinceArmed();
        if (write(countPipe, &counted, sizeof counted) != sizeof counted) _exit(3);
    }
    if (fault.any()) {
        std::fprintf(stderr, "first render: %s\n", fault.text);
        _exit(1);
    }
    fault = firstRender(second.c_str(), true);
    if (fault.any()) {
        std::fprintf(stderr, "second render: %s\n", fault.text);
        _exit(2);
    }
    _exit(0);
}

std::string outcomeOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        int code = WEXITSTATUS(waitStatus);
        return code == 0 ? "" : "exit " + std::to_string(code);
    }
    if (WIFSIGNALED(waitStatus)) {
        int killedBy = WTERMSIG(waitStatus);
        return killedBy == SIGALRM ? "hang" : "signal " + std::to_string(killedBy) + " (" + strsignal(killedBy) + ")";
    }
    return "stopped";
}

class OutOfMemory : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override {
        folder = scratchFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(mkdir(home().c_str(), 0700), 0);
        // A cache written by an unarmed first render, for warm children.
        if (GetParam().keptFonts) {
            std::string prepared = folder + "/prepared";
            ASSERT_EQ(mkdir(prepared.c_str(), 0700), 0);
            ASSERT_EQ(runOne(prepared, "", 0, false, nullptr), "");
            keptCache = prepared + "/cache/kvra2/fonts.cache";
            ASSERT_EQ(access(keptCache.c_str(), R_OK), 0) << "the unarmed render kept its font answers";
        }
    }
    void TearDown() override { removeFolder(folder); }

    // One child from fork to exit; its outcome ("" when fine).
    std::string runOne(const std::string& childFolder, const std::string& cache, long nth, bool persistent,
                       long* counted) {
        int pipeEnds[2] = {-1, -1};
        if (counted != nullptr && pipe(pipeEnds) != 0) return "no pipe";
        pid_t child = fork();
        if (child == 0) childRender(home(), childFolder, cache, nth, persistent, pipeEnds[1]);
        if (pipeEnds[1] >= 0) close(pipeEnds[1]);
        if (child < 0) return "no fork";
        int status = 0;
        waitpid(child, &status, 0);
        if (counted != nullptr) {
            if (read(pipeEnds[0], counted, sizeof *counted) != sizeof *counted) *counted = -1;
            close(pipeEnds[0]);
        }
        return outcomeOf(status);
    }

    // Every failure point, a few children at a time; the outcomes that are
    // not fine, by failure point.
    std::map<long, std::string> sweep(const std::vector<long>& points, bool persistent) {
        std::map<long, std::string> faults;
        std::map<pid_t, long> running;
        std::size_t next = 0;
        while (next < points.size() || !running.empty()) {
            while (next < points.size() && running.size() < static_cast<std::size_t>(kChildrenAtOnce)) {
                const long nth = points[next++];
                const std::string childFolder = folder + "/" + (persistent ? "from-" : "at-") + std::to_string(nth);
                mkdir(childFolder.c_str(), 0700);
                pid_t child = fork();
                if (child == 0) childRender(home(), childFolder, keptCache, nth, persistent, -1);
                if (child < 0) {
                    faults[nth] = "no fork";
                    continue;
                }
                running[child] = nth;
            }
            int status = 0;
            pid_t done = waitpid(-1, &status, 0);
            if (done < 0) break;
            auto found = running.find(done);
            if (found == running.end()) continue;
            std::string outcome = outcomeOf(status);
            if (!outcome.empty()) faults[found->second] = outcome;
            running.erase(found);
        }
        return faults;
    }

    std::string home() const { return folder + "/home"; }

    std::string folder;
    std::string keptCache;
};

// Every one of the first allocations, then points spread evenly over the
// rest (primes apart, so that they fall on allocations of every kind).
std::vector<long> failurePoints(long total, long firstEach, long spread) {
    std::set<long> points;
    for (long n = 1; n <= firstEach && n <= total; ++n) points.insert(n);
    for (long i = 0; i < spread; ++i) points.insert(firstEach + 1 + (total - firstEach) * i / spread);
    points.insert(total);
    return std::vector<long>(points.begin(), points.end());
}

std::string described(const std::map<long, std::string>& faults) {
    std::ostringstream text;
    for (const auto& [nth, outcome] : faults) text << "  allocation " << nth << ": " << outcome << "\n";
    return text.str();
}

TEST_P(OutOfMemory, EveryFailedAllocationEndsInAStatusOrANull) {
    const std::string countFolder = folder + "/count";
    ASSERT_EQ(mkdir(countFolder.c_str(), 0700), 0);
    long total = 0;
    ASSERT_EQ(runOne(countFolder, keptCache, 0, false, &total), "");
    ASSERT_GT(total, 0);
    std::printf("a first render (%s) makes %ld allocations\n", GetParam().name, total);

    // CI samples the points; scripts/oom_sweep.sh fails every one of them.
    const bool whole = std::getenv("KVRA2_OOM_WHOLE_SWEEP") != nullptr;
    const std::vector<long> oncePoints = whole ? failurePoints(total, total, 0) : failurePoints(total, 200, 400);
    const std::vector<long> fromPoints = whole ? failurePoints(total, total, 0) : failurePoints(total, 20, 60);
    std::map<long, std::string> once = sweep(oncePoints, false);
    EXPECT_TRUE(once.empty()) << "one allocation failing:\n" << described(once);
    std::map<long, std::string> fromThenOn = sweep(fromPoints, true);
    EXPECT_TRUE(fromThenOn.empty()) << "every allocation failing from:\n" << described(fromThenOn);
    std::printf("one allocation failing: %zu points, %zu fine; every allocation failing from: %zu points, %zu fine\n",
                oncePoints.size(), oncePoints.size() - once.size(), fromPoints.size(),
                fromPoints.size() - fromThenOn.size());
}

INSTANTIATE_TEST_SUITE_P(Fonts, OutOfMemory,
                         ::testing::Values(Start{"FontconfigLoaded", false}, Start{"FontAnswersKept", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A bitmap that could not be made keeps saying why, whatever is asked of
// it next.
TEST(OutOfMemoryStatus, OfABitmapSurvivesSettingItsResolution) {
    pid_t child = fork();
    if (child == 0) {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) _exit(2);
        armAllocationFailure(1, true);
        Gdiplus::Bitmap bitmap(64, 64);  // the wrapper on the stack: only the native bitmap fails
        Gdiplus::Status made = bitmap.GetLastStatus();
        bitmap.SetResolution(300, 300);
        Gdiplus::Status after = bitmap.GetLastStatus();
        disarmAllocationFailure();
        _exit(made == Gdiplus::OutOfMemory && after == Gdiplus::OutOfMemory ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(outcomeOf(status), "");
}

}  // namespace
