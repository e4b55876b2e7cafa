// The application identifier table and its lookup: the library's own rows
// keep their answers, the GS1 syntax dictionary fills in what they do not know.
#include "input/ai_table.h"

#include "gs1_identifier_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kvra2;

namespace {

struct LookupCase {
    const char* ai;
    bool variable;
};

// A table, several rows a line.
// clang-format off
const LookupCase kLookupCases[] = {
    {"10", true}, {"21", true}, {"37", true}, {"240", true}, {"99", true},
    {"00", false}, {"01", false}, {"20", false}, {"410", false},
    {"3103", false}, {"3922", true}, {"310X", false}, {"392X", true}, {"3699", false},
    {"8004", true}, {"7001", true}, {"7035", true}, {"8020", true},
    {"23", true}, {"231", false}, {"310", false}, {"", false}, {"AB", false},
    {"80041", false}, {"3103X", false},
    // Variable count of items: GS1 N2+N..8, so FNC1 must close it.
    {"30", true},
    // From the GS1 list.
    {"03", false}, {"16", false}, {"235", true}, {"255", true}, {"3570", false}, {"3575", false},
    {"3940", true}, {"3955", true}, {"416", false}, {"417", false}, {"427", true}, {"4300", true},
    {"4333", true}, {"7003", true}, {"7041", true}, {"710", true}, {"717", true}, {"7230", true},
    {"7259", true}, {"8009", true}, {"8012", true}, {"8043", true}, {"8110", true}, {"8200", true},
    // Neither list knows them: predefined length.
    {"04", false}, {"3576", false}, {"3956", false}, {"4327", false}, {"8201", false}, {"357x", false},
};
// clang-format on

void PrintTo(const LookupCase& c, std::ostream* os) { *os << "'" << c.ai << "'"; }

class AiLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AiLookup, TellsVariableLength) {
    EXPECT_EQ(isVariableLengthAi(GetParam().ai), GetParam().variable) << "'" << GetParam().ai << "'";
}

INSTANTIATE_TEST_SUITE_P(Cases, AiLookup, ::testing::ValuesIn(kLookupCases), [](const auto& test) {
    std::string name = std::string("Ai_") + test.param.ai;
    return name == "Ai_" ? std::string("Empty") : name;
});

// The library's rows before the GS1 list was merged in, by group.
struct OriginalGroup {
    std::vector<std::string> ais;
    int variableLength;
    int aiDigits;
    int maxDataLength;
};

std::vector<std::string> numbered(int first, int last, const char* suffix = "") {
    std::vector<std::string> ais;
    for (int n = first; n <= last; ++n) ais.push_back((n < 10 ? "0" : "") + std::to_string(n) + suffix);
    return ais;
}

std::vector<std::string> weightsAndMeasures() {
    std::vector<std::string> ais;
    for (auto range : {std::pair{310, 316}, {320, 329}, {330, 337}, {340, 349}, {350, 356}, {360, 369}}) {
        for (const std::string& ai : numbered(range.first, range.second, "x")) ais.push_back(ai);
    }
    return ais;
}

const std::vector<OriginalGroup>& originalGroups() {
    static const std::vector<OriginalGroup> groups = {
        {{"00"}, 0, 2, 18},
        {{"01", "02"}, 0, 2, 14},
        {{"10"}, 1, 2, 20},
        {{"11", "12", "13", "15", "17"}, 0, 2, 6},
        {{"20"}, 0, 2, 2},
        {{"21"}, 1, 2, 20},
        {{"22"}, 1, 2, 29},
        {{"23"}, 1, 3, 19},
        {{"240", "241", "250", "251", "253"}, 1, 3, 30},
        {{"254"}, 1, 3, 20},
        {{"30"}, 1, 2, 8},  // was 0 and 6: a fixed field that GS1 defines as N..8
        {weightsAndMeasures(), 0, 4, 6},
        {{"37"}, 1, 2, 8},
        {{"390x", "391x", "392x"}, 1, 4, 15},
        {{"393x"}, 1, 4, 18},
        {numbered(400, 403), 1, 3, 30},
        {numbered(410, 415), 0, 3, 13},
        {{"420"}, 1, 3, 9},
        {{"421"}, 1, 3, 12},
        {numbered(422, 426), 1, 3, 3},
        {{"7001"}, 1, 4, 13},
        {{"7002"}, 1, 4, 30},
        {numbered(7030, 7039), 1, 4, 34},
        {{"8001"}, 1, 4, 14},
        {{"8002"}, 1, 4, 20},
        {{"8003", "8004"}, 1, 4, 30},
        {{"8005"}, 1, 4, 6},
        {{"8006"}, 1, 4, 18},
        {{"8007"}, 1, 4, 30},
        {{"8008"}, 1, 4, 12},
        {{"8018"}, 1, 4, 18},
        {{"8020"}, 1, 4, 30},
        {numbered(90, 99), 1, 2, 30},
    };
    return groups;
}

