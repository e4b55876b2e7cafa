// What an output name already stands for: a file's mode is kept, a symbolic
// link is replaced rather than written through, another hard link keeps the
// old contents, anything else is left alone with an error, and a name as
// long as the folder allows is written.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

class OutputTarget : public ScratchFolderTest {
protected:
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(pathOf(name), std::ios::binary) << text;
    }
    struct stat statOf(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(lstat(pathOf(name).c_str(), &info), 0) << name;
        return info;
    }
};

TEST_F(OutputTarget, AReplacedFileKeepsItsMode) {
    for (mode_t mode : {0600, 0640, 0604, 0444}) {
        writeText("kept.png", "old");
        ASSERT_EQ(chmod(pathOf("kept.png").c_str(), mode), 0);
        ToolRun run = runTool({"-o", pathOf("kept.png"), "X"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(statOf("kept.png").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_NE(fileContents(pathOf("kept.png")), "old");
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"kept.png"});
}

TEST_F(OutputTarget, ANewFileHasTheUsualModeForTheUmask) {
    ToolRun run =
        runProgram({"/bin/sh", "-c", "umask 027 && exec \"$0\" \"$@\"", KVRA2_TOOL_PATH, "-o", pathOf("new.svg"), "X"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(statOf("new.svg").st_mode & 07777, 0640u);
}

TEST_F(OutputTarget, ASymbolicLinkIsReplacedAndWhatItPointsToIsUntouched) {
    writeText("victim", "precious");
    ASSERT_EQ(chmod(pathOf("victim").c_str(), 0600), 0);
    ASSERT_EQ(symlink(pathOf("victim").c_str(), pathOf("label.png").c_str()), 0);
    ToolRun run = runTool({"-o", pathOf("label.png"), "X"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileContents(pathOf("victim")), "precious");
    struct stat label = statOf("label.png");
    EXPECT_TRUE(S_ISREG(label.st_mode));
    EXPECT_EQ(fileContents(pathOf("label.png")).substr(1, 3), "PNG");
    EXPECT_EQ(entries(), (std::vector<std::string>{"label.png", "victim"}));
}

TEST_F(OutputTarget, ADanglingSymbolicLinkIsReplacedToo) {
    ASSERT_EQ(symlink(pathOf("nowhere/at/all").c_str(), pathOf("label.pbm").c_str()), 0);
    ToolRun run = runTool({"-o", pathOf("label.pbm"), "X"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(S_ISREG(statOf("label.pbm").st_mode));
}

TEST_F(OutputTarget, AnotherHardLinkKeepsTheOldContents) {
    writeText("label.svg", "old");
    ASSERT_EQ(link(pathOf("label.svg").c_str(), pathOf("other").c_str()), 0);
    ToolRun run = runTool({"-o", pathOf("label.svg"), "X"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileContents(pathOf("other")), "old");
    EXPECT_NE(fileContents(pathOf("label.svg")), "old");
    EXPECT_EQ(statOf("label.svg").st_nlink, 1u);
}

TEST_F(OutputTarget, NeitherFileNorLinkIsLeftAsItIs) {
    ASSERT_EQ(mkfifo(pathOf("pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(pathOf("folder.png").c_str(), 0700), 0);
    for (auto [name, why] :
         {std::pair{"pipe.png", "it exists and is not a regular file"}, std::pair{"folder.png", "Is a directory"}}) {
        ToolRun run = runTool({"-o", pathOf(name), "X"});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(run.err, "kvra2: cannot write '" + pathOf(name) + "': " + why + "\n");
    }
    EXPECT_TRUE(S_ISFIFO(statOf("pipe.png").st_mode));
    EXPECT_TRUE(S_ISDIR(statOf("folder.png").st_mode));
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder.png", "pipe.png"}));
}

// The temporary beside the target adds to its name; a name as long as the
// folder allows is still written, and only the target is left.
TEST_F(OutputTarget, ANameAsLongAsTheFolderAllowsIsWritten) {
    for (std::size_t length : {247u, 248u, 254u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".png";
        ToolRun run = runTool({"-o", pathOf(name), "X"});
        EXPECT_EQ(run.exitCode, 0) << length << ": " << run.err;
        EXPECT_EQ(entries(), std::vector<std::string>{name}) << length;
        unlink(pathOf(name).c_str());
    }
}

}  // namespace
