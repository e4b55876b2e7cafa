// The kvra2 tool against zint's command line, each run as a fresh process
// the way a user runs it, timed side by side in the same run: one label
// (with text, without, GS1, and the first label with an empty cache folder,
// each also against the floor: a static program that writes one PNG with
// libpng and does nothing else), a batch of 10,000 serials as PNG at 300 dpi (all cores and -j 1), and a
// PBM batch. zint draws the same symbol at the same size: X of 6 dots
// (--scale=3, our 0.5 mm in whole dots at 300 dpi), bars 49 X high, quiet
// zones on. Files go to a fresh folder for every run of either tool, the
// clearing outside the clock. With KVRA2_BASELINE_TOOL naming an earlier
// kvra2 binary, the PBM batch is timed with it too (x_baseline).
#include "against_limit.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kLabelData = "SN00001234";
constexpr const char* kGs1Data = "(01)09501101530003(10)LOT42";
constexpr int kBatchLabels = 10000;
const std::vector<std::string> kZintSameSymbol = {"--scale=3", "--height=49", "--quietzones"};

// Runs argv in folder with its output streams on /dev/null and the
// environment given (the process's own when null); true when it exited 0.
bool runQuietly(std::vector<std::string> argv, const fs::path& folder, char** environment = environ) {
    std::vector<char*> raw;
    for (std::string& word : argv) raw.push_back(word.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// This process's environment with XDG_CACHE_HOME set to folder.
class CacheEnvironment {
public:
    explicit CacheEnvironment(const fs::path& folder) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "XDG_CACHE_HOME=", 15) != 0) words_.emplace_back(*entry);
        }
        words_.push_back("XDG_CACHE_HOME=" + folder.string());
        for (std::string& word : words_) pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// A folder of its own under base (TMPDIR by default), emptied between runs.
