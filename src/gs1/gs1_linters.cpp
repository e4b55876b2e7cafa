#include "gs1/gs1_linters.h"

#include "gs1/gs1_linter_families.h"

#include <functional>
#include <map>

namespace kvra2 {

namespace {

using Linter = std::function<std::string(const std::string&, const Gs1LintContext&)>;

// The character set linters (cset82, ...) are not here: every component's
// character set is checked before its linters run.
const std::map<std::string, Linter>& linters() {
    static const std::map<std::string, Linter> table = {
        {"csum", [](const std::string& c, const Gs1LintContext&) { return lintCsum(c); }},
        {"csumalpha", [](const std::string& c, const Gs1LintContext&) { return lintCsumAlpha(c); }},
        {"iban", [](const std::string& c, const Gs1LintContext&) { return lintIban(c); }},
        {"yymmdd", [](const std::string& c, const Gs1LintContext& x) { return lintTwoDigitYearDate(c, false, x); }},
        {"yymmd0", [](const std::string& c, const Gs1LintContext& x) { return lintTwoDigitYearDate(c, true, x); }},
        {"yyyymmdd", [](const std::string& c, const Gs1LintContext&) { return lintFourDigitYearDate(c, false); }},
        {"yyyymmd0", [](const std::string& c, const Gs1LintContext&) { return lintFourDigitYearDate(c, true); }},
        {"hh", [](const std::string& c, const Gs1LintContext&) { return lintHour(c); }},
        {"mi", [](const std::string& c, const Gs1LintContext&) { return lintMinute(c); }},
        {"ss", [](const std::string& c, const Gs1LintContext&) { return lintSecond(c); }},
        {"hhmi", [](const std::string& c, const Gs1LintContext&) { return lintHourMinute(c); }},
        {"iso3166", [](const std::string& c, const Gs1LintContext&) { return lintCodeList("iso3166", c); }},
        {"iso3166999", [](const std::string& c, const Gs1LintContext&) { return lintCodeList("iso3166999", c); }},
        {"iso3166alpha2", [](const std::string& c, const Gs1LintContext&) { return lintCodeList("iso3166alpha2", c); }},
        {"iso4217", [](const std::string& c, const Gs1LintContext&) { return lintCodeList("iso4217", c); }},
        {"mediatype", [](const std::string& c, const Gs1LintContext&) { return lintCodeList("mediatype", c); }},
        {"packagetype", [](const std::string& c, const Gs1LintContext&) { return lintCodeList("packagetype", c); }},
        {"iso5218",
         [](const std::string& c, const Gs1LintContext&) { return lintOneOf(c, "0129", "an ISO/IEC 5218 sex code"); }},
        {"winding",
         [](const std::string& c, const Gs1LintContext&) { return lintOneOf(c, "019", "a winding direction"); }},
        {"yesno", [](const std::string& c, const Gs1LintContext&) { return lintOneOf(c, "01", "a yes/no flag"); }},
        {"zero", [](const std::string& c, const Gs1LintContext&) { return lintZero(c); }},
        {"nonzero", [](const std::string& c, const Gs1LintContext&) { return lintNonZero(c); }},
        {"nozeroprefix", [](const std::string& c, const Gs1LintContext&) { return lintNoZeroPrefix(c); }},
        {"hasnondigit", [](const std::string& c, const Gs1LintContext&) { return lintHasNonDigit(c); }},
        {"hyphen", [](const std::string& c, const Gs1LintContext&) { return lintHyphen(c); }},
        {"pieceoftotal", [](const std::string& c, const Gs1LintContext&) { return lintPieceOfTotal(c); }},
        {"posinseqslash", [](const std::string& c, const Gs1LintContext&) { return lintPositionInSequence(c); }},
        {"latitude",
         [](const std::string& c, const Gs1LintContext&) { return lintCoordinate(c, "latitude", 1800000000LL); }},
        {"longitude",
         [](const std::string& c, const Gs1LintContext&) { return lintCoordinate(c, "longitude", 3600000000LL); }},
        {"pcenc", [](const std::string& c, const Gs1LintContext&) { return lintPercentEncoding(c); }},
        {"gcppos1", [](const std::string& c, const Gs1LintContext&) { return lintCompanyPrefixAt(c, 0); }},
        {"gcppos2", [](const std::string& c, const Gs1LintContext&) { return lintCompanyPrefixAt(c, 1); }},
        {"importeridx", [](const std::string& c, const Gs1LintContext&) { return lintImporterIndex(c); }},
        {"couponcode", [](const std::string& c, const Gs1LintContext& x) { return lintCouponCode(c, x); }},
        {"couponposoffer", [](const std::string& c, const Gs1LintContext&) { return lintCouponPositiveOffer(c); }},
    };
    return table;
}

}  // namespace

std::string gs1LintProblem(const std::string& linter, const std::string& component, const Gs1LintContext& context) {
    auto found = linters().find(linter);
    if (found == linters().end()) return "GS1 linter '" + linter + "' is not known to this tool";
    return found->second(component, context);
}

bool isKnownGs1Linter(const std::string& linter) { return linters().count(linter) == 1; }

}  // namespace kvra2
