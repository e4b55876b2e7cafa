// Any command line through the tool's option parser, one after another in
// the same process as a batch of tests or a host would: the parser gives
// one of its outcomes, a usage error is one non-empty line, and a command
// it takes names a quarter turn. The input's NUL bytes separate the
// arguments after argv[0].
#include "cli/tool_options.h"
#include "fuzz_checks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The arguments as writable C strings that live until the next input, so
// that the parser cannot keep a pointer into them unnoticed.
std::vector<std::vector<char>> argumentsOf(const std::string& input) {
    std::vector<std::vector<char>> arguments;
    arguments.push_back({'k', 'v', 'r', 'a', '2', '\0'});
    std::size_t start = 0;
    while (start <= input.size() && arguments.size() < 64) {
        std::size_t end = input.find('\0', start);
        if (end == std::string::npos) end = input.size();
        std::vector<char> argument(input.begin() + static_cast<std::ptrdiff_t>(start),
                                   input.begin() + static_cast<std::ptrdiff_t>(end));
        argument.push_back('\0');
        arguments.push_back(std::move(argument));
        start = end + 1;
    }
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::vector<char>> arguments = argumentsOf(input);
    std::vector<char*> argv;
    for (std::vector<char>& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    ToolOptions options;
    std::string error;
    ParseOutcome outcome = parseToolOptions(static_cast<int>(arguments.size()), argv.data(), options, error);
    switch (outcome) {
    case ParseOutcome::UsageError:
        if (error.empty()) fuzzFailure("a usage error without its line", input);
        if (error.find('\n') != std::string::npos) fuzzFailure("a usage error of more than one line: " + error, input);
        break;
    case ParseOutcome::Run:
        if (options.rotation % 90 != 0 || options.rotation < 0 || options.rotation > 270)
            fuzzFailure("a rotation of " + std::to_string(options.rotation) + " degrees", input);
        break;
    case ParseOutcome::Help:
    case ParseOutcome::Version: break;
    default: fuzzFailure("an outcome the parser does not have", input);
    }
    return 0;
}