std::map<std::string, const OriginalGroup*> originalRows() {
    std::map<std::string, const OriginalGroup*> rows;
    for (const OriginalGroup& group : originalGroups()) {
        for (const std::string& ai : group.ais) rows[ai] = &group;
    }
    return rows;
}

std::map<std::string, const AiEntry*> tableRows() {
    std::map<std::string, const AiEntry*> rows;
    for (int i = 0; i < kAiTableSize; ++i) rows[kAiTable[i].ai] = &kAiTable[i];
    return rows;
}

std::map<std::string, const Gs1ListedIdentifier*> listedIdentifiers() {
    std::map<std::string, const Gs1ListedIdentifier*> listed;
    for (int i = 0; i < kGs1ListedIdentifierCount; ++i) listed[kGs1ListedIdentifiers[i].ai] = &kGs1ListedIdentifiers[i];
    return listed;
}

// The row of the library's own table that the lookup rule picks, if any.
const OriginalGroup* originalMatch(const std::map<std::string, const OriginalGroup*>& rows, const std::string& ai) {
    auto exact = rows.find(ai);
    if (exact != rows.end()) return exact->second;
    if (ai.size() == 4) {
        auto wildcard = rows.find(ai.substr(0, 3) + "x");
        if (wildcard != rows.end()) return wildcard->second;
    }
    return nullptr;
}

TEST(AiTable, KeepsEveryOwnRowWithItsNumbers) {
    const auto table = tableRows();
    const auto own = originalRows();
    EXPECT_EQ(own.size(), 126u);
    for (const auto& [ai, group] : own) {
        auto row = table.find(ai);
        ASSERT_NE(row, table.end()) << ai;
        EXPECT_EQ(row->second->variableLength, group->variableLength) << ai;
        EXPECT_EQ(row->second->aiDigits, group->aiDigits) << ai;
        EXPECT_EQ(row->second->maxDataLength, group->maxDataLength) << ai;
    }
}

TEST(AiTable, AddsExactlyTheListedIdentifiersThatNoOwnRowMatches) {
    const auto table = tableRows();
    const auto own = originalRows();
    const auto listed = listedIdentifiers();
    int added = 0;
    for (const auto& [ai, entry] : listed) {
        if (originalMatch(own, ai) != nullptr) continue;
        ++added;
        auto row = table.find(ai);
        ASSERT_NE(row, table.end()) << ai;
        EXPECT_EQ(row->second->variableLength, entry->fnc1Required ? 1 : 0) << ai;
        EXPECT_EQ(row->second->aiDigits, static_cast<int>(ai.size())) << ai;
        EXPECT_EQ(row->second->maxDataLength, entry->maxDataLength) << ai;
    }
    EXPECT_EQ(added, 120);
    for (const auto& [ai, row] : table) {
        EXPECT_TRUE(own.count(ai) == 1 || listed.count(ai) == 1) << ai << " is in neither list";
    }
    EXPECT_EQ(kAiTableSize, 126 + added);
}

TEST(AiTable, IsInAscendingByteOrder) {
    for (int i = 1; i < kAiTableSize; ++i) {
        EXPECT_LT(std::strcmp(kAiTable[i - 1].ai, kAiTable[i].ai), 0) << kAiTable[i - 1].ai << " / " << kAiTable[i].ai;
    }
}

