// The run's end by a signal or a failing output: a reader that goes away,
// a full disk, Ctrl-C, SIGTERM or SIGHUP in a batch, a text line or a
// resolution the output cannot hold. One line, exit 1, and no partial or
// temporary file, ever; an ignored SIGHUP stays ignored.
#include "image_files.h"
#include "scratch_folder.h"
#include "tool_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

class SignalsAndErrors : public ScratchFolderTest {
protected:
    void writeSerials(const std::string& name, int count) {
        std::ofstream file(pathOf(name), std::ios::binary);
        for (int i = 1; i <= count; ++i) file << "SN" << 10000000 + i << '\n';
    }
    // Files whose names start with a dot: the temporary files.
    std::vector<std::string> hiddenEntries() const {
        std::vector<std::string> hidden;
        for (const std::string& name : entries()) {
            if (name[0] == '.') hidden.push_back(name);
        }
        return hidden;
    }
};

// The shell runs what comes first in its script, then becomes the tool, so
// that the test can signal the tool itself.
pid_t startTool(const std::string& first, const std::vector<std::string>& args, const std::string& errPath) {
    std::vector<std::string> argv = {"/bin/sh", "-c", first + " exec \"$@\" 2>\"$0\"", errPath, KVRA2_TOOL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, raw.data(), environ), 0);
    return pid;
}

TEST_F(SignalsAndErrors, AReaderThatGoesAwayIsOneLineAndExitOne) {
    // The reader is gone before the tool writes a byte.
    ToolRun run =
        runProgram({"/bin/sh", "-c", "( sleep 0.3; \"$0\" -o -; echo \"exit $?\" >&2 ) | true", KVRA2_TOOL_PATH},
                   folder, {"TMPDIR=" + folder});
    EXPECT_EQ(run.err, "kvra2: cannot write to standard output: Broken pipe\nexit 1\n");
    EXPECT_TRUE(entries().empty());
}

TEST_F(SignalsAndErrors, AFullStandardOutputIsOneLineAndExitOne) {
    ToolRun run =
        runProgram({"/bin/sh", "-c", "exec \"$0\" -o - >/dev/full", KVRA2_TOOL_PATH}, folder, {"TMPDIR=" + folder});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kvra2: cannot write to standard output: No space left on device\n");
    EXPECT_TRUE(entries().empty());
}

