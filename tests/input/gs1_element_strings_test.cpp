// Element strings built from every identifier of the GS1 list, each once as
// the first element and once as the last, scanned back with ZXing-C++.
#include "core/module_pattern.h"

#include "decoders.h"
#include "gs1_identifier_list.h"
#include "module_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

using namespace kvra2;

namespace {

const std::size_t kVariableFieldSample = 3;  // keeps two elements within the stored 99 bytes

// Field data that fits the format: every fixed component in full, every
// variable or optional one with a few characters.
std::string fieldData(const std::string& format, int seed) {
    static const std::string kDigits = "0123456789";
    static const std::string kCharacters = "AbC-9/z";  // set 82: letters, digits, punctuation
    std::istringstream components(format);
    std::string component;
    std::string data;
    while (components >> component) {
        if (component.front() == '[') component = component.substr(1, component.size() - 2);
        const bool variable = component.find("..") != std::string::npos;
        std::size_t length = std::stoul(component.substr(variable ? 3 : 1));
        if (variable) length = std::min(length, kVariableFieldSample);
        const std::string& alphabet = component[0] == 'N' ? kDigits : kCharacters;
        for (std::size_t i = 0; i < length; ++i) data += alphabet[(seed + i) % alphabet.size()];
    }
    return data;
}

struct Element {
    std::string bracketed;  // "(ai)data"
    std::string plain;      // "aidata"
    bool separatorAfter;
};

Element element(int index) {
    const Gs1ListedIdentifier& listed = kGs1ListedIdentifiers[index];
    const std::string data = fieldData(listed.format, index);
    return {"(" + std::string(listed.ai) + ")" + data, listed.ai + data, listed.fnc1Required};
}

TEST(Gs1ElementStrings, EveryListedIdentifierScansBack) {
    ASSERT_GT(kGs1ListedIdentifierCount, 1);
    for (int i = 0; i < kGs1ListedIdentifierCount; ++i) {
        // Each identifier is first here and last in the pair before (the first one pairs with the last).
        const Element first = element(i);
        const Element last = element((i + 1) % kGs1ListedIdentifierCount);
        const std::string data = first.bracketed + last.bracketed;
        ASSERT_LE(data.size(), 99u) << data;
        const std::string expected = first.plain + (first.separatorAfter ? "\x1d" : "") + last.plain;

        char* modules = patternFromGs1Data(data.c_str());
        ASSERT_NE(modules, nullptr) << data;
        DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
        std::free(modules);
        ASSERT_TRUE(decoded.found) << data;
        EXPECT_EQ(decoded.symbologyIdentifier, "]C1") << data;
        EXPECT_EQ(decoded.bytes, expected) << data;
    }
}

}  // namespace
