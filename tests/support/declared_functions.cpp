#include "declared_functions.h"

#include <filesystem>
#include <fstream>
#include <regex>

std::set<std::string> declaredCFunctions(const std::string& headerDir) {
    std::set<std::string> names;
    const std::regex declaration(R"(KVRA2_C_API [^;(]*[ *](kvra2_[a-z0-9_]+)\()");
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(headerDir, failed)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, declaration)) names.insert(match[1]);
        }
    }
    return names;
}
