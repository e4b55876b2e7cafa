// Payloads the print tests render at every resolution and module width:
// each code set, switches between them, and GS1 element strings with and
// without separators.
#ifndef KVRA2_TEST_SCAN_CORPUS_H
#define KVRA2_TEST_SCAN_CORPUS_H

#include "symbol_cases.h"

#include <string>
#include <vector>

inline const std::vector<SymbolCase>& scanCorpus() {
    static const std::vector<SymbolCase> corpus = {
        // The decoded bytes kept apart where an escape ends.
        // clang-format off
        {"Default", "Code 128", false, "Code 128"},
        {"Digits", "0123456789012", false, "0123456789012"},
        {"OddDigits", "4006381333931", false, "4006381333931"},
        {"MixedSets", "AB12345678cd", false, "AB12345678cd"},
        {"Lowercase", "shipping label", false, "shipping label"},
        {"Punctuation", "#PO-2024/17*", false, "#PO-2024/17*"},
        {"Controls", "Lot~009A~0297", false, "Lot\tA\x1d" "7"},
        {"Gs1Sscc", "(00)106141411234567897", true, "00106141411234567897"},
        {"Gs1GtinBatch", "(01)09501101530003(10)AB-123(21)X7", true, "0109501101530003" "10AB-123\x1d" "21X7"},
        {"Gs1GtinExpiry", "(01)09501101530003(17)251231", true, "0109501101530003" "17251231"},
        {"Gs1Weight", "(01)09501101530003(3103)001250(10)L42", true, "0109501101530003" "3103001250" "10L42"},
        // clang-format on
    };
    return corpus;
}

// The tool's arguments that put the case last on the command line.
inline void appendData(std::vector<std::string>& args, const SymbolCase& c) {
    if (c.gs1) args.push_back("--gs1");
    args.push_back("--");
    args.push_back(c.data);
}

#endif
