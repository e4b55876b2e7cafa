#include "tool_run.h"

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

}  // namespace

ToolRun runProgram(const std::vector<std::string>& argv, const std::string& folder,
                   const std::vector<std::string>& extraEnvironment, const std::string& input) {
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
