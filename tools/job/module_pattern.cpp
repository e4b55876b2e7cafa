#include "job/module_pattern.h"

#include "input/gs1_data.h"
#include "kvra2.h"

#include <cstdlib>
#include <vector>

namespace {

// The library's bound on the text that reaches the encoder.
constexpr std::size_t kLongestPreparedText = 100;

}  // namespace

std::optional<std::string> modulePattern(const std::string& data, bool gs1) {
    char* modules = nullptr;
    if (gs1) {
        modules = patternFromGs1Data(data.c_str());
    } else {
        std::vector<char> text(data.c_str(), data.c_str() + data.size() + 1);
        modules = KVRA2bitpattern_code128(text.data());
    }
    if (modules == nullptr) return std::nullopt;
    std::string result = modules;
    std::free(modules);
    return result;
}

std::string whyNoPattern(const std::string& data, bool gs1) {
    if (data.empty()) return "the data is empty";
    std::string quoted = "'" + data + "' yields no symbol: ";
    if (data.size() > kLongestPreparedText) {
        return quoted + "more than " + std::to_string(kLongestPreparedText) + " bytes are left to encode" +
               (gs1 ? "" : " after the escapes");
    }
    return quoted + "nothing is left to encode" + (gs1 ? "" : " after the escapes");
}
