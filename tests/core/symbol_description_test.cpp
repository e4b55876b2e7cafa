// What a request describes: the failures, the bar runs every writer draws,
// and the request's own text limits.
#include "core/kvra2_core.h"
#include "kvra2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kvra2;

namespace {

SymbolRequest requestFor(const char* data, bool gs1 = false) {
    SymbolRequest request = kDefaultSymbolRequest;
    EXPECT_TRUE(setRequestData(request, data));
    request.gs1 = gs1;
    return request;
}

struct FailureCase {
    const char* data;
    bool gs1;
    SymbolFailure failure;
};

const FailureCase kFailureCases[] = {
    {"", false, SymbolFailure::EmptyData},
    {"", true, SymbolFailure::EmptyData},
    {"~000", false, SymbolFailure::NothingToEncode},
    {"~200~300", false, SymbolFailure::NothingToEncode},
    {"()", true, SymbolFailure::NothingToEncode},
    {"Code 128", false, SymbolFailure::None},
    {"(01)09501101530003", true, SymbolFailure::None},
};

TEST(SymbolDescription, SaysWhyThereIsNoSymbol) {
    for (const FailureCase& c : kFailureCases) {
        SymbolDescription symbol = describeSymbol(requestFor(c.data, c.gs1));
        EXPECT_EQ(symbol.failure, c.failure) << c.data;
        EXPECT_EQ(symbol.modules == nullptr, c.failure != SymbolFailure::None) << c.data;
    }
}

TEST(SymbolDescription, ModulesAreTheEncodersAndTheTextIsTheData) {
    SymbolDescription symbol = describeSymbol(requestFor("Lot~02942", false));
    ASSERT_TRUE(symbol.modules);
    char* expected = KVRA2bitpattern_code128(const_cast<char*>("Lot~02942"));
    EXPECT_STREQ(symbol.modules.get(), expected);
    EXPECT_EQ(symbol.moduleCount, static_cast<int>(std::strlen(expected)));
    std::free(expected);
    EXPECT_STREQ(symbol.textLine.text, "Lot~02942");
    EXPECT_STREQ(symbol.textLine.font, "Helvetica");
}

SymbolDescription describedModules(const char* modules, float moduleWidth, float marginX) {
    SymbolDescription symbol;
    symbol.modules.reset(static_cast<char*>(std::malloc(std::strlen(modules) + 1)));
    std::strcpy(symbol.modules.get(), modules);
    symbol.moduleCount = static_cast<int>(std::strlen(modules));
    symbol.geometry = {moduleWidth, 25.0f, marginX, 5.0f};
    return symbol;
}

std::vector<BarRun> barsOf(const SymbolDescription& symbol) {
    std::vector<BarRun> bars;
    forEachBar(symbol, [&](const BarRun& bar) { bars.push_back(bar); });
    return bars;
}

struct RunCase {
    const char* modules;
    std::vector<std::pair<int, int>> runs;  // first module, module count
};

const RunCase kRunCases[] = {
    {"11011", {{0, 2}, {3, 2}}},
    {"1", {{0, 1}}},
    {"000", {}},
    {"0110", {{1, 2}}},
    {"10101", {{0, 1}, {2, 1}, {4, 1}}},
    {"1111101", {{0, 5}, {6, 1}}},
};

TEST(BarRuns, OneRunPerMaximalGroupOfBarModules) {
    for (const RunCase& c : kRunCases) {
        std::vector<BarRun> bars = barsOf(describedModules(c.modules, 0.5f, 5.0f));
        ASSERT_EQ(bars.size(), c.runs.size()) << c.modules;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].firstModule, c.runs[i].first) << c.modules;
            EXPECT_EQ(bars[i].moduleCount, c.runs[i].second) << c.modules;
        }
    }
}

TEST(BarRuns, EdgesInSinglePrecisionMillimetres) {
    // 0.33 mm is no float: each edge is formed in double, then rounded once.
    SymbolDescription symbol = describedModules("1101110001", 0.33f, 2.5f);
    std::vector<BarRun> bars = barsOf(symbol);
    ASSERT_EQ(bars.size(), 3u);
    const double width = 0.33f;
    EXPECT_EQ(bars[0].x, 2.5f);
    EXPECT_EQ(bars[1].x, static_cast<float>(3 * width + 2.5f));
    EXPECT_EQ(bars[1].width, static_cast<float>(width * 3));
    EXPECT_EQ(bars[2].x, static_cast<float>(9 * width + 2.5f));
}

TEST(BarRuns, RealSymbolStartsAtTheMarginAndEndsAtTheLastModule) {
    SymbolDescription symbol = describeSymbol(requestFor("Code 128"));
    std::vector<BarRun> bars = barsOf(symbol);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.front().x, symbol.geometry.marginX);
    const BarRun& last = bars.back();
    EXPECT_EQ(last.firstModule + last.moduleCount, symbol.moduleCount);
    EXPECT_FLOAT_EQ(last.x + last.width,
                    static_cast<float>(symbol.geometry.marginX +
                                       symbol.moduleCount * static_cast<double>(symbol.geometry.moduleWidth)));
}

TEST(SymbolRequest, TextsFitWithTheirTerminatorOrLeaveTheRequestAlone) {
    SymbolRequest request = kDefaultSymbolRequest;
    EXPECT_TRUE(setRequestData(request, std::string(kLongestDataText, 'a')));
    EXPECT_EQ(std::strlen(request.data), kLongestDataText);
    EXPECT_FALSE(setRequestData(request, std::string(kLongestDataText + 1, 'b')));
    EXPECT_EQ(request.data[0], 'a');
    EXPECT_FALSE(setRequestData(request, std::string("a\0b", 3)));
    EXPECT_EQ(request.data[0], 'a');
    EXPECT_TRUE(setRequestData(request, "xy"));
    for (std::size_t i = 2; i < sizeof request.data; ++i) EXPECT_EQ(request.data[i], '\0');

    EXPECT_TRUE(setRequestFont(request, std::string(kLongestFontName, 'f')));
    EXPECT_FALSE(setRequestFont(request, std::string(kLongestFontName + 1, 'g')));
    EXPECT_EQ(request.textLine.font[0], 'f');
}

}  // namespace
