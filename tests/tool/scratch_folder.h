// A fresh folder per test, removed afterwards, for the tool's output files.
#ifndef KVRA2_TEST_SCRATCH_FOLDER_H
#define KVRA2_TEST_SCRATCH_FOLDER_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string pathOf(const std::string& name) const { return folder + "/" + name; }
    // Every entry of the folder, hidden ones included, sorted.
    std::vector<std::string> entries() const;
    // Runs the tool with -o x.png in this folder and args after it: a usage
    // error (status 2) with exactly message on standard error, and no file.
    void expectUsageErrorAndNoFile(const std::vector<std::string>& args, const std::string& message) const;

    std::string folder;
};

std::string fileContents(const std::string& path);
bool fileExists(const std::string& path);

#endif