// Every identifier of two to four digits, and every "nnnx" / "nnnX": the own
// rows answer as they always did (row "30" mended), the list answers the rest,
// and what neither knows has predefined length.
TEST(AiTable, AnswersEveryIdentifierAsTheOwnRowsThenTheList) {
    const auto own = originalRows();
    const auto listed = listedIdentifiers();
    std::vector<std::string> identifiers;
    for (int width : {2, 3, 4}) {
        int count = width == 2 ? 100 : width == 3 ? 1000 : 10000;
        for (int n = 0; n < count; ++n) {
            std::string ai = std::to_string(n);
            identifiers.push_back(std::string(width - ai.size(), '0') + ai);
        }
    }
    for (int n = 0; n < 1000; ++n) {
        std::string prefix = std::to_string(n);
        prefix = std::string(3 - prefix.size(), '0') + prefix;
        identifiers.push_back(prefix + "x");
        identifiers.push_back(prefix + "X");
    }
    for (const std::string& ai : identifiers) {
        bool expected = false;
        if (const OriginalGroup* group = originalMatch(own, ai)) {
            expected = group->variableLength == 1;
        } else if (auto entry = listed.find(ai); entry != listed.end()) {
            expected = entry->second->fnc1Required;
        }
        ASSERT_EQ(isVariableLengthAi(ai.c_str()), expected) << ai;
    }
}

TEST(AiTable, AgreesWithTheListOnEveryListedIdentifier) {
    for (int i = 0; i < kGs1ListedIdentifierCount; ++i) {
        const Gs1ListedIdentifier& entry = kGs1ListedIdentifiers[i];
        EXPECT_EQ(isVariableLengthAi(entry.ai), entry.fnc1Required) << entry.ai;
    }
}

struct ShownRow {
    const char* ai;
    const char* labelDe;
    const char* labelEn;
    const char* nameDe;
    const char* nameEn;
};

const ShownRow kShownRows[] = {
    {"00", "NVE", "SSCE", "Nummer der Versandeinheit (NVE)", "Serial Shipping Container Code (SSCC)"},
    {"10", "CHARGE/LOS", "BATCH/LOT", "Losnummer/Chargennummer", "Batch Number(s)"},
    {"12",
     "F\x80"
     "LL. DAT.",
     "DUE DATE",
     "F\x8A"
     "lligkeitsdatum (JJMMTT)",
     "Due Date (YYMMDD)"},
    {"23", "", "", "< entfallen >", "< obsolete >"},
    {"310x", "NET. GEW. (kg)", "NET WEIGHT (kg)", "Nettogewicht, Kilogramm (mengenvariable Handelseinheit)",
     "Net Weight (Kilograms)"},
    {"390x", "ZAHL. BETR. LOC.", "AMT. DUE LOC.",
     "Zahlungsbetrag (lokale W\x8A"
     "hrung)",
     "Amount due, local Currency"},
    {"8004", "OBJ./BEH.-NR.", "GIAI",
     "Serielle EAN Objekt- bzw. Beh\x8A"
     "lternummer",
     "UPC/EAN Serial Identification"},
    {"99", "INTERN. (9)", "INTERN (9)", "Bilateral abgestimmte Texte", "Mutually agreed Texts"},
};

TEST(AiTable, CarriesTheTextsOfTheShownRows) {
    const auto table = tableRows();
    for (const ShownRow& shown : kShownRows) {
        const AiEntry* row = table.at(shown.ai);
        EXPECT_STREQ(row->labelDe(), shown.labelDe) << shown.ai;
        EXPECT_STREQ(row->labelEn(), shown.labelEn) << shown.ai;
        EXPECT_STREQ(row->nameDe(), shown.nameDe) << shown.ai;
        EXPECT_STREQ(row->nameEn(), shown.nameEn) << shown.ai;
    }
}

bool isAscii(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) > 127) return false;
    }
    return true;
}

// German texts are Mac OS Roman: outside ASCII only Ä Ö ä ö ü (0x80 0x85 0x8A 0x9A 0x9F).
bool isMacRomanGerman(const char* text) {
    static const std::set<unsigned char> letters = {0x80, 0x85, 0x8A, 0x9A, 0x9F};
    for (; *text != '\0'; ++text) {
        unsigned char byte = static_cast<unsigned char>(*text);
        if (byte > 127 && letters.count(byte) == 0) return false;
    }
    return true;
}

