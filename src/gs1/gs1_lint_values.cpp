// Linters on the value of a component: code lists, single-character codes,
// zeros, hyphens, counts, coordinates, percent-encoding, company prefixes.
#include "gs1/gs1_code_lists.h"
#include "gs1/gs1_linter_families.h"

#include <algorithm>

namespace kvra2 {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool allDigits(const std::string& text) { return !text.empty() && std::all_of(text.begin(), text.end(), isDigit); }
bool allZeros(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

// The smallest GS1 Company Prefix has four digits after the GS1 prefix.
constexpr std::size_t kShortestCompanyPrefix = 4;

const char* listName(const std::string& list) {
    if (list == "iso3166") return "an ISO 3166 country code";
    if (list == "iso3166999") return "an ISO 3166 country code nor 999";
    if (list == "iso3166alpha2") return "an ISO 3166 alpha-2 country code";
    if (list == "iso4217") return "an ISO 4217 currency code";
    if (list == "mediatype") return "a GS1 AIDC media type";
    if (list == "packagetype") return "a package type code of UN/ECE Recommendation 21";
    return "in the code list";
}

}  // namespace

std::string lintCodeList(const std::string& list, const std::string& component) {
    if (isGs1ListedCode(list, component)) return "";
    return component + " is not " + listName(list);
}

std::string lintOneOf(const std::string& component, const std::string& allowed, const std::string& what) {
    if (component.size() == 1 && allowed.find(component[0]) != std::string::npos) return "";
    std::string choices;
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        choices += (i == 0 ? "" : i + 1 == allowed.size() ? " or " : ", ") + std::string(1, allowed[i]);
    }
    return component + " is not " + what + " (" + choices + ")";
}

std::string lintZero(const std::string& component) { return allZeros(component) ? "" : "must be zero"; }

std::string lintNonZero(const std::string& component) { return allZeros(component) ? "must not be zero" : ""; }

// GS1 refuses a lone 0 as well.
std::string lintNoZeroPrefix(const std::string& component) {
    return !component.empty() && component[0] == '0' ? "must not start with 0" : "";
}

std::string lintHasNonDigit(const std::string& component) {
    return allDigits(component) ? "must hold at least one character that is not a digit" : "";
}

std::string lintHyphen(const std::string& component) {
    bool hyphens = std::all_of(component.begin(), component.end(), [](char c) { return c == '-'; });
    return hyphens ? "" : "'" + component + "' must be a hyphen";
}

std::string lintPieceOfTotal(const std::string& component) {
    if (component.size() % 2 != 0 || !allDigits(component)) return "piece and total need digits of equal number";
    std::string piece = component.substr(0, component.size() / 2);
    std::string total = component.substr(component.size() / 2);
    if (allZeros(piece)) return "piece " + piece + " must not be zero";
    if (allZeros(total)) return "total " + total + " must not be zero";
    if (piece > total) return "piece " + piece + " is beyond the total " + total;
    return "";
}

std::string lintPositionInSequence(const std::string& component) {
    std::size_t slash = component.find('/');
    if (slash == std::string::npos) return "needs the position, '/' and the last position";
    std::string position = component.substr(0, slash);
    std::string end = component.substr(slash + 1);
    for (const std::string* part : {&position, &end}) {
        if (!allDigits(*part)) return "'" + *part + "' is not a number";
        if ((*part)[0] == '0') return "'" + *part + "' must not be zero nor start with 0";
    }
    if (position.size() > end.size() || (position.size() == end.size() && position > end)) {
        return "position " + position + " is beyond the last position " + end;
    }
    return "";
}

std::string lintCoordinate(const std::string& component, const char* what, long long limit) {
    if (component.size() != 10 || !allDigits(component)) return std::string("a ") + what + " needs ten digits";
    if (std::stoll(component) <= limit) return "";
    return std::string(what) + " " + component + " is beyond " + std::to_string(limit);
}

std::string lintPercentEncoding(const std::string& component) {
    for (std::size_t i = 0; i < component.size(); ++i) {
        if (component[i] != '%') continue;
        if (i + 2 >= component.size() || !isHex(component[i + 1]) || !isHex(component[i + 2])) {
            return "'%' at character " + std::to_string(i + 1) + " is not followed by two hexadecimal digits";
        }
    }
    return "";
}

std::string lintCompanyPrefixAt(const std::string& component, std::size_t position) {
    if (component.size() < position + kShortestCompanyPrefix) {
        return "too short to hold a GS1 Company Prefix from character " + std::to_string(position + 1);
    }
    for (std::size_t i = position; i < position + kShortestCompanyPrefix; ++i) {
        if (!isDigit(component[i])) {
            return std::string("a GS1 Company Prefix must stand from character ") + std::to_string(position + 1) +
                   ", but character " + std::to_string(i + 1) + " '" + component[i] + "' is not a digit";
        }
    }
    return "";
}

std::string lintImporterIndex(const std::string& component) {
    static const std::string kIndexes = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    if (component.size() == 1 && kIndexes.find(component[0]) != std::string::npos) return "";
    return "'" + component + "' is not an importer index (one of -, 0-9, A-Z, _, a-z)";
}

}  // namespace kvra2
