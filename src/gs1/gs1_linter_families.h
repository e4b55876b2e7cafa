// The linters by family; gs1_linters.cpp maps GS1's names onto them. Each
// returns what is wrong with the component, or an empty text.
#ifndef KVRA2_GS1_LINTER_FAMILIES_H
#define KVRA2_GS1_LINTER_FAMILIES_H

#include "gs1/gs1_linters.h"

#include <string>

namespace kvra2 {

// Check characters: gs1_lint_check_characters.cpp.
std::string lintCsum(const std::string& component);
std::string lintCsumAlpha(const std::string& component);
std::string lintIban(const std::string& component);

// Dates and times: gs1_lint_dates.cpp.
std::string lintTwoDigitYearDate(const std::string& component, bool dayZeroAllowed, const Gs1LintContext& context);
std::string lintFourDigitYearDate(const std::string& component, bool dayZeroAllowed);
std::string lintHour(const std::string& component);
std::string lintMinute(const std::string& component);
std::string lintSecond(const std::string& component);
std::string lintHourMinute(const std::string& component);
// The century GS1 gives a two-digit year in the current year.
int gs1FullYear(int twoDigitYear, int currentYear);
// Days in a month of the Gregorian calendar.
int daysInMonth(int year, int month);

// Codes and values: gs1_lint_values.cpp.
std::string lintCodeList(const std::string& list, const std::string& component);
std::string lintOneOf(const std::string& component, const std::string& allowed, const std::string& what);
std::string lintZero(const std::string& component);
std::string lintNonZero(const std::string& component);
std::string lintNoZeroPrefix(const std::string& component);
std::string lintHasNonDigit(const std::string& component);
std::string lintHyphen(const std::string& component);
std::string lintPieceOfTotal(const std::string& component);
std::string lintPositionInSequence(const std::string& component);
std::string lintCoordinate(const std::string& component, const char* what, long long limit);
std::string lintPercentEncoding(const std::string& component);
std::string lintCompanyPrefixAt(const std::string& component, std::size_t position);
std::string lintImporterIndex(const std::string& component);

// North American coupons: gs1_lint_coupons.cpp.
std::string lintCouponCode(const std::string& component, const Gs1LintContext& context);
std::string lintCouponPositiveOffer(const std::string& component);

}  // namespace kvra2

#endif