TEST(AiTable, TextsAreInTheirCharacterSets) {
    for (int i = 0; i < kAiTableSize; ++i) {
        const AiEntry& row = kAiTable[i];
        ASSERT_NE(std::memchr(row.ai, '\0', sizeof row.ai), nullptr) << i;
        EXPECT_TRUE(isAscii(row.ai) && isAscii(row.labelEn()) && isAscii(row.nameEn())) << row.ai;
        EXPECT_TRUE(isMacRomanGerman(row.labelDe()) && isMacRomanGerman(row.nameDe())) << row.ai;
        EXPECT_NE(row.nameDe()[0], '\0') << row.ai;
        EXPECT_NE(row.nameEn()[0], '\0') << row.ai;
        const int characters = static_cast<int>(std::strlen(row.ai));
        EXPECT_EQ(row.aiDigits, std::strcmp(row.ai, "23") == 0 ? 3 : characters) << row.ai;
    }
}

// What GS1 itself says, written out here rather than derived from the data
// the table was generated from: AIs with their fixed or variable field.
struct StandardAi {
    const char* ai;
    bool variable;
    int fixedDataLength;  // of a predefined-length field; 0 for variable ones
};

const StandardAi kStandardAis[] = {
    {"00", false, 18},  {"01", false, 14},  {"02", false, 14},  {"03", false, 14},  {"11", false, 6},
    {"12", false, 6},   {"13", false, 6},   {"15", false, 6},   {"16", false, 6},   {"17", false, 6},
    {"20", false, 2},   {"3103", false, 6}, {"3202", false, 6}, {"3300", false, 6}, {"3375", false, 6},
    {"3565", false, 6}, {"3695", false, 6}, {"410", false, 13}, {"414", false, 13}, {"417", false, 13},
    {"10", true, 0},    {"21", true, 0},    {"22", true, 0},    {"235", true, 0},   {"240", true, 0},
    {"253", true, 0},   {"254", true, 0},   {"255", true, 0},   {"30", true, 0},    {"37", true, 0},
    {"3922", true, 0},  {"3932", true, 0},  {"400", true, 0},   {"420", true, 0},   {"421", true, 0},
    {"4300", true, 0},  {"7003", true, 0},  {"7040", true, 0},  {"8001", true, 0},  {"8004", true, 0},
    {"8006", true, 0},  {"8020", true, 0},  {"8200", true, 0},  {"90", true, 0},    {"99", true, 0},
};

TEST(AiTableAgainstGs1, KnowsEachAiAsGs1DefinesIt) {
    const auto table = tableRows();
    for (const StandardAi& gs1 : kStandardAis) {
        EXPECT_EQ(isVariableLengthAi(gs1.ai), gs1.variable) << gs1.ai;
        if (gs1.variable) continue;
        const AiEntry* row = nullptr;
        for (int i = 0; i < kAiTableSize && row == nullptr; ++i) {
            const std::string key = kAiTable[i].ai;
            if (key == gs1.ai || (key.size() == 4 && key[3] == 'x' && key.compare(0, 3, gs1.ai, 3) == 0)) {
                row = &kAiTable[i];
            }
        }
        ASSERT_NE(row, nullptr) << gs1.ai;
        EXPECT_EQ(row->maxDataLength, gs1.fixedDataLength) << gs1.ai;
    }
}

// GS1's list of element strings with predefined length: the
// first two digits of the AI and the length of AI and field together. Every
// other AI has a variable field.
const std::map<std::string, int> kPredefinedLengthPrefixes = {
    {"00", 20}, {"01", 16}, {"02", 16}, {"03", 16}, {"04", 18}, {"11", 8},  {"12", 8}, {"13", 8},
    {"14", 8},  {"15", 8},  {"16", 8},  {"17", 8},  {"18", 8},  {"19", 8},  {"20", 4}, {"31", 10},
    {"32", 10}, {"33", 10}, {"34", 10}, {"35", 10}, {"36", 10}, {"41", 16},
};

TEST(AiTableAgainstGs1, EveryKeyIsFixedExactlyWhenGs1PredefinesItsLength) {
    for (int i = 0; i < kAiTableSize; ++i) {
        const AiEntry& row = kAiTable[i];
        auto predefined = kPredefinedLengthPrefixes.find(std::string(row.ai, 2));
        if (predefined == kPredefinedLengthPrefixes.end()) {
            EXPECT_EQ(row.variableLength, 1) << row.ai;
        } else {
            EXPECT_EQ(row.variableLength, 0) << row.ai;
            EXPECT_EQ(row.aiDigits + row.maxDataLength, predefined->second) << row.ai;
        }
    }
}

}  // namespace
