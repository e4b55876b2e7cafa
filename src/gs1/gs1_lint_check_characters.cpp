// Check characters: the mod-10 check digit of GS1 keys, the alphanumeric
// check character pair of GMN and MUDI, and the mod-97 check of an IBAN.
#include "gs1/gs1_code_lists.h"
#include "gs1/gs1_linter_families.h"

#include <cctype>
#include <string_view>

namespace kvra2 {

namespace {

// GS1's character set 82 in its own order: a character's index is its value.
constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// The 32 characters a check character pair is written in.
constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
const int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};

constexpr std::size_t kLongestTooShortIban = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string lintCsum(const std::string& component) {
    if (component.size() < 2) return "too short to carry a check digit";
    int sum = 0;
    int weight = 3;  // from the right, the check digit left out
    for (std::size_t i = component.size() - 1; i-- > 0;) {
        sum += (component[i] - '0') * weight;
        weight = 4 - weight;
    }
    int expected = (10 - sum % 10) % 10;
    if (component.back() - '0' == expected) return "";
    return std::string("check digit ") + component.back() + " is wrong, GS1's mod-10 check gives " +
           std::to_string(expected);
}

std::string lintCsumAlpha(const std::string& component) {
    const std::size_t dataLength = component.size() < 2 ? 0 : component.size() - 2;
    if (component.size() < 3) return "too short to carry a check character pair";
    if (dataLength > sizeof kPrimes / sizeof kPrimes[0]) return "too long for GS1's check character pair";
    int sum = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        std::size_t value = kCset82.find(component[dataLength - 1 - i]);
        if (value == std::string::npos) return "holds a character outside CSET 82";
        sum += static_cast<int>(value) * kPrimes[i];
    }
    sum %= 1021;
    std::string expected = {kCset32[sum / 32], kCset32[sum % 32]};
    std::string actual = component.substr(dataLength);
    if (actual == expected) return "";
    return "check characters " + actual + " are wrong, GS1's alphanumeric check gives " + expected;
}

std::string lintIban(const std::string& component) {
    // The shortest IBAN of any country has more than ten characters.
    if (component.size() <= kLongestTooShortIban) {
        return "too short for an IBAN: " + std::to_string(component.size()) + " characters, an IBAN has more than " +
               std::to_string(kLongestTooShortIban);
    }
    for (char c : component) {
        if (!isDigit(c) && !(c >= 'A' && c <= 'Z')) {
            return std::string("'") + c + "' has no place in an IBAN: upper-case letters and digits only";
        }
    }
    std::string country = component.substr(0, 2);
    if (!isGs1ListedCode("iso3166alpha2", country))
        return "IBAN country " + country + " is not an ISO 3166 alpha-2 code";
    if (!isDigit(component[2]) || !isDigit(component[3]))
        return "IBAN check digits " + component.substr(2, 2) + " are not digits";
    // Country and check digits go to the end; letters count as 10 to 35.
    std::string moved = component.substr(4) + component.substr(0, 4);
    int remainder = 0;
    for (char c : moved) {
        int value = isDigit(c) ? c - '0' : c - 'A' + 10;
        remainder = (remainder * (value >= 10 ? 100 : 10) + value) % 97;
    }
    if (remainder == 1) return "";
    return "IBAN check fails: mod 97 gives " + std::to_string(remainder) + ", not 1";
}

}  // namespace kvra2
