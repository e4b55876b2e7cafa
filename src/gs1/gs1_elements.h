// Element strings as the GS1 check reads them.
#ifndef KVRA2_GS1_ELEMENTS_H
#define KVRA2_GS1_ELEMENTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace kvra2 {

struct Gs1Element {
    std::string ai;
    std::string data;
    std::size_t offset = 0;  // of the identifier in the data text as given
};

// A finding with what it is about: the AI ("" for the whole label) and the
// offset in the data text as given of its AI, or of the notation at fault
// (-1 for the whole label).
struct Gs1Finding {
    std::string ai;
    long position;
    std::string text;
};

struct Gs1ElementStrings {
    std::string leadingData;  // anything before the first identifier
    std::vector<Gs1Element> elements;
};

}  // namespace kvra2

#endif
