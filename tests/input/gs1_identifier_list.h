// The GS1 application identifier list, as the tests build element strings from it.
#ifndef KVRA2_TEST_GS1_IDENTIFIER_LIST_H
#define KVRA2_TEST_GS1_IDENTIFIER_LIST_H

struct Gs1ListedIdentifier {
    const char* ai;
    bool fnc1Required;
    int maxDataLength;
    const char* format;  // "N14", "X..20", "N3 [N3]"…
};

extern const Gs1ListedIdentifier kGs1ListedIdentifiers[];
extern const int kGs1ListedIdentifierCount;

#endif
