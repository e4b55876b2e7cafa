// Every call given a null pointer, an unknown constant or a value out of
// its range returns KVRA2_ERROR_ARGUMENT, leaves its out-pointers null and
// changes nothing; destroying or freeing null does nothing.
#include "api_handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

int acceptAll(void*, const void*, size_t) { return 0; }

// What the out-pointers held on return; each starts as a non-null sentinel.
struct Outs {
    kvra2_request* request;
    kvra2_symbol* symbol;
    char* modules;
    unsigned char* bytes;
    size_t length;
};

int sentinelTarget = 0;

Outs sentinels() {
    auto* any = &sentinelTarget;
    return {reinterpret_cast<kvra2_request*>(any), reinterpret_cast<kvra2_symbol*>(any), reinterpret_cast<char*>(any),
            reinterpret_cast<unsigned char*>(any), 77};
}

struct BadCall {
    const char* name;
    std::function<int(kvra2_request*, const kvra2_symbol*, Outs&)> call;
    bool clearsRequest = false;
    bool clearsSymbol = false;
    bool clearsModules = false;
    bool clearsBytes = false;
};

std::vector<BadCall> badCalls() {
    using R = kvra2_request*;
    using S = const kvra2_symbol*;
    std::vector<BadCall> calls = {
        {"CreateIntoNull", [](R, S, Outs&) { return kvra2_request_create(nullptr); }},
        {"CopyOfNull", [](R, S, Outs& o) { return kvra2_request_copy(nullptr, &o.request); }, true},
        {"CopyIntoNull", [](R r, S, Outs&) { return kvra2_request_copy(r, nullptr); }},
        {"DataOfNullRequest", [](R, S, Outs&) { return kvra2_request_set_data(nullptr, "x", 1); }},
        {"NullDataWithLength", [](R r, S, Outs&) { return kvra2_request_set_data(r, nullptr, 1); }},
        {"DataTooLong",
         [](R r, S, Outs&) {
             std::string data(KVRA2_LONGEST_DATA + 1, 'a');
             return kvra2_request_set_data(r, data.data(), data.size());
         }},
        {"DataWithNul", [](R r, S, Outs&) { return kvra2_request_set_data(r, "a\0b", 3); }},
        {"Gs1OfNull", [](R, S, Outs&) { return kvra2_request_set_gs1(nullptr, 1); }},
        {"EscapesOfNull", [](R, S, Outs&) { return kvra2_request_set_escapes(nullptr, 0); }},
        {"Gs1CheckOfNull", [](R, S, Outs&) { return kvra2_request_set_gs1_check(nullptr, 0); }},
        {"ModuleWidthOfNull", [](R, S, Outs&) { return kvra2_request_set_module_width(nullptr, 0.5f); }},
        {"ModuleWidthZero", [](R r, S, Outs&) { return kvra2_request_set_module_width(r, 0); }},
        {"ModuleWidthNegative", [](R r, S, Outs&) { return kvra2_request_set_module_width(r, -0.5f); }},
        {"ModuleWidthNaN", [](R r, S, Outs&) { return kvra2_request_set_module_width(r, kNaN); }},
        {"ModuleWidthInfinite", [](R r, S, Outs&) { return kvra2_request_set_module_width(r, kInfinity); }},
        {"BarHeightZero", [](R r, S, Outs&) { return kvra2_request_set_bar_height(r, 0); }},
        {"BarHeightNaN", [](R r, S, Outs&) { return kvra2_request_set_bar_height(r, kNaN); }},
        {"MarginXNegative", [](R r, S, Outs&) { return kvra2_request_set_margin_x(r, -1); }},
        {"MarginXInfinite", [](R r, S, Outs&) { return kvra2_request_set_margin_x(r, kInfinity); }},
        {"MarginYNaN", [](R r, S, Outs&) { return kvra2_request_set_margin_y(r, kNaN); }},
        {"QuietZoneNegative", [](R r, S, Outs&) { return kvra2_request_set_quiet_zone(r, -1); }},
        {"ReductionNaN", [](R r, S, Outs&) { return kvra2_request_set_bar_width_reduction(r, kNaN, KVRA2_UNIT_MM); }},
        {"ReductionUnknownUnit", [](R r, S, Outs&) { return kvra2_request_set_bar_width_reduction(r, 0.1f, 2); }},
        {"TextOfNull", [](R, S, Outs&) { return kvra2_request_set_text(nullptr, 0); }},
        {"TextSizeZero", [](R r, S, Outs&) { return kvra2_request_set_text_size(r, 0); }},
        {"TextSizeInfinite", [](R r, S, Outs&) { return kvra2_request_set_text_size(r, kInfinity); }},
        {"FontNull", [](R r, S, Outs&) { return kvra2_request_set_text_font(r, nullptr); }},
        {"FontTooLong",
         [](R r, S, Outs&) { return kvra2_request_set_text_font(r, std::string(KVRA2_LONGEST_FONT_NAME + 1, 'F').c_str()); }},
        {"TextFitOfNull", [](R, S, Outs&) { return kvra2_request_set_text_fit(nullptr, 1); }},
        {"DpiZero", [](R r, S, Outs&) { return kvra2_request_set_dpi(r, 0); }},
        {"DpiNaN", [](R r, S, Outs&) { return kvra2_request_set_dpi(r, kNaN); }},
        {"LayoutUnknown", [](R r, S, Outs&) { return kvra2_request_set_layout(r, 3); }},
        {"LayoutNegative", [](R r, S, Outs&) { return kvra2_request_set_layout(r, -1); }},
        {"FormatZero", [](R r, S, Outs&) { return kvra2_request_set_format(r, 0); }},
        {"FormatPastPs", [](R r, S, Outs&) { return kvra2_request_set_format(r, KVRA2_FORMAT_PS + 1); }},
        {"RotationNotQuarter", [](R r, S, Outs&) { return kvra2_request_set_rotation(r, 45); }},
        {"RotationFullTurn", [](R r, S, Outs&) { return kvra2_request_set_rotation(r, 360); }},
        {"RotationNegative", [](R r, S, Outs&) { return kvra2_request_set_rotation(r, -90); }},
        {"ColoursOfNull", [](R, S, Outs&) { return kvra2_request_set_colours(nullptr, 0, 0); }},
        {"SymbolOfNull",
         [](R, S, Outs& o) {
             kvra2_symbol* made = o.symbol;
             int status = kvra2_symbol_create(nullptr, &made, nullptr);
             o.symbol = made;
             return status;
         },
         false, true},
        {"SymbolIntoNull", [](R r, S, Outs&) { return kvra2_symbol_create(r, nullptr, nullptr); }},
        {"CheckOfNull", [](R, S, Outs&) { return kvra2_request_check(nullptr, nullptr); }},
        {"EncodeOfNull", [](R, S, Outs& o) { return kvra2_encode(nullptr, &o.modules, nullptr); }, false, false, true},
        {"EncodeIntoNull", [](R r, S, Outs&) { return kvra2_encode(r, nullptr, nullptr); }},
        {"DescribeNull",
         [](R, S, Outs&) {
             kvra2_description d{};
             return kvra2_symbol_describe(nullptr, &d);
         }},
        {"DescribeIntoNull", [](R, S s, Outs&) { return kvra2_symbol_describe(s, nullptr); }},
        {"BarOfNull",
         [](R, S, Outs&) {
             kvra2_bar bar{};
             return kvra2_symbol_bar(nullptr, 0, &bar);
         }},
        {"BarPastTheLast",
         [](R, S s, Outs&) {
             kvra2_description d{};
             kvra2_symbol_describe(s, &d);
             kvra2_bar bar{};
             return kvra2_symbol_bar(s, d.bar_count, &bar);
         }},
        {"BarIntoNull", [](R, S s, Outs&) { return kvra2_symbol_bar(s, 0, nullptr); }},
        {"TextLineOfNull",
         [](R, S, Outs&) {
             kvra2_text_line line{};
             return kvra2_symbol_text_line(nullptr, &line);
         }},
        {"TextLineIntoNull", [](R, S s, Outs&) { return kvra2_symbol_text_line(s, nullptr); }},
        {"PixelsOfNull",
         [](R, S, Outs&) {
             unsigned char buffer[16];
             return kvra2_symbol_pixels(nullptr, KVRA2_PIXELS_GREY8, buffer, 4, sizeof buffer, nullptr);
         }},
        {"PixelsIntoNull",
         [](R, S s, Outs&) { return kvra2_symbol_pixels(s, KVRA2_PIXELS_GREY8, nullptr, 1 << 20, 1 << 30, nullptr); }},
        {"PixelsUnknownLayout",
         [](R, S s, Outs&) {
             std::vector<unsigned char> buffer(1 << 22);
             return kvra2_symbol_pixels(s, 4, buffer.data(), 1 << 12, buffer.size(), nullptr);
         }},
        {"PixelsLayoutZero",
         [](R, S s, Outs&) {
             std::vector<unsigned char> buffer(1 << 22);
             return kvra2_symbol_pixels(s, 0, buffer.data(), 1 << 12, buffer.size(), nullptr);
         }},
        {"MemoryOfNull",
         [](R, S, Outs& o) { return kvra2_write_memory(nullptr, KVRA2_FORMAT_PNG, &o.bytes, &o.length, nullptr); },
         false, false, false, true},
        {"MemoryFormatZero", [](R, S s, Outs& o) { return kvra2_write_memory(s, 0, &o.bytes, &o.length, nullptr); },
         false, false, false, true},
        {"MemoryFormatPastPs",
         [](R, S s, Outs& o) { return kvra2_write_memory(s, KVRA2_FORMAT_PS + 1, &o.bytes, &o.length, nullptr); },
         false, false, false, true},
        {"MemoryNullBytes",
         [](R, S s, Outs& o) { return kvra2_write_memory(s, KVRA2_FORMAT_PNG, nullptr, &o.length, nullptr); }},
        {"MemoryNullLength",
         [](R, S s, Outs& o) {
             int status = kvra2_write_memory(s, KVRA2_FORMAT_PNG, &o.bytes, nullptr, nullptr);
             o.length = 0;
             return status;
         },
         false, false, false, true},
        {"CallbackOfNull",
         [](R, S, Outs&) { return kvra2_write_callback_to(nullptr, KVRA2_FORMAT_PNG, acceptAll, nullptr, nullptr); }},
        {"CallbackNull",
         [](R, S s, Outs&) { return kvra2_write_callback_to(s, KVRA2_FORMAT_PNG, nullptr, nullptr, nullptr); }},
        {"CallbackFormatUnknown", [](R, S s, Outs&) { return kvra2_write_callback_to(s, 9, acceptAll, nullptr, nullptr); }},
        {"DescriptorOfNull", [](R, S, Outs&) { return kvra2_write_fd(nullptr, KVRA2_FORMAT_PNG, 1, nullptr); }},
        {"DescriptorNegative", [](R, S s, Outs&) { return kvra2_write_fd(s, KVRA2_FORMAT_PNG, -1, nullptr); }},
        {"DescriptorFormatUnknown", [](R, S s, Outs&) { return kvra2_write_fd(s, -3, 1, nullptr); }},
        {"FileOfNull", [](R, S, Outs&) { return kvra2_write_file(nullptr, KVRA2_FORMAT_PNG, "x.png", nullptr); }},
        {"FileNullPath", [](R, S s, Outs&) { return kvra2_write_file(s, KVRA2_FORMAT_PNG, nullptr, nullptr); }},
        {"FileEmptyPath", [](R, S s, Outs&) { return kvra2_write_file(s, KVRA2_FORMAT_PNG, "", nullptr); }},
        {"FileFormatUnknown", [](R, S s, Outs&) { return kvra2_write_file(s, 0, "x.png", nullptr); }},
        {"RequestFileOfNull",
         [](R, S, Outs&) { return kvra2_request_write_file(nullptr, KVRA2_FORMAT_PNG, "x.png", nullptr); }},
        {"RequestFileNullPath",
         [](R r, S, Outs&) { return kvra2_request_write_file(r, KVRA2_FORMAT_PNG, nullptr, nullptr); }},
        {"RequestFileEmptyPath", [](R r, S, Outs&) { return kvra2_request_write_file(r, KVRA2_FORMAT_PNG, "", nullptr); }},
        {"RequestFileFormatUnknown",
         [](R r, S, Outs&) { return kvra2_request_write_file(r, KVRA2_FORMAT_PS + 1, "x.png", nullptr); }},
    };
    return calls;
}

