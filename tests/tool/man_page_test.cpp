// The manual page: every option --help lists is in it, so are the
// environment variables and files the tool uses, it is installed, and -V is
// --version.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <vector>

namespace {

// tools/kvra2.1 beside this test's own source.
std::string manPagePath() {
    std::string self = __FILE__;
    return self.substr(0, self.rfind("tests/tool/")) + "tools/kvra2.1";
}

// Every option --help names, "--dpi" or "-o", wherever it stands.
std::set<std::string> optionsInHelp() {
    std::string help = runTool({"--help"}).out;
    std::set<std::string> options;
    std::regex option("(^|[\\s(,])(--?[a-zA-Z][a-z0-9-]*)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert((*it)[2]);
    }
    return options;
}

// troff writes each '-' of an option as "\-", in bold.
std::string troffOption(const std::string& option) {
    std::string escaped;
    for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return "\\fB" + escaped;
}

TEST(ManPage, NamesEveryOptionHelpLists) {
    std::string page = fileContents(manPagePath());
    ASSERT_FALSE(page.empty()) << manPagePath();
    std::set<std::string> options = optionsInHelp();
    // Long and short options both: a table that misses either is no check.
    EXPECT_TRUE(options.count("--output") && options.count("-o") && options.count("--rotate")) << options.size();
    for (const std::string& option : options) {
        EXPECT_NE(page.find(troffOption(option)), std::string::npos) << option << " is not in " << manPagePath();
    }
}

TEST(ManPage, StatesTheExitStatuses) {
    std::string page = fileContents(manPagePath());
    std::size_t section = page.find(".SH EXIT STATUS");
    ASSERT_NE(section, std::string::npos);
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n"}) EXPECT_NE(page.find(status, section), std::string::npos);
}

// The text of one ".SH" section, up to the next.
std::string manSection(const std::string& page, const std::string& name) {
    std::size_t start = page.find(".SH " + name + "\n");
    if (start == std::string::npos) return std::string();
    std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct SectionNames {
    const char* section;
    std::vector<std::string> names;
};

// What the tool reads from its environment and keeps on disk: a variable
// or file the code looks at that the page leaves out is a user's surprise.
TEST(ManPage, NamesTheEnvironmentAndFilesTheToolUses) {
    std::string page = fileContents(manPagePath());
    const SectionNames cases[] = {
        {"ENVIRONMENT", {"LC_ALL", "LC_CTYPE", "LANG", "XDG_CACHE_HOME", "HOME", "FREETYPE_PROPERTIES"}},
        {"FILES", {"$XDG_CACHE_HOME/kvra2/", "~/.cache/kvra2/", "fonts.cache", "glyphs.cache"}},
    };
    for (const SectionNames& expected : cases) {
        std::string section = manSection(page, expected.section);
        ASSERT_FALSE(section.empty()) << "no .SH " << expected.section;
        for (const std::string& name : expected.names) {
            EXPECT_NE(section.find(name), std::string::npos) << name << " is not in " << expected.section;
        }
    }
}

class InstalledManPage : public ScratchFolderTest {};

TEST_F(InstalledManPage, GoesToSection1) {
    ToolRun install = runProgram({"cmake", "--install", KVRA2_BINARY_DIR, "--prefix", pathOf("prefix")});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(fileContents(pathOf("prefix/share/man/man1/kvra2.1")), fileContents(manPagePath()));
}

TEST(ShortVersion, IsTheLongOne) {
    ToolRun shortRun = runTool({"-V"});
    ToolRun longRun = runTool({"--version"});
    EXPECT_EQ(shortRun.exitCode, 0);
    EXPECT_EQ(shortRun.out, longRun.out);
    EXPECT_EQ(shortRun.out.rfind("kvra2 ", 0), 0u);
}

}  // namespace
