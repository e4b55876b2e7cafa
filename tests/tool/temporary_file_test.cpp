// An output file made for a free name is linked in without the name being
// looked at first; when something has taken the name by the time the file
// is complete, it is replaced as if it had been there from the start (a
// file keeps its mode and other links, a symbolic link is not followed),
// or left with the message it would have had then.
#include "scratch_folder.h"

#include "output/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class NameTakenMeanwhile : public ScratchFolderTest {
protected:
    struct stat statOf(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(lstat(pathOf(name).c_str(), &info), 0) << name;
        return info;
    }
};

// What takes the name, given the folder it makes any other file in.
struct Taker {
    const char* what;
    std::function<void(const std::string& target, const std::string& folder)> take;
    const char* refusal;  // null: the new file takes the name
};

TEST_F(NameTakenMeanwhile, IsReplacedAsBeforeOrLeftWithTheSameMessage) {
    const Taker takers[] = {
        {"a file",
         [](const std::string& target, const std::string& place) {
             writeText(target, "old");
             ASSERT_EQ(chmod(target.c_str(), 0604), 0);
             ASSERT_EQ(link(target.c_str(), (place + "/other").c_str()), 0);
         },
         nullptr},
        {"a symbolic link",
         [](const std::string& target, const std::string& place) {
             writeText(place + "/victim", "precious");
             ASSERT_EQ(symlink((place + "/victim").c_str(), target.c_str()), 0);
         },
         nullptr},
        {"a folder", [](const std::string& target, const std::string&) { ASSERT_EQ(mkdir(target.c_str(), 0700), 0); },
         "Is a directory"},
        {"a named pipe",
         [](const std::string& target, const std::string&) { ASSERT_EQ(mkfifo(target.c_str(), 0600), 0); },
         "it exists and is not a regular file"},
    };
    for (const Taker& taker : takers) {
        SCOPED_TRACE(taker.what);
        const std::string target = pathOf("label.png");
        WriteError error;
        std::optional<TemporaryFile> file = createTemporaryBeside(target, error);
        ASSERT_TRUE(file) << error.reason;
        if (!file->unnamed) {
            discardTemporary(*file);
            GTEST_SKIP() << "no unnamed files on this file system";
        }
        ASSERT_EQ(writeToTemporary(*file, "new", 3), 0);
        taker.take(target, folder);
        const std::vector<std::string> before = entries();
        const bool committed = commitTemporary(*file, target, error);
        EXPECT_EQ(entries(), before) << "a temporary name was left, or a name went";
        if (taker.refusal == nullptr) {
            ASSERT_TRUE(committed) << error.reason;
            EXPECT_TRUE(S_ISREG(statOf("label.png").st_mode));
            EXPECT_EQ(fileContents(target), "new");
        } else {
            EXPECT_FALSE(committed);
            EXPECT_EQ(error.reason, taker.refusal);
        }
        if (fileExists(pathOf("other"))) {
            EXPECT_EQ(statOf("label.png").st_mode & 07777, 0604u);
            EXPECT_EQ(fileContents(pathOf("other")), "old");
        }
        if (fileExists(pathOf("victim"))) {
            EXPECT_EQ(fileContents(pathOf("victim")), "precious");
        }
        for (const std::string& name : entries()) std::filesystem::remove_all(pathOf(name));
    }
}

// A free name stays free until the file is whole: the link is the only
// change, and nothing else appears beside it.
TEST_F(NameTakenMeanwhile, AFreeNameGetsTheWholeFileAndNothingElse) {
    const std::string target = pathOf("label.png");
    WriteError error;
    std::optional<TemporaryFile> file = createTemporaryBeside(target, error);
    ASSERT_TRUE(file) << error.reason;
    ASSERT_EQ(writeToTemporary(*file, "new", 3), 0);
    if (file->unnamed) {
        EXPECT_TRUE(entries().empty()) << "a name appeared before the file was whole";
    }
    ASSERT_TRUE(commitTemporary(*file, target, error)) << error.reason;
    EXPECT_EQ(entries(), std::vector<std::string>{"label.png"});
    EXPECT_EQ(fileContents(target), "new");
}

}  // namespace
