// The shared library as a host sees it: its exported symbols and the
// settings it holds as soon as it is loaded.
#include "declared_functions.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace {

const std::set<std::string> kExports = {
    "_Z15KVRA2createCodef",
    "_Z23KVRA2bitpattern_code128Pc",
    "_Z20KVRA2resetToDefaultsv",
    "_Z19KVRA2getModuleWidthv",
    "_Z19KVRA2setModuleWidthf",
    "_Z20KVRA2getModuleHeightv",
    "_Z20KVRA2setModuleHeightf",
    "_Z15KVRA2getMarginXv",
    "_Z15KVRA2setMarginXf",
    "_Z15KVRA2getMarginYv",
    "_Z15KVRA2setMarginYf",
    "_Z21KVRA2getHumanReadablev",
    "_Z21KVRA2setHumanReadableb",
    "_Z25KVRA2getHumanReadableSizev",
    "_Z25KVRA2setHumanReadableSizef",
    "_Z25KVRA2getHumanReadableFontv",
    "_Z25KVRA2setHumanReadableFontPc",
    "_Z20KVRA2getDataToEncodev",
    "_Z20KVRA2setDataToEncodePc",
    "_Z11KVRA2getGs1v",
    "_Z11KVRA2setGs1b",
};

std::set<std::string> definedDynamicSymbols(const char* library) {
    std::set<std::string> symbols;
    std::string command = std::string("nm -D --defined-only '") + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char type = 0;
        char name[400];
        if (std::sscanf(line, "%*s %c %399s", &type, name) == 2) symbols.insert(name);
    }
    pclose(pipe);
    return symbols;
}

TEST(SharedLibrary, ExportsTheInterfaceAndNothingElse) {
    std::set<std::string> expected = kExports;
    const std::set<std::string> c = declaredCFunctions(KVRA2_PUBLIC_HEADERS);
    EXPECT_GT(c.size(), 30u);
    expected.insert(c.begin(), c.end());
    EXPECT_EQ(definedDynamicSymbols(KVRA2_SHARED_LIBRARY), expected);
}

template <typename Function>
Function lookUp(void* library, const char* symbol) {
    return reinterpret_cast<Function>(dlsym(library, symbol));
}

TEST(SharedLibrary, HoldsTheDefaultsOnceLoaded) {
    void* library = dlopen(KVRA2_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using FloatGetter = float (*)();
    using BoolGetter = bool (*)();
    using TextGetter = char* (*)();
    EXPECT_EQ(lookUp<FloatGetter>(library, "_Z19KVRA2getModuleWidthv")(), 0.5f);
    EXPECT_EQ(lookUp<FloatGetter>(library, "_Z20KVRA2getModuleHeightv")(), 25.0f);
    EXPECT_EQ(lookUp<FloatGetter>(library, "_Z15KVRA2getMarginXv")(), 5.0f);
    EXPECT_EQ(lookUp<FloatGetter>(library, "_Z15KVRA2getMarginYv")(), 5.0f);
    EXPECT_TRUE(lookUp<BoolGetter>(library, "_Z21KVRA2getHumanReadablev")());
    EXPECT_EQ(lookUp<FloatGetter>(library, "_Z25KVRA2getHumanReadableSizev")(), 12.0f);
    EXPECT_STREQ(lookUp<TextGetter>(library, "_Z25KVRA2getHumanReadableFontv")(), "Helvetica");
    EXPECT_STREQ(lookUp<TextGetter>(library, "_Z20KVRA2getDataToEncodev")(), "Code 128");
    EXPECT_FALSE(lookUp<BoolGetter>(library, "_Z11KVRA2getGs1v")());
    dlclose(library);
}

}  // namespace