class BadArguments : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadArguments, AreArgumentErrorsThatChangeNothing) {
    const BadCall& c = GetParam();
    Request request = requestFor({});
    ASSERT_TRUE(request);
    MadeSymbol before = symbolFor(request.get());
    ASSERT_EQ(before.status, KVRA2_OK);
    const std::string pngBefore = writeToMemory(before.symbol.get(), KVRA2_FORMAT_PNG).bytes;

    Outs outs = sentinels();
    EXPECT_EQ(c.call(request.get(), before.symbol.get(), outs), KVRA2_ERROR_ARGUMENT);
    const Outs untouched = sentinels();
    EXPECT_EQ(outs.request, c.clearsRequest ? nullptr : untouched.request);
    EXPECT_EQ(outs.symbol, c.clearsSymbol ? nullptr : untouched.symbol);
    EXPECT_EQ(outs.modules, c.clearsModules ? nullptr : untouched.modules);
    EXPECT_EQ(outs.bytes, c.clearsBytes ? nullptr : untouched.bytes);
    if (c.clearsBytes) {
        EXPECT_EQ(outs.length, 0u);
    }

    // The request is as it was: its symbol is the same label.
    size_t length = 0;
    const char* data = kvra2_request_data(request.get(), &length);
    EXPECT_EQ(std::string(data, length), "Code 128");
    MadeSymbol after = symbolFor(request.get());
    ASSERT_EQ(after.status, KVRA2_OK);
    EXPECT_EQ(writeToMemory(after.symbol.get(), KVRA2_FORMAT_PNG).bytes, pngBefore);
}

