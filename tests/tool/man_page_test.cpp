// The manual page and docs/tool.md: every option --help and verify --help
// list is in both, the page also names the environment variables and files
// the tool uses, it is installed, and -V is --version.
#include "scratch_folder.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <vector>

namespace {

// A file of the source tree, found from this test's own source.
std::string sourcePath(const std::string& relative) {
    std::string self = __FILE__;
    return self.substr(0, self.rfind("tests/tool/")) + relative;
}

std::string manPagePath() { return sourcePath("tools/kvra2.1"); }

// Every option --help (and verify --help) names, "--dpi" or "-o", wherever
// it stands.
std::set<std::string> optionsInHelp() {
    std::string help = runTool({"--help"}).out + runTool({"verify", "--help"}).out;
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

bool isOptionCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// The option as a word of its own: "--sheet" is not found in "--sheet-gap".
bool namesOption(const std::string& text, const std::string& option) {
    for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        if ((at == 0 || !isOptionCharacter(text[at - 1])) && (end == text.size() || !isOptionCharacter(text[end])))
            return true;
    }
    return false;
}

TEST(ToolDoc, NamesEveryOptionHelpLists) {
    const std::string doc = fileContents(sourcePath("docs/tool.md"));
    ASSERT_FALSE(doc.empty());
    const std::set<std::string> options = optionsInHelp();
    EXPECT_TRUE(options.count("--sheet-gap") && options.count("--min-grade") && options.count("-j")) << options.size();
    for (const std::string& option : options) {
        EXPECT_TRUE(namesOption(doc, option)) << option << " is not in docs/tool.md";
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
        {"FILES", {"$XDG_CACHE_HOME/kvra2/", "~/.cache/kvra2/", "fonts.cache"}},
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