class BenchFolder {
public:
    explicit BenchFolder(const fs::path& base = fs::temp_directory_path()) {
        std::string pattern = (base / "kvra2-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end() + 1);
        path_ = mkdtemp(name.data()) != nullptr ? name.data() : std::string();
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path out() const { return path_ / "out"; }
    void clearOut() const {
        std::error_code ignored;
        fs::remove_all(out(), ignored);
        fs::create_directory(out());
    }

private:
    fs::path path_;
};

std::uintmax_t sizeOf(const fs::path& file) {
    std::error_code ignored;
    return fs::file_size(file, ignored);
}

// Times one run of argv in the output folder, freshly emptied outside the clock.
bool timeRun(benchmark::State& state, const BenchFolder& folder, const std::vector<std::string>& argv,
             BenchClock::duration& total) {
    state.PauseTiming();
    folder.clearOut();
    state.ResumeTiming();
    BenchClock::time_point start = BenchClock::now();
    bool ok = runQuietly(argv, folder.out());
    total += BenchClock::now() - start;
    if (!ok) state.SkipWithError((argv[0] + " failed").c_str());
    return ok;
}

std::vector<std::string> with(std::vector<std::string> argv, const std::vector<std::string>& more) {
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
}

// The CPU time (user and system) of the children waited for so far.
std::chrono::duration<double> childrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return std::chrono::duration<double>(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

// The one-label jobs: the tool's and zint's arguments after the output file.
struct OneLabel {
    std::vector<std::string> kvra2;
    std::vector<std::string> zint;
    bool emptyCache;
};

OneLabel oneLabelJob(std::int64_t kind) {
    switch (kind) {
    case 1: return {{"--no-text", kLabelData}, {"--notext", "-d", kLabelData}, false};
    case 2: return {{"--gs1", kGs1Data}, {"--barcode=GS1_128", "--gs1parens", "-d", kGs1Data}, false};
    case 3: return {{kLabelData}, {"-d", kLabelData}, true};
    default: return {{kLabelData}, {"-d", kLabelData}, false};
    }
}

// Argument: the job (0 with text, 1 without, 2 GS1, 3 with text and an
// empty cache folder, as a first run meets it). The tool keeps its font
// answers in a cache folder of the benchmark's own: warmed by one untimed
// run, or emptied outside the clock before every run. The programs run in
// turns, each into a freshly emptied folder. The peer is zint, but for the
// empty cache, whose peer is the same label with a warm cache (timed in the
// same turns; x_zint is then the ratio to zint). With an empty cache,
// cpu_ms is the tool's user and system time per run.
void oneLabelPng(benchmark::State& state) {
    BenchFolder folder;
    const OneLabel job = oneLabelJob(state.range(0));
    const fs::path cache = folder.path() / "cache";
    const fs::path warmCache = folder.path() / "warm-cache";
    CacheEnvironment environment(cache);
    CacheEnvironment warmEnvironment(warmCache);
    std::vector<std::string> kvra2 = with({KVRA2_TOOL_PATH, "-o", "x.png"}, job.kvra2);
    std::vector<std::string> zint = with(with({"zint", "-o", "z.png"}, kZintSameSymbol), job.zint);
    std::vector<std::string> floor = {KVRA2_FLOOR_PATH, "f.png"};
    folder.clearOut();
    if (!runQuietly(kvra2, folder.out(), environment.get()) ||
        !runQuietly(kvra2, folder.out(), warmEnvironment.get())) {
        state.SkipWithError("kvra2 failed");
        return;
    }
    BenchClock::duration ours{}, theirs{}, least{}, warm{};
    std::chrono::duration<double> ourCpu{};
    std::uintmax_t ourBytes = 0, theirBytes = 0;
    // Each program takes each place in the turn equally often: the one after
    // kvra2 would otherwise pay for its fsync's writeback.
    struct Program {
        const std::vector<std::string>* argv;
        char** environment;
        BenchClock::duration* total;
    };
    std::vector<Program> programs = {
        {&kvra2, environment.get(), &ours}, {&zint, environ, &theirs}, {&floor, environ, &least}};
    if (job.emptyCache) programs.push_back({&kvra2, warmEnvironment.get(), &warm});
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t place = 0; place < programs.size(); ++place) {
            const Program& program = programs[(turn + place) % programs.size()];
            const bool emptied = program.total == &ours;
            state.PauseTiming();
            folder.clearOut();
            if (job.emptyCache && emptied) {
                std::error_code ignored;
                fs::remove_all(cache, ignored);
            }
            state.ResumeTiming();
            const auto cpuBefore = childrenCpu();
            const BenchClock::time_point start = BenchClock::now();
            const bool ran = runQuietly(*program.argv, folder.out(), program.environment);
            *program.total += BenchClock::now() - start;
            if (emptied) ourCpu += childrenCpu() - cpuBefore;
            if (!ran) {
                state.SkipWithError(((*program.argv)[0] + " failed").c_str());
                return;
            }
            if (emptied) ourBytes = sizeOf(folder.out() / "x.png");
            if (program.total == &theirs) theirBytes = sizeOf(folder.out() / "z.png");
        }
        ++turn;
    }
    const double goals[] = {0.8, 0.7, 0.8, 1.2};
    const double goal = goals[state.range(0) & 3];
    if (job.emptyCache) {
        reportAgainstTimedLimit(state, ours, warm, goal);
        state.SetLabel("warm label");
        state.counters["x_zint"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
    } else {
        reportAgainstTimedLimit(state, ours, theirs, goal);
        state.SetLabel("zint");
    }
    state.counters["png_bytes"] = static_cast<double>(ourBytes);
    state.counters["zint_png_bytes"] = static_cast<double>(theirBytes);
    state.counters["x_zint_size"] = static_cast<double>(ourBytes) / static_cast<double>(theirBytes);
    state.counters["x_floor"] = static_cast<double>(ours.count()) / static_cast<double>(least.count());
    state.counters["zint_x_floor"] = static_cast<double>(theirs.count()) / static_cast<double>(least.count());
    // A first run's CPU time: fontconfig's configuration is most of it.
    if (job.emptyCache) state.counters["cpu_ms"] = ourCpu.count() * 1e3 / static_cast<double>(state.iterations());
}

fs::path writeSerials(const BenchFolder& folder, int count = kBatchLabels) {
    fs::path lines = folder.path() / "serials.txt";
    std::ofstream file(lines);
    for (int i = 1; i <= count; ++i) file << "SN" << 10000000 + i << '\n';
    return lines;
}

// Arguments: the worker count (0: the default, every core) and the format.
void batchAgainstZint(benchmark::State& state, const char* extension, const char* zintType, double goal,
                      bool withBaseline, bool withText = true) {
    BenchFolder folder;
    fs::path lines = writeSerials(folder);
    std::vector<std::string> kvra2 = {KVRA2_TOOL_PATH, "--batch", lines.string(), "-o", std::string("l.") + extension};
    std::vector<std::string> zint =
        with({"zint", "--batch", "-i", lines.string(), "--filetype", zintType}, kZintSameSymbol);
    if (!withText) {
        kvra2.push_back("--no-text");
        zint.push_back("--notext");
    }
    if (state.range(0) != 0) kvra2.insert(kvra2.end(), {"-j", std::to_string(state.range(0))});
    const char* baseline = withBaseline ? std::getenv("KVRA2_BASELINE_TOOL") : nullptr;
    std::vector<std::string> earlier = kvra2;
    if (baseline != nullptr) {
        earlier[0] = baseline;
        earlier.resize(withText ? 5 : 6);  // an earlier tool may know no -j
    }
    BenchClock::duration ours{}, theirs{}, before{};
    for (auto _ : state) {
        if (!timeRun(state, folder, kvra2, ours)) return;
        if (!timeRun(state, folder, zint, theirs)) return;
        if (baseline != nullptr && !timeRun(state, folder, earlier, before)) return;
    }
    reportAgainstTimedLimit(state, ours, theirs, goal);
    state.SetLabel("zint");
    double labels = static_cast<double>(state.iterations()) * kBatchLabels;
    state.counters["ms_per_label"] = std::chrono::duration<double, std::milli>(ours).count() / labels;
    state.counters["zint_ms_per_label"] = std::chrono::duration<double, std::milli>(theirs).count() / labels;
    if (baseline != nullptr) {
        state.counters["x_baseline"] = static_cast<double>(ours.count()) / static_cast<double>(before.count());
    }
}

void batchPng(benchmark::State& state) {
    batchAgainstZint(state, "png", "PNG", state.range(0) == 1 ? 0.4 : 0.04, false);
}

// Without the text line, which the platform draws one label at a time.
void batchPngNoText(benchmark::State& state) {
    batchAgainstZint(state, "png", "PNG", state.range(0) == 1 ? 1.0 : 0.25, false, false);
}

// zint writes no PBM; BMP is its nearest bilevel-friendly format.
void batchPbm(benchmark::State& state) { batchAgainstZint(state, "pbm", "BMP", 0, true); }

// The batch's speed-up curve: PNG at 300 dpi with text, N workers, on the
// machine's own file system (TMPDIR) and on tmpfs (/dev/shm). Each run of N
// workers is paired with a run of -j 1 on the same file system, in turns
// (which goes first alternates), so that the speed-up compares runs that
// met the same load: on a shared machine it moves between rows. zint's one
// worker is timed in the -j 1 row. cpu_ms_per_label is the tool's user and
// system time per label at N: flat when the workers do not slow each
// other. x_limit is N's time over -j 1's, with the goal of 8x at 15 jobs
// on the machine's own file system.
constexpr int kCurveLabels = 5000;
constexpr int kSpeedUpGoalJobs = 15;
constexpr double kSpeedUpGoal = 8;

std::map<std::string, double> zintCurveSeconds;  // by file system

void batchSpeedUp(benchmark::State& state, const char* fileSystem, const fs::path& base) {
    BenchFolder folder(base);
    if (folder.path().empty()) {
        state.SkipWithError("no folder for the batch");
        return;
    }
    fs::path lines = writeSerials(folder, kCurveLabels);
    const auto jobs = static_cast<int>(state.range(0));
    auto tool = [&](int count) {
        return std::vector<std::string>{KVRA2_TOOL_PATH, "--batch", lines.string(),       "-o",
                                        "l.png",         "-j",      std::to_string(count)};
    };
    const std::vector<std::string> kvra2 = tool(jobs);
    const std::vector<std::string> oneJob = tool(1);
    std::vector<std::string> zint =
        with({"zint", "--batch", "-i", lines.string(), "--filetype", "PNG"}, kZintSameSymbol);
    BenchClock::duration ours{}, single{}, theirs{};
    std::chrono::duration<double> cpu{};
    bool oneJobFirst = true;
    for (auto _ : state) {
        if (jobs != 1 && oneJobFirst && !timeRun(state, folder, oneJob, single)) return;
        std::chrono::duration<double> cpuBefore = childrenCpu();
        if (!timeRun(state, folder, kvra2, ours)) return;
        cpu += childrenCpu() - cpuBefore;
        if (jobs != 1 && !oneJobFirst && !timeRun(state, folder, oneJob, single)) return;
        if (jobs == 1 && !timeRun(state, folder, zint, theirs)) return;
        oneJobFirst = !oneJobFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    const double seconds = std::chrono::duration<double>(ours).count() / runs;
    if (jobs == 1) {
        single = ours;
        zintCurveSeconds[fileSystem] = std::chrono::duration<double>(theirs).count() / runs;
    }
    const bool goal = jobs == kSpeedUpGoalJobs && std::string(fileSystem) == "own";
    reportAgainstTimedLimit(state, ours, single, goal ? 1 / kSpeedUpGoal : 0);
    state.counters["ms_per_label"] = seconds * 1e3 / kCurveLabels;
    state.counters["cpu_ms_per_label"] = cpu.count() * 1e3 / (runs * kCurveLabels);
    state.counters["speed_up"] = static_cast<double>(single.count()) / static_cast<double>(ours.count());
    if (zintCurveSeconds[fileSystem] > 0) state.counters["x_zint"] = seconds / zintCurveSeconds[fileSystem];
}

void speedUpOwnFileSystem(benchmark::State& state) { batchSpeedUp(state, "own", fs::temp_directory_path()); }
void speedUpTmpfs(benchmark::State& state) { batchSpeedUp(state, "tmpfs", "/dev/shm"); }

// 1 first, which the others are measured against, then doubling up to
// every core.
void curveJobs(benchmark::internal::Benchmark* benchmark) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int jobs = 1; jobs < cores; jobs *= 2) benchmark->Arg(jobs);
    benchmark->Arg(cores);
}

}  // namespace

BENCHMARK(speedUpOwnFileSystem)
    ->Name("Tool/Batch5000PngSpeedUpOwnFileSystem")
    ->ArgName("jobs")
    ->Apply(curveJobs)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(speedUpTmpfs)
    ->Name("Tool/Batch5000PngSpeedUpTmpfs")
    ->ArgName("jobs")
    ->Apply(curveJobs)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(oneLabelPng)
    ->Name("Tool/OneLabelPng300DpiVsZint")
    ->ArgName("job")  // 0 with text, 1 without, 2 GS1, 3 first label with an empty cache
    ->DenseRange(0, 3)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(batchPng)
    ->Name("Tool/Batch10000Png300DpiVsZint")
    ->ArgName("jobs")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(batchPngNoText)
    ->Name("Tool/Batch10000Png300DpiNoTextVsZint")
    ->ArgName("jobs")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(batchPbm)
    ->Name("Tool/Batch10000PbmVsZintBmp")
    ->ArgName("jobs")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
