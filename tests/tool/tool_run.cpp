#include "tool_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// Output goes to files rather than pipes, so that no child can block on a
// full pipe while the test waits for it.
std::string scratchPath(const char* role) {
    std::string pattern = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                          "/kvra2-tool-test-" + role + "-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path.data();
}

std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The programs tests run that this project does not build, with the
// Debian package each comes in (scripts/setup.sh installs them for ./test).
struct OutsideProgram {
    const char* name;
    const char* package;
};
constexpr OutsideProgram kOutsidePrograms[] = {
    {"rsvg-convert", "librsvg2-bin"},
    {"convert-im6.q16", "imagemagick"},
    {"chromium", "chromium"},
    {"gs", "ghostscript"},
    {"pdftoppm", "poppler-utils"},
    {"pdfinfo", "poppler-utils"},
    {"node", "nodejs"},
    {"xmllint", "libxml2-utils"},
};

// Whether the child's PATH (the last PATH= of extra, else the test's) finds name.
bool onPath(const std::string& name, const std::vector<std::string>& extra) {
    const char* inherited = std::getenv("PATH");
    std::string path = inherited != nullptr ? inherited : "/usr/bin:/bin";
    for (const std::string& variable : extra) {
        if (variable.rfind("PATH=", 0) == 0) path = variable.substr(5);
    }
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (access(((folder.empty() ? "." : folder) + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// What a missing outside program needs, or "" when it is at hand (or not
// one of them).
std::string missingProgram(const std::string& name, const std::vector<std::string>& extra) {
    for (const OutsideProgram& program : kOutsidePrograms) {
        if (name == program.name && !onPath(name, extra)) {
            return std::string("needs ") + program.name + " (apt-get install " + program.package +
                   "; ./test installs it)";
        }
    }
    return std::string();
}

}  // namespace

ToolRun runProgram(const std::vector<std::string>& argv, const std::string& folder,
                   const std::vector<std::string>& extraEnvironment, const std::string& input) {
    // A test that needs a program the machine lacks fails saying which, and
    // how to get it, rather than with whatever its output would have shown.
    if (!argv.empty()) {
        const std::string missing = missingProgram(argv[0], extraEnvironment);
        if (!missing.empty()) {
            ADD_FAILURE() << missing;
            ToolRun run;
            run.exitCode = 127;
            run.err = missing + "\n";
            return run;
        }
    }
    std::string inPath = scratchPath("in");
    std::ofstream(inPath, std::ios::binary) << input;
    std::string outPath = scratchPath("out");
    std::string errPath = scratchPath("err");
    ToolRun run;

    // A shell changes the folder and sets the environment; the arguments
    // travel as positional parameters, untouched by quoting.
    std::vector<std::string> shellArgv = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"",
                                          folder.empty() ? std::string(".") : folder};
    shellArgv.insert(shellArgv.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& a : shellArgv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = contentsOf(outPath);
        run.err = contentsOf(errPath);
    } else {
        run.err = std::string("posix_spawn failed: ") + std::strerror(spawned);
    }
    unlink(inPath.c_str());
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    // The referees of tests/writers/node come from npm, not Debian.
    if (argv[0] == "node" && run.exitCode != 0 && run.err.find("Cannot find module") != std::string::npos) {
        ADD_FAILURE() << "needs the npm packages of tests/writers/node (npm ci there; ./test runs it): " << run.err;
    }
    return run;
}

ToolRun runTool(const std::vector<std::string>& args, const std::string& folder, const std::string& input) {
    std::vector<std::string> argv = {KVRA2_TOOL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, folder, {}, input);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}
