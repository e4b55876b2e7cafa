// Data echoed in a message can neither break the line nor drive the
// terminal: control bytes and bytes from 0x7F up are written as escapes.
#include "scratch_folder.h"
#include "tool_run.h"

#include "messages/printable_text.h"

#include <gtest/gtest.h>

using namespace kvra2;

namespace {

struct Shown {
    std::string bytes;
    std::string shown;
};

TEST(PrintableText, EscapesWhatCouldBreakTheLineOrDriveTheTerminal) {
    const Shown cases[] = {
        {"plain ASCII ~!", "plain ASCII ~!"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("\0", 1), "\\x00"},
        {"\x7f", "\\x7f"},
        {"M\xfcller", "M\\xfcller"},
        {"\xc3\xa9", "\\xc3\\xa9"},  // UTF-8 too: the message cannot know the terminal's set
        {"C:\\x41", "C:\\x41"},      // a backslash stays, so escaped text passes as it is
        {"", ""},
    };
    for (const Shown& c : cases) EXPECT_EQ(printableText(c.bytes), c.shown) << c.shown;
}

bool printableAscii(const std::string& line) {
    for (char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    }
    return true;
}

class EchoedData : public ScratchFolderTest {};

TEST_F(EchoedData, EveryMessageIsOneLineOfPrintableText) {
    struct Echo {
        std::vector<std::string> args;
        std::string line;  // the message expected, whole
    };
    const Echo cases[] = {
        {{"~\n00"}, "kvra2: '~\\n00' yields no symbol: nothing is left to encode after the escapes"},
        {{"--raw",
          "~\x1b"
          "00~\xe9"
          "00"},
         "kvra2: '~\\x1b00~\\xe900' yields no symbol: nothing is left to encode after the escapes"},
        {{"--raw", "--gs1", "(10)A\x1b[31mB\xff"}, ""},
        {{"--gs1", "(21)\x1b]0;title\x07"}, ""},
        {{"one", "two\x1b[2J"}, "kvra2: one DATA argument only; 'two\\x1b[2J' is one too many"},
    };
    for (const Echo& c : cases) {
        std::vector<std::string> args = {"-o", pathOf("e.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = runTool(args);
        EXPECT_NE(run.exitCode, 0);
        std::vector<std::string> lines = linesOf(run.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(run.err.back(), '\n');
        for (const std::string& line : lines) {
            EXPECT_TRUE(printableAscii(line)) << line;
            EXPECT_EQ(line.rfind("kvra2: ", 0), 0u) << line;
        }
        if (!c.line.empty()) {
            EXPECT_EQ(run.err, c.line + "\n");
        }
    }
}

struct TildeRun {
    std::vector<std::string> args;
    std::string err;
};

// A tilde that starts no escape is said once a label is made, for files
// and module strings alike; a tilde escaped as ~126, or too near the end to
// start an escape, says nothing.
class TildeWarnings : public ScratchFolderTest {};

TEST_F(TildeWarnings, OneLineEachAndTheLabelIsWritten) {
    const std::string why = " is no escape of three digits (001 to 127, or 999) and encodes ";
    const TildeRun cases[] = {
        {{"-o", pathOf("t.png"), "Size ~ 10 cm"},
         "kvra2: warning: '~ 10' at byte 5" + why + "a line feed (byte 10); a tilde itself is ~126\n"},
        {{"--pattern", "Size~12B"},
         "kvra2: warning: '~12B' at byte 4" + why + "a form feed (byte 12); a tilde itself is ~126\n"},
        {{"--pattern", "~126 10 cm"}, ""},
        {{"--pattern", "A~12"}, ""},
    };
    for (const TildeRun& c : cases) {
        ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(fileContents(pathOf("t.png")).rfind("\x89PNG", 0), 0u);
}

}  // namespace