// The findings list of a refused call says nothing about a label.
TEST_P(BadArguments, ListNoFindingsBeyondArguments) {
    Request request = requestFor({});
    ASSERT_TRUE(request);
    kvra2_findings* findings = nullptr;
    EXPECT_EQ(kvra2_symbol_create(nullptr, nullptr, &findings), KVRA2_ERROR_ARGUMENT);
    for (const Finding& f : findingsOf(findings)) EXPECT_NE(f.kind, KVRA2_FINDING_GS1) << f.message;
    kvra2_findings_destroy(findings);
}

INSTANTIATE_TEST_SUITE_P(Calls, BadArguments, ::testing::ValuesIn(badCalls()),
                         [](const ::testing::TestParamInfo<BadCall>& named) { return std::string(named.param.name); });

TEST(NullObjects, AreIgnoredOrReadAsNothing) {
    kvra2_request_destroy(nullptr);
    kvra2_symbol_destroy(nullptr);
    kvra2_findings_destroy(nullptr);
    kvra2_free(nullptr);
    EXPECT_EQ(kvra2_findings_count(nullptr), 0u);
    EXPECT_EQ(kvra2_findings_at(nullptr, 0), nullptr);
    EXPECT_EQ(kvra2_symbol_modules(nullptr), nullptr);
    size_t length = 99;
    EXPECT_EQ(kvra2_request_data(nullptr, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(kvra2_request_data(nullptr, nullptr), nullptr);

    Request request = requestFor({"(01)0950110153000", true});
    ASSERT_TRUE(request);
    kvra2_findings* findings = nullptr;
    kvra2_symbol* symbol = nullptr;
    ASSERT_EQ(kvra2_symbol_create(request.get(), &symbol, &findings), KVRA2_ERROR_GS1);
    const size_t count = kvra2_findings_count(findings);
    ASSERT_GT(count, 0u);
    EXPECT_NE(kvra2_findings_at(findings, count - 1), nullptr);
    EXPECT_EQ(kvra2_findings_at(findings, count), nullptr);
    EXPECT_EQ(kvra2_findings_at(findings, static_cast<size_t>(-1)), nullptr);
    kvra2_findings_destroy(findings);
}

TEST(StatusTexts, EveryStatusHasItsOwnAndOthersAreUnknown) {
    std::set<std::string> texts;
    for (int status = KVRA2_OK; status <= KVRA2_ERROR_BUFFER; ++status) {
        const char* text = kvra2_status_text(status);
        ASSERT_NE(text, nullptr);
        EXPECT_STRNE(text, "unknown status") << status;
        EXPECT_TRUE(texts.insert(text).second) << "repeated: " << text;
    }
    for (int status : {-1, KVRA2_ERROR_BUFFER + 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_STREQ(kvra2_status_text(status), "unknown status") << status;
    }
}

}  // namespace