// A file system of its own, filled to the last byte.
class FullDisk : public SignalsAndErrors {
protected:
    void SetUp() override {
        SignalsAndErrors::SetUp();
        disk = pathOf("disk");
        ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
        if (geteuid() != 0 || mount("kvra2-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "no small tmpfs to fill (needs root): " << std::strerror(errno);
        }
        mounted = true;
        std::ofstream filler(disk + "/filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
    }
    void TearDown() override {
        if (mounted) umount(disk.c_str());
        SignalsAndErrors::TearDown();
    }
    std::vector<std::string> diskEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string disk;
    bool mounted = false;
};

TEST_F(FullDisk, AFileIsOneLineNamingItAndNothingStays) {
    for (const char* name : {"label.png", "label.pbm", "label.svg"}) {
        std::string path = disk + "/" + name;
        ToolRun run = runTool({"-o", path, "X"});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(run.err, "kvra2: cannot write '" + path + "': No space left on device\n");
    }
    EXPECT_EQ(diskEntries(), std::vector<std::string>{"filler"});
}

TEST_F(FullDisk, StopsTheBatchWithOneLine) {
    writeSerials("serials.txt", 50);
    ToolRun run = runTool({"--batch", pathOf("serials.txt"), "-o", disk + "/label.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kvra2: cannot write '" + disk + "/label-0001.png': No space left on device\n");
    EXPECT_EQ(diskEntries(), std::vector<std::string>{"filler"});
}

// The one output of a whole batch fails alike whether the disk fills while
// its labels come in or once they are all made.
TEST_F(FullDisk, AWholeBatchInOneFileIsOneLineAndNothingStays) {
    struct Case {
        std::vector<std::string> options;
        const char* name;
        int lines;
    };
    const Case cases[] = {{{"--zpl-stream"}, "labels.zpl", 50},
                          {{"--zpl-stream"}, "labels.zpl", 2000},
                          {{"--sheet", "a4"}, "sheets.pdf", 50}};
    for (const Case& batch : cases) {
        SCOPED_TRACE(std::string(batch.name) + ", " + std::to_string(batch.lines) + " lines");
        writeSerials("serials.txt", batch.lines);
        const std::string path = disk + "/" + batch.name;
        std::vector<std::string> args = {"--batch", pathOf("serials.txt"), "-o", path};
        args.insert(args.end(), batch.options.begin(), batch.options.end());
        ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "kvra2: cannot write '" + path + "': No space left on device\n");
        EXPECT_EQ(diskEntries(), std::vector<std::string>{"filler"});
    }
}

// A read-only file system refuses the first file as it would every other.
TEST_F(SignalsAndErrors, AReadOnlyFolderStopsTheBatchWithOneLine) {
    std::string disk = pathOf("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    if (geteuid() != 0 || mount("kvra2-test", disk.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
        GTEST_SKIP() << "no read-only tmpfs (needs root): " << std::strerror(errno);
    }
    writeSerials("serials.txt", 50);
    for (const char* jobs : {"1", "8"}) {
        ToolRun run = runTool({"--batch", pathOf("serials.txt"), "-j", jobs, "-o", disk + "/label.png"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "kvra2: cannot write '" + disk + "/label-0001.png': Read-only file system\n") << jobs;
    }
    umount(disk.c_str());
}

TEST_F(SignalsAndErrors, TextTooLargeToDrawIsAnError) {
    ToolRun run = runTool({"-o", pathOf("t.png"), "--text-size", "1967", "--dpi", "300"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is too large to draw at 300 dpi (platform status 11)"), std::string::npos) << run.err;
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_TRUE(entries().empty());
}

// A FONTCONFIG_FILE that fontconfig would read without end (a FIFO no one
// writes, a device) is not read: a text line then has no font, one line
// and exit 1, and a label without one is made. The bound only keeps a hang
// from taking the suite with it.
TEST_F(SignalsAndErrors, AFontconfigFileWithoutEndIsNotRead) {
    ASSERT_EQ(mkfifo(pathOf("fonts.conf").c_str(), 0600), 0);
    for (const std::string& file : {pathOf("fonts.conf"), std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> environment = {"FONTCONFIG_FILE=" + file};
        ToolRun run =
            runProgram({"timeout", "60", KVRA2_TOOL_PATH, "--font", "DejaVu Sans", "-o", pathOf("t.png"), "X1"}, folder,
                       environment);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("could not be drawn at 300 dpi: fontconfig finds no font"), std::string::npos)
            << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        ToolRun plain = runProgram({"timeout", "60", KVRA2_TOOL_PATH, "--no-text", "-o", pathOf("n.png"), "X1"}, folder,
                                   environment);
        EXPECT_EQ(plain.exitCode, 0) << plain.err;
        // The built-in face never asks fontconfig.
        ToolRun builtIn =
            runProgram({"timeout", "60", KVRA2_TOOL_PATH, "-o", pathOf("b.png"), "X1"}, folder, environment);
        EXPECT_EQ(builtIn.exitCode, 0) << builtIn.err;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"b.png", "fonts.conf", "n.png"}));
}

TEST_F(SignalsAndErrors, AResolutionPngCannotRecordIsAnError) {
    for (const char* dpi : {"6e7", "1e9"}) {
        ToolRun run = runTool({"-o", pathOf("d.png"), "--dpi", dpi});
        EXPECT_EQ(run.exitCode, 1) << dpi;
        EXPECT_NE(run.err.find("PNG records at most 2^31 - 1 pixels per metre (54546084 dpi)"), std::string::npos)
            << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    }
    EXPECT_TRUE(entries().empty());
}

// Every file the batch left is whole and no temporary file stays, however
// early or late the signal comes.
TEST_F(SignalsAndErrors, EndingSignalsInABatchLeaveOnlyWholeFiles) {
    writeSerials("serials.txt", 400);
    std::string errPath = pathOf("err.txt");
    int trial = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (int delayMs : {0, 2, 5, 10, 20, 40, 80}) {
            SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(delayMs) + " ms");
            std::string out = pathOf("out" + std::to_string(++trial));
            ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
            pid_t pid =
                startTool("", {"--batch", pathOf("serials.txt"), "-o", out + "/l.png", "--dpi", "600"}, errPath);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            kill(pid, signal);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            std::size_t whole = 0;
            for (const auto& entry : std::filesystem::directory_iterator(out)) {
                std::string name = entry.path().filename().string();
                ASSERT_NE(name[0], '.') << "temporary file left: " << name;
                ASSERT_TRUE(readPng(fileContents(entry.path().string()))) << name << " is not whole";
                ++whole;
            }
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
            } else {
                EXPECT_EQ(whole, 400u) << "the run ended without the signal";
            }
        }
    }
}

