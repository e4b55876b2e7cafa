// The tool mostly starts for one label, so it links its image and font
// libraries in: the loader maps and binds the C library alone. A library
// that comes back as a shared one (a link item carried over from the
// library's objects) costs every run its loading and binding.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The libraries a binary names for the loader, as readelf shows them.
std::set<std::string> neededLibraries(const std::string& binary) {
    const ToolRun readelf = runProgram({"readelf", "-d", binary});
    EXPECT_EQ(readelf.exitCode, 0) << readelf.err;
    std::set<std::string> needed;
    for (const std::string& line : linesOf(readelf.out)) {
        if (line.find("(NEEDED)") == std::string::npos) continue;
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']', open);
        if (open != std::string::npos && close != std::string::npos) {
            needed.insert(line.substr(open + 1, close - open - 1));
        }
    }
    return needed;
}

TEST(ToolStart, LoadsTheCLibraryAlone) {
#ifndef KVRA2_STATIC_TOOL_LINKED
    GTEST_SKIP() << "the tool is linked with shared libraries in this build";
#endif
    const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2", "libdl.so.2",
                                           "libpthread.so.0"};
    const std::set<std::string> needed = neededLibraries(KVRA2_TOOL_PATH);
    EXPECT_FALSE(needed.empty());
    for (const std::string& library : needed) EXPECT_EQ(allowed.count(library), 1u) << library;
}

}  // namespace
