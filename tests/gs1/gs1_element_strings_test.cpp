// The GS1 check over element strings: every linter on its good and its bad
// side, character sets, lengths, associations with alternatives, + groups
// and wildcards, exclusions, repeated AIs and the length of one symbol.
#include "gs1/gs1_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvra2;

namespace {

// Valid keys that the associations of other AIs need.
const std::string kGtin = "(01)09501101530003";
const std::string kSscc = "(00)106141411234567897";
const std::string kGsrnRecipient = "(8018)123456789012345675";
const std::string kPayTo = "(415)9501101530003(8020)1";

struct ElementCase {
    const char* name;
    std::string data;
    std::vector<std::string> findings;  // none: GS1's rules accept the data
    int year = 2026;                    // the current year, for the century of YY
};

const ElementCase kCases[] = {
    // Character sets and lengths.
    {"Cset82Good", kGtin + "(10)AB-12/3.x", {}},
    {"Cset82Space", kGtin + "(10)LOT 42", {"(10) LOT 42: space at character 4 is not in CSET 82"}},
    {"Cset82Hash", kGtin + "(10)A#1", {"(10) A#1: '#' at character 2 is not in CSET 82"}},
    {"CsetNumericGood", kGtin + "(30)12345678", {}},
    {"CsetNumericLetter", kGtin + "(17)2601A1", {"(17) 2601A1: 'A' at character 5 is not a digit"}},
    {"Cset39Good", "(8010)9501#-/AZ09(8011)1", {}},
    {"Cset39LowerCase", "(8010)9501abc(8011)1", {"(8010) 9501abc: 'a' at character 5 is not in CSET 39"}},
    {"Cset64Good", kSscc + "(8030)AbC-_z09", {}},
    {"Cset64PaddedLengthOfThree", kSscc + "(8030)QU=", {}},
    {"Cset64PaddingOnAnotherLength",
     kSscc + "(8030)QUI=",
     {"(8030) QUI=: '=' at character 4: '=' pads only the end of a length that is a multiple of 3"}},
    {"Cset64PaddingInside",
     kSscc + "(8030)Q=UI5w",
     {"(8030) Q=UI5w: '=' at character 2: '=' pads only the end of a length that is a multiple of 3"}},
    {"Cset64Plus", kSscc + "(8030)AB+", {"(8030) AB+: '+' at character 3 is not in CSET 64"}},
    {"FixedLengthShort", "(01)0950110153000", {"(01) 0950110153000: 13 characters, N14 needs 14"}},
    {"VariableLengthLong",
     kGtin + "(10)ABCDEFGHIJKLMNOPQRSTU",
     {"(10) ABCDEFGHIJKLMNOPQRSTU: 21 characters, X..20 allows at most 20"}},
    {"OptionalComponentLeftOut", "(253)9501101530003", {}},
    {"OptionalComponentPresent", "(253)9501101530003AB-1", {}},
    {"TooShortForTheFirstComponents", kGtin + "(7003)26123123", {"(7003) 26123123: 8 characters, N6 N4 needs 10"}},
    // Check characters.
    {"CsumGood", kGtin, {}},
    {"CsumWrong", "(01)09501101530004", {"(01) 09501101530004: check digit 4 is wrong, GS1's mod-10 check gives 3"}},
    {"CsumAlphaGood", "(8013)1987654Ad4X4bL5ttr2310c2K", {}},
    {"CsumAlphaWrong",
     "(8013)1987654Ad4X4bL5ttr2310c2L",
     {"(8013) 1987654Ad4X4bL5ttr2310c2L: check characters 2L are wrong, GS1's alphanumeric check gives 2K"}},
    {"CsumAlphaTooShort", "(8013)12", {"(8013) 12: too short to carry a check character pair"}},
    {"IbanGood", kPayTo + "(8007)GB82WEST12345698765432", {}},
    // Passes mod 97, but no IBAN is as short: GS1 says "The IBAN is too short".
    {"IbanTooShortThoughItsCheckPasses",
     kPayTo + "(8007)FR116",
     {"(8007) FR116: too short for an IBAN: 5 characters, an IBAN has more than 10"}},
    {"IbanOfTenCharacters",
     kPayTo + "(8007)GB82WEST12",
     {"(8007) GB82WEST12: too short for an IBAN: 10 characters, an IBAN has more than 10"}},
    {"IbanCheckWrong",
     kPayTo + "(8007)GB82WEST12345698765431",
     {"(8007) GB82WEST12345698765431: IBAN check fails: mod 97 gives 71, not 1"}},
    {"IbanCountryUnknown",
     kPayTo + "(8007)XX82WEST12345698765432",
     {"(8007) XX82WEST12345698765432: IBAN country XX is not an ISO 3166 alpha-2 code"}},
    {"IbanLowerCase",
     kPayTo + "(8007)gb82WEST12345698765432",
     {"(8007) gb82WEST12345698765432: 'g' has no place in an IBAN: upper-case letters and digits only"}},
    // Company prefix position.
    {"GcpPos1Good", "(8004)9501101AB", {}},
    {"GcpPos1NotDigits",
     "(8004)*/6Ek?Y",
     {"(8004) */6Ek?Y: a GS1 Company Prefix must stand from character 1, but character 1 '*' is not a digit"}},
    {"GcpPos1TooShort", "(8004)950", {"(8004) 950: too short to hold a GS1 Company Prefix from character 1"}},
    {"GcpPos2Good", kSscc, {}},
    // Dates and times.
    {"YymmddGood", kGtin + "(7006)260228", {}},
    {"YymmddDayZero", kGtin + "(7006)260200", {"(7006) 260200: day 00 does not exist in February 2026"}},
    {"YymmddFebruary30", kGtin + "(7006)260230", {"(7006) 260230: day 30 does not exist in February 2026"}},
    {"Yymmd0DayZero", kGtin + "(17)260200", {}},
    {"Yymmd0Month13", kGtin + "(17)261332", {"(17) 261332: month 13 does not exist"}},
    {"LeapYear2024", kGtin + "(17)240229", {}},
    {"NoLeapYear2025", kGtin + "(17)250229", {"(17) 250229: day 29 does not exist in February 2025"}},
    {"CenturyTwoThousandIsLeap", kGtin + "(17)000229", {}},
    // In 2060, 00 is 50 years behind and so 2100, which is no leap year.
    {"CenturyRuleGoesForward", kGtin + "(17)000229", {"(17) 000229: day 29 does not exist in February 2100"}, 2060},
    // In 2026, 77 is 51 years ahead and so 1977.
    {"CenturyRuleGoesBack", kGtin + "(17)770229", {"(17) 770229: day 29 does not exist in February 1977"}},
    {"CenturyRuleStaysUpTo50Ahead", kGtin + "(17)760229", {}},
    {"YyyymmddGood", kGsrnRecipient + "(7250)20000229", {}},
    {"Yyyymmdd1900NoLeapYear",
     kGsrnRecipient + "(7250)19000229",
     {"(7250) 19000229: day 29 does not exist in February 1900"}},
    {"HhGood", kGtin + "(8008)26011523", {}},
    {"HhHour24", kGtin + "(8008)26011524", {"(8008) 26011524: hour 24 does not exist"}},
    {"MiMinute60", kGtin + "(8008)2601152360", {"(8008) 2601152360: minute 60 does not exist"}},
    {"SsGood", kGtin + "(8008)260115235959", {}},
    {"SsSecond60", kGtin + "(8008)260115235960", {"(8008) 260115235960: second 60 does not exist"}},
    {"HhmiGood", kGtin + "(7003)2612312359", {}},
    {"HhmiHour25", kGtin + "(7003)2612312560", {"(7003) 2612312560: hour 25 does not exist"}},
    {"HhmiMinute60", kGtin + "(7003)2612312360", {"(7003) 2612312360: minute 60 does not exist"}},
    // Code lists.
    {"Iso3166Good", kGtin + "(422)276", {}},
    {"Iso3166Unknown", kGtin + "(422)999", {"(422) 999: 999 is not an ISO 3166 country code"}},
    {"Iso3166InALaterComponent", kGtin + "(423)276040999", {"(423) 276040999: 999 is not an ISO 3166 country code"}},
    {"Iso3166999Good", kGtin + "(7030)999AB", {}},
    {"Iso3166999Unknown", kGtin + "(7030)000AB", {"(7030) 000AB: 000 is not an ISO 3166 country code nor 999"}},
    {"Iso3166Alpha2Good", kSscc + "(4307)DE", {}},
    {"Iso3166Alpha2Unknown", kSscc + "(4307)XX", {"(4307) XX: XX is not an ISO 3166 alpha-2 country code"}},
    {"Iso4217Good", kPayTo + "(3911)978123", {}},
    {"Iso4217Unknown", kPayTo + "(3911)000123", {"(3911) 000123: 000 is not an ISO 4217 currency code"}},
    {"MediaTypeGood", kGsrnRecipient + "(7241)01", {}},
    {"MediaTypeUnknown", kGsrnRecipient + "(7241)50", {"(7241) 50: 50 is not a GS1 AIDC media type"}},
    {"PackageTypeGood", kSscc + "(7041)BX", {}},
    {"PackageTypeUnknown",
     kSscc + "(7041)QQQQ",
     {"(7041) QQQQ: QQQQ is not a package type code of UN/ECE Recommendation 21"}},
    // Codes and values.
    {"Iso5218Good", kGsrnRecipient + "(7252)9", {}},
    {"Iso5218Unknown", kGsrnRecipient + "(7252)3", {"(7252) 3: 3 is not an ISO/IEC 5218 sex code (0, 1, 2 or 9)"}},
    {"WindingGood", kGtin + "(8001)12341234512391", {}},
    {"WindingUnknown",
     kGtin + "(8001)12341234512321",
     {"(8001) 12341234512321: 2 is not a winding direction (0, 1 or 9)"}},
    {"NonZeroZero", kGtin + "(8001)00001234512311", {"(8001) 00001234512311: must not be zero"}},
    {"YesNoGood", kSscc + "(4321)0", {}},
    {"YesNoOther", kSscc + "(4321)2", {"(4321) 2: 2 is not a yes/no flag (0 or 1)"}},
    {"ZeroGood", "(8003)00614141123452", {}},
    {"ZeroNot", "(8003)10614141123452", {"(8003) 10614141123452: must be zero"}},
    {"NoZeroPrefixGood", "(8010)9501ABC(8011)120", {}},
    // GS1 refuses a lone 0 too ("A zero prefix is not permitted").
    {"NoZeroPrefixLoneZero", "(8010)9501ABC(8011)0", {"(8011) 0: must not start with 0"}},
    {"NoZeroPrefixNonZero", "(8010)9501ABC(8011)7", {}},
    {"NoZeroPrefixLeadingZero", "(8010)9501ABC(8011)0120", {"(8011) 0120: must not start with 0"}},
    {"HasNonDigitGood", kGtin + "(8014)9501ABSS", {}},
    {"HasNonDigitOnlyDigits",
     kGtin + "(8014)950108922",
     {"(8014) 950108922: must hold at least one character that is not a digit"}},
    {"HyphenGood", kSscc + "(4330)012345-", {}},
    {"HyphenOther", kSscc + "(4330)012345+", {"(4330) 012345+: '+' must be a hyphen"}},
    {"PieceOfTotalGood", "(8006)095011015300030202", {}},
    {"PieceOfTotalBeyond", "(8006)095011015300030302", {"(8006) 095011015300030302: piece 03 is beyond the total 02"}},
    {"PieceOfTotalZero", "(8006)095011015300030002", {"(8006) 095011015300030002: piece 00 must not be zero"}},
    {"PosInSeqSlashGood", kGsrnRecipient + "(7259)AB(7258)2/2", {}},
    {"PosInSeqSlashBeyond",
     kGsrnRecipient + "(7259)AB(7258)3/2",
     {"(7258) 3/2: position 3 is beyond the last position 2"}},
    {"PosInSeqSlashZero", kGsrnRecipient + "(7259)AB(7258)0/2", {"(7258) 0/2: '0' must not be zero nor start with 0"}},
    {"PosInSeqSlashNoSlash",
     kGsrnRecipient + "(7259)AB(7258)123",
     {"(7258) 123: needs the position, '/' and the last position"}},
    {"PercentEncodingGood", kSscc + "(4301)A%20b", {}},
    {"PercentEncodingNotHex",
     kSscc + "(4301)A%2Gb",
     {"(4301) A%2Gb: '%' at character 2 is not followed by two hexadecimal digits"}},
    {"PercentEncodingCutShort",
     kSscc + "(4301)AB%2",
     {"(4301) AB%2: '%' at character 3 is not followed by two hexadecimal digits"}},
    {"LatitudeLongitudeGood", kSscc + "(4309)18000000003600000000", {}},
    {"LatitudeBeyond",
     kSscc + "(4309)18000000013600000000",
     {"(4309) 18000000013600000000: latitude 1800000001 is beyond 1800000000"}},
    {"LongitudeBeyond",
     kSscc + "(4309)00000000003600000001",
     {"(4309) 00000000003600000001: longitude 3600000001 is beyond 3600000000"}},
    {"ImporterIndexGood", "(7040)1AB_", {}},
    {"ImporterIndexOther", "(7040)1AB!", {"(7040) 1AB!: '!' is not an importer index (one of -, 0-9, A-Z, _, a-z)"}},
    // North American coupons.
    {"CouponCodeGood", "(8110)106141416543213500110000310123196000", {}},
    {"CouponCodeCompanyPrefixVli",
     "(8110)706141416543213500110000310123196000",
     {"(8110) 706141416543213500110000310123196000: primary GS1 Company Prefix VLI 7 is not one of 0123456"}},
    {"CouponCodeBadExpiry",
     "(8110)1061414165432135001100003101232",
     {"(8110) 1061414165432135001100003101232: expiration date: day 32 does not exist in December 2010"}},
    {"CouponCodeCutShort", "(8110)1061414165432", {"(8110) 1061414165432: offer code is missing or cut short"}},
    {"CouponCodeUnknownField",
     "(8110)1061414165432135001100007",
     {"(8110) 1061414165432135001100007: optional field indicator 7 does not exist"}},
    {"CouponPositiveOfferGood", "(8112)006141411234560123456", {}},
    {"CouponPositiveOfferFormat",
     "(8112)206141411234560123456",
     {"(8112) 206141411234560123456: coupon format 2 is not one of 01"}},
    {"CouponPositiveOfferExcess",
     "(8112)0061414112345601234567",
     {"(8112) 0061414112345601234567: data follows the serial number"}},
    // Mandatory associations.
    {"AssociationAlternatives", "(21)ABC", {"(21) ABC: needs (01), (03) or (8006) on the same label"}},
    {"AssociationMetByALaterElement", "(21)ABC" + kGtin, {}},
    {"AssociationSingle", "(02)09501101530003", {"(02) 09501101530003: needs (37) on the same label"}},
    {"AssociationSscc", kGtin + "(4301)ABC", {"(4301) ABC: needs (00) on the same label"}},
    {"AssociationPlusGroups",
     "(250)X" + kGtin,
     {"(250) X: needs (01) with (21), (03) with (21) or (8006) with (21) on the same label"}},
    {"AssociationPlusGroupMet", "(250)X" + kGtin + "(21)A", {}},
    {"AssociationWildcard",
     kGtin + "(3920)123",
     {"(3920) 123: needs (01) with (30), (01) with (31nn), (01) with (32nn), (01) with (35nn) or (01) with (36nn) on "
      "the same label"}},
    {"AssociationWildcardMet", kGtin + "(3103)000500(3920)123", {}},
    // Invalid pairings.
    {"ExclusionPair",
     kGtin + "(02)09501101530003",
     {"(02) 09501101530003: needs (37) on the same label",
      "(02) 09501101530003: must not stand on the same label as (01)"}},
    // (8017) and (8018) exclude each other: one finding for the pair.
    {"ExclusionReportedOncePerPair",
     "(8017)123456789012345675(8018)123456789012345675",
     {"(8017) 123456789012345675: must not stand on the same label as (8018)"}},
    {"ExclusionWildcard",
     kGtin + "(3101)000100(3102)000100",
     {"(3101) 000100: must not stand on the same label as (3102)"}},
    {"NoExclusionOfItself", kGtin + "(3101)000100(3101)000100", {}},
    // Repeated AIs, unknown AIs, the symbol's length.
    {"RepeatedWithAnotherValue",
     kGtin + "(10)A(10)B",
     {"(10) B: (10) already stands on the label with another value, A"}},
    {"RepeatedWithTheSameValue", kGtin + "(10)A(10)A", {}},
    {"UnknownAi", kGtin + "(23)X", {"(23) X: unknown AI, GS1 defines no (23)"}},
    {"LettersForAnAi",
     kGtin + "(AB)X",
     {"'(' at character 19 opens no AI of two to four digits; write \\( for a '(' in a value"}},
    // A digital signature signs a serialised key: (253), (255) and (8003)
    // need their optional serial part beside (8030).
    {"SignedDocumentWithoutSerial",
     "(253)9501101530003(8030)AbC",
     {"(253) 9501101530003: its serial component must be present with a digital signature (8030) on the label"}},
    {"SignedDocumentWithSerial", "(253)9501101530003X1(8030)AbC", {}},
    {"SignedCouponWithoutSerial",
     kSscc + "(255)9501101530003(8030)AbC",
     {"(255) 9501101530003: its serial component must be present with a digital signature (8030) on the label"}},
    {"SignedAssetWithoutSerial",
     "(414)9501101530003(8003)00614141123452(8030)AbC",
     {"(8003) 00614141123452: its serial component must be present with a digital signature (8030) on the "
      "label"}},
    {"SignedAssetWithSerial", "(414)9501101530003(8003)00614141123452X(8030)AbC", {}},
    {"UnsignedDocumentWithoutSerial", "(253)9501101530003", {}},
    {"FortyEightCharacters", kGtin + "(10)ABCDEFGHIJKLMNOPQRST(21)ABCDEFGH", {}},
    {"FortyNineCharacters",
     kGtin + "(10)ABCDEFGHIJKLMNOPQRST(21)ABCDEFGHI",
     {"the element strings hold 49 data characters, one GS1-128 symbol at most 48 (AIs included, FNC1 separators "
      "not)"}},
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class Gs1ElementStrings : public ::testing::TestWithParam<ElementCase> {};

TEST_P(Gs1ElementStrings, GiveGs1sVerdict) {
    const ElementCase& c = GetParam();
    EXPECT_EQ(checkGs1DataInYear(c.data, c.year), c.findings) << c.data;
}

INSTANTIATE_TEST_SUITE_P(Cases, Gs1ElementStrings, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ElementCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