// Whether pid has a file of folder open: a hidden temporary, or an unnamed
// one, which /proc shows as "folder/#inode (deleted)".
bool writesInto(pid_t pid, const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string()[0] == '.') return true;
    }
    std::error_code gone;
    const std::string canonical = std::filesystem::canonical(folder).string() + "/";
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
        std::string target = std::filesystem::read_symlink(fd.path(), gone).string();
        if (!gone && target.rfind(canonical, 0) == 0) return true;
    }
    return false;
}

// One label needs no watcher thread: a signal while its file is written
// (sent as soon as the temporary file appears) or before still leaves no
// temporary file, and no label file either.
TEST_F(SignalsAndErrors, EndingSignalsDuringOneLabelLeaveNoFile) {
    std::string errPath = pathOf("err.txt");
    int trial = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (bool whileWriting : {false, true}) {
            SCOPED_TRACE(std::to_string(signal) + (whileWriting ? " while writing" : " at once"));
            std::string out = pathOf("one" + std::to_string(++trial));
            ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
            // Big enough to take a while to write.
            pid_t pid = startTool(
                "", {"-o", out + "/l.png", "--dpi", "2400", "--rotate", "90", "LONG DATA 0123456789 ABCDEFGHIJ"},
                errPath);
            for (int wait = 0; whileWriting && wait < 20000; ++wait) {
                if (writesInto(pid, out)) break;
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            }
            kill(pid, signal);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended without the signal";
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_TRUE(std::filesystem::is_empty(out)) << "a file was left";
        }
    }
}

// SIGKILL, which no process can catch, while a batch replaces files: each
// new file is unnamed while it is written, so a kill then leaves the old
// file and no temporary name. A ZPL stream, one file for the whole batch,
// is killed while it is written (its lines come through a pipe that the
// test holds open). A batch of one file per line is killed at several
// moments: no call puts an unnamed file over a name, so a kill between the
// link to a hidden name and its rename leaves that name, but only ever
// with the whole new label, as every other name holds a whole one.
TEST_F(SignalsAndErrors, SigkillWhileReplacingLeavesNoTemporaryName) {
    const std::string out = pathOf("out");
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    std::ofstream(out + "/all.zpl", std::ios::binary) << "old";
    ASSERT_EQ(mkfifo(pathOf("lines").c_str(), 0600), 0);
    pid_t pid = startTool("", {"--batch", pathOf("lines"), "--zpl-stream", "--dpi", "203", "-o", out + "/all.zpl"},
                          pathOf("err.txt"));
    const int lines = open(pathOf("lines").c_str(), O_WRONLY | O_CLOEXEC);  // once the tool reads
    ASSERT_GE(lines, 0) << std::strerror(errno);
    ASSERT_EQ(write(lines, "A1\nA2\n", 6), 6);
    bool writing = false;
    for (int wait = 0; !writing && wait < 20000; ++wait) {
        writing = writesInto(pid, out);
        if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    const auto namesInOut = [&out] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename());
        return names;
    };
    EXPECT_TRUE(writing) << "the stream's file never opened";
    EXPECT_EQ(namesInOut(), std::vector<std::string>{"all.zpl"}) << "a temporary name while the stream is written";
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(lines);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(namesInOut(), std::vector<std::string>{"all.zpl"});
    EXPECT_EQ(fileContents(out + "/all.zpl"), "old");

    writeSerials("serials.txt", 200);
    const std::vector<std::string> batch = {"--batch", pathOf("serials.txt"), "-o", out + "/l.png", "--dpi", "300"};
    ASSERT_EQ(runTool(batch).exitCode, 0);
    for (int delayMs : {0, 2, 5, 10, 20, 40, 80}) {
        SCOPED_TRACE("after " + std::to_string(delayMs) + " ms");
        pid = startTool("", batch, pathOf("err.txt"));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            if (name != "all.zpl") {
                ASSERT_TRUE(readPng(fileContents(entry.path().string()))) << name << " is not whole";
            }
            if (name[0] == '.') std::filesystem::remove(entry.path());
        }
    }
}

TEST_F(SignalsAndErrors, AnIgnoredHangUpStaysIgnored) {
    writeSerials("serials.txt", 300);
    pid_t pid = startTool("trap '' HUP;", {"--batch", pathOf("serials.txt"), "-o", pathOf("l.pbm")}, pathOf("err.txt"));
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(pid, SIGHUP);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileContents(pathOf("err.txt")), "kvra2: 300 of 300 labels written, 0 failed\n");
    EXPECT_TRUE(hiddenEntries().empty());
}

}  // namespace
