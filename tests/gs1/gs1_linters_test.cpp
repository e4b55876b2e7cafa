// Linters that no AI of today's dictionary names, and data of any shape: the
// check answers with findings, never with a crash or a line break.
#include "gs1/gs1_linters.h"
#include "gs1/gs1_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace kvra2;

namespace {

TEST(Gs1Linters, FourDigitYearWithDayZero) {
    const Gs1LintContext context{2026};
    EXPECT_EQ(gs1LintProblem("yyyymmd0", "20260200", context), "");
    EXPECT_EQ(gs1LintProblem("yyyymmd0", "20240229", context), "");
    EXPECT_EQ(gs1LintProblem("yyyymmd0", "20261300", context), "month 13 does not exist");
    EXPECT_EQ(gs1LintProblem("yyyymmd0", "20250229", context), "day 29 does not exist in February 2025");
}

TEST(Gs1Linters, AnUnknownNameIsAFindingNotACrash) {
    EXPECT_FALSE(isKnownGs1Linter("cset82"));  // character sets are checked before the linters
    EXPECT_EQ(gs1LintProblem("nosuchlinter", "1", {2026}), "GS1 linter 'nosuchlinter' is not known to this tool");
}

TEST(Gs1Check, DataOfAnyShapeGivesOneLineFindings) {
    const std::string alphabet = std::string("()0123456789%=/-AZaz ~\n\t\x7f\x80\xff") + std::string(1, '\0');
    std::mt19937 random(20261222);
    for (int run = 0; run < 20000; ++run) {
        std::string data;
        const int length = static_cast<int>(random() % 100);
        for (int i = 0; i < length; ++i) data += alphabet[random() % alphabet.size()];
        for (const std::string& finding : checkGs1DataInYear(data, 2026)) {
            ASSERT_FALSE(finding.empty());
            ASSERT_EQ(finding.find('\n'), std::string::npos) << finding;
            ASSERT_EQ(finding.find('\0'), std::string::npos) << finding;
        }
    }
}

}  // namespace
