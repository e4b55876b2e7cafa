#include "scratch_folder.h"

#include "tool_run.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

void ScratchFolderTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvra2-tool-XXXXXX").string();
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    ASSERT_NE(mkdtemp(path.data()), nullptr);
    folder = path.data();
}

void ScratchFolderTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> ScratchFolderTest::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

void ScratchFolderTest::expectUsageErrorAndNoFile(const std::vector<std::string>& args,
                                                  const std::string& message) const {
    std::vector<std::string> all = {"-o", pathOf("x.png")};
    all.insert(all.end(), args.begin(), args.end());
    ToolRun run = runTool(all);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, message);
    EXPECT_TRUE(entries().empty());
}
