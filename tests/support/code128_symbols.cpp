#include "code128_symbols.h"

#include <map>

namespace {

// The widths of each symbol value as runs of a module string, written out
// independently of the library's table so that a wrong row shows up.
const char* const kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};

std::string modulesOf(const std::string& widths) {
    std::string modules;
    for (size_t e = 0; e < widths.size(); ++e) modules.append(widths[e] - '0', e % 2 == 0 ? '1' : '0');
    return modules;
}

}  // namespace

std::vector<int> symbolValuesOf(const std::string& modules) {
    static const std::map<std::string, int> valueOf = [] {
        std::map<std::string, int> m;
        for (int v = 0; v < 106; ++v) m[modulesOf(kPatterns[v])] = v;
        return m;
    }();
    static const std::string stop = modulesOf("2331112");
    if (modules.size() < stop.size() || (modules.size() - stop.size()) % 11 != 0) return {};
    if (modules.compare(modules.size() - stop.size(), stop.size(), stop) != 0) return {};
    std::vector<int> values;
    for (size_t k = 0; k + stop.size() < modules.size(); k += 11) {
        auto it = valueOf.find(modules.substr(k, 11));
        if (it == valueOf.end()) return {};
        values.push_back(it->second);
    }
    return values;
}

std::string symbolShapeFault(const std::string& modules, bool gs1) {
    if (modules.find_first_not_of("01") != std::string::npos) return "a character other than '0' or '1'";
    if (modules.compare(0, 2, "11") != 0) return "no leading bar of two modules";
    std::vector<int> values = symbolValuesOf(modules);
    if (values.empty()) return "no whole number of symbol characters and the stop";
    size_t least = gs1 ? 3 : 2;  // start, FNC1 of GS1-128, check character
    if (values.size() < least) return "too few symbol characters";
    if (values[0] < 103) return "no start character first";
    if (gs1 && values[1] != 102) return "no FNC1 after the start character";
    long sum = values[0];
    for (size_t i = 1; i + 1 < values.size(); ++i) sum += static_cast<long>(i) * values[i];
    if (sum % 103 != values.back()) return "wrong check character";
    return "";
}
