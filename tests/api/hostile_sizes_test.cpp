// Every call that takes a size, stride, count, index or dimension, given
// the numbers a hostile host would: SIZE_MAX, 2^63, a stride that wraps
// once multiplied out, zero, negative ints. Each returns the status its
// header names and reads and writes nothing outside the buffers it was
// given (the pixels are exactly as large as the call may read; the text
// buffer has guard bytes on both sides).
#include "api_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMost = SIZE_MAX;
constexpr std::size_t kHalf = std::size_t{1} << 63;
constexpr auto kLargestObject = static_cast<std::size_t>(PTRDIFF_MAX);

// Pixels of a blank image, exactly the bytes a call over width × height
// rows stride apart may read, so that AddressSanitizer sees any byte past
// them.
struct GreyCall {
    const char* name;
    int width, height;
    std::size_t stride;
    int status;
};

const GreyCall kGreyCalls[] = {
    {"Blank", 16, 4, 16, KVRA2_OK},
    {"Padded", 16, 4, 19, KVRA2_OK},
    {"OneRowAnyStride", 16, 1, kMost, KVRA2_OK},
    {"WidthZero", 0, 4, 16, KVRA2_ERROR_ARGUMENT},
    {"WidthNegative", -16, 4, 16, KVRA2_ERROR_ARGUMENT},
    {"WidthIntMin", INT_MIN, 4, 16, KVRA2_ERROR_ARGUMENT},
    {"HeightZero", 16, 0, 16, KVRA2_ERROR_ARGUMENT},
    {"HeightNegative", 16, -1, 16, KVRA2_ERROR_ARGUMENT},
    {"HeightIntMin", 16, INT_MIN, 16, KVRA2_ERROR_ARGUMENT},
    {"StrideZero", 16, 4, 0, KVRA2_ERROR_ARGUMENT},
    {"StrideBelowWidth", 16, 4, 15, KVRA2_ERROR_ARGUMENT},
    {"StrideSizeMax", 16, 4, kMost, KVRA2_ERROR_ARGUMENT},
    {"StrideHalfTheAddresses", 16, 3, kHalf, KVRA2_ERROR_ARGUMENT},
    // 3 × this stride is 2^64 + 2: 2 bytes once wrapped.
    {"StrideWrappingToTwoBytes", 16, 4, kMost / 3 + 1, KVRA2_ERROR_ARGUMENT},
    {"StrideLargestObject", 16, 2, kLargestObject, KVRA2_ERROR_ARGUMENT},
    {"MorePixelsThanTaken", INT_MAX, INT_MAX, static_cast<std::size_t>(INT_MAX), KVRA2_ERROR_ARGUMENT},
};

class GreyDimensions : public ::testing::TestWithParam<GreyCall> {};

TEST_P(GreyDimensions, AreRefusedOrReadWithinThePixels) {
    const GreyCall& c = GetParam();
    std::vector<unsigned char> pixels;
    if (c.status == KVRA2_OK) {
        pixels.assign(c.stride * static_cast<std::size_t>(c.height - 1) + static_cast<std::size_t>(c.width), 255);
    } else {
        pixels.assign(1, 255);
    }
    auto* sentinel = reinterpret_cast<kvra2_verification*>(&pixels);
    kvra2_verification* verification = sentinel;
    EXPECT_EQ(kvra2_verify_grey(pixels.data(), c.width, c.height, c.stride, nullptr, &verification), c.status);
    if (c.status == KVRA2_OK) {
        ASSERT_NE(verification, nullptr);
        EXPECT_EQ(kvra2_verification_found(verification), 0);
    } else {
        EXPECT_EQ(verification, nullptr);
    }
    kvra2_verification_destroy(c.status == KVRA2_OK ? verification : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Calls, GreyDimensions, ::testing::ValuesIn(kGreyCalls),
                         [](const ::testing::TestParamInfo<GreyCall>& named) { return std::string(named.param.name); });

int acceptAll(void*, const void*, size_t) { return 0; }

// A call with a hostile number and the status it must return.
struct SizeCall {
    const char* name;
    std::function<int(kvra2_request*, const kvra2_symbol*)> call;
    int status;
};

std::vector<SizeCall> sizeCalls() {
    using R = kvra2_request*;
    using S = const kvra2_symbol*;
    const auto pages = [](S s, std::size_t count) {
        const kvra2_symbol* const one[] = {s};
        return kvra2_write_pdf_pages(one, count, acceptAll, nullptr, nullptr);
    };
    const auto expected = [](const char* data, std::size_t length) {
        kvra2_verify_options* options = nullptr;
        if (kvra2_verify_options_create(&options) != KVRA2_OK) return -1;
        const int status = kvra2_verify_options_set_expected(options, data, length);
        kvra2_verify_options_destroy(options);
        return status;
    };
    return {
        {"PagesCountOne", [=](R, S s) { return pages(s, 1); }, KVRA2_OK},
        {"PagesCountZero", [=](R, S s) { return pages(s, 0); }, KVRA2_ERROR_ARGUMENT},
        {"PagesCountSizeMax", [=](R, S s) { return pages(s, kMost); }, KVRA2_ERROR_ARGUMENT},
        {"PagesCountHalfTheAddresses", [=](R, S s) { return pages(s, kHalf); }, KVRA2_ERROR_ARGUMENT},
        {"PagesCountPastAnyArray", [=](R, S s) { return pages(s, kLargestObject / sizeof s + 1); },
         KVRA2_ERROR_ARGUMENT},
        {"ExpectedLengthSizeMax", [=](R, S) { return expected("x", kMost); }, KVRA2_ERROR_ARGUMENT},
        {"ExpectedLengthHalfTheAddresses", [=](R, S) { return expected("x", kHalf); }, KVRA2_ERROR_ARGUMENT},
        {"ExpectedClearedWhateverTheLength", [=](R, S) { return expected(nullptr, kMost); }, KVRA2_OK},
        {"DataLengthSizeMax", [](R r, S) { return kvra2_request_set_data(r, "x", kMost); }, KVRA2_ERROR_ARGUMENT},
        {"NullDataLengthSizeMax", [](R r, S) { return kvra2_request_set_data(r, nullptr, kMost); },
         KVRA2_ERROR_ARGUMENT},
        {"BarIndexSizeMax",
         [](R, S s) {
             kvra2_bar bar{};
             return kvra2_symbol_bar(s, kMost, &bar);
         },
         KVRA2_ERROR_ARGUMENT},
        {"GridNegative", [](R r, S) { return kvra2_request_set_pdf_grid(r, -1, 0); }, KVRA2_ERROR_ARGUMENT},
        {"GridIntMin", [](R r, S) { return kvra2_request_set_pdf_grid(r, 0, INT_MIN); }, KVRA2_ERROR_ARGUMENT},
        {"GridIntMax", [](R r, S) { return kvra2_request_set_pdf_grid(r, INT_MAX, 1); }, KVRA2_ERROR_ARGUMENT},
        {"ZplOriginNegative", [](R r, S) { return kvra2_request_set_zpl_origin(r, -1, 0); }, KVRA2_ERROR_ARGUMENT},
        {"ZplOriginIntMin", [](R r, S) { return kvra2_request_set_zpl_origin(r, 0, INT_MIN); }, KVRA2_ERROR_ARGUMENT},
        {"ZplOriginIntMax", [](R r, S) { return kvra2_request_set_zpl_origin(r, INT_MAX, 0); }, KVRA2_ERROR_ARGUMENT},
        {"RotationIntMin", [](R r, S) { return kvra2_request_set_rotation(r, INT_MIN); }, KVRA2_ERROR_ARGUMENT},
        {"RotationIntMax", [](R r, S) { return kvra2_request_set_rotation(r, INT_MAX); }, KVRA2_ERROR_ARGUMENT},
    };
}

class HostileNumbers : public ::testing::TestWithParam<SizeCall> {};

TEST_P(HostileNumbers, GiveTheDocumentedStatus) {
    Request request = requestFor({});
    ASSERT_TRUE(request);
    MadeSymbol made = symbolFor(request.get());
    ASSERT_EQ(made.status, KVRA2_OK);
    EXPECT_EQ(GetParam().call(request.get(), made.symbol.get()), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Calls, HostileNumbers, ::testing::ValuesIn(sizeCalls()),
                         [](const ::testing::TestParamInfo<SizeCall>& named) { return std::string(named.param.name); });

// Indexes past any list read as nothing.
TEST(HostileIndexes, ReadAsNothing) {
    Request request = requestFor({"(01)0950110153000", true});
    ASSERT_TRUE(request);
    kvra2_findings* findings = nullptr;
    kvra2_symbol* symbol = nullptr;
    ASSERT_EQ(kvra2_symbol_create(request.get(), &symbol, &findings), KVRA2_ERROR_GS1);
    for (std::size_t index : {kMost, kHalf, kvra2_findings_count(findings)}) {
        EXPECT_EQ(kvra2_findings_at(findings, index), nullptr) << index;
    }
    kvra2_findings_destroy(findings);

    std::vector<unsigned char> blank(64 * 8, 255);
    kvra2_verification* verification = nullptr;
    ASSERT_EQ(kvra2_verify_grey(blank.data(), 64, 8, 64, nullptr, &verification), KVRA2_OK);
    kvra2_scan_line line{};
    for (std::size_t index : {kMost, kHalf, std::size_t{0}}) {
        EXPECT_EQ(kvra2_verification_line(verification, index, &line), KVRA2_ERROR_ARGUMENT) << index;
        EXPECT_EQ(kvra2_verification_cause(verification, index), nullptr) << index;
    }
    kvra2_verification_destroy(verification);
}

// The escaped text into a buffer of out_size bytes between guard bytes:
// cut to fit and terminated within out_size; nothing written for no
// buffer, whatever out_size says.
TEST(PrintableTextSizes, WriteWithinOutSize) {
    const std::string bytes = std::string("a\x1b") + "b";  // 6 bytes escaped: a\x1bb
    constexpr unsigned char kGuard = 0xA5;
    struct Case {
        const char* name;
        std::size_t outSize;
        const char* written;  // what the buffer holds after the call
    };
    for (const Case& c :
         {Case{"zero", 0, ""}, Case{"one", 1, ""}, Case{"one short", 6, "a\\x1b"}, Case{"exact", 7, "a\\x1bb"}}) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> buffer(32, kGuard);
        char* out = reinterpret_cast<char*>(buffer.data() + 8);
        EXPECT_EQ(kvra2_printable_text(bytes.data(), bytes.size(), out, c.outSize), 6u);
        const std::size_t used = c.outSize == 0 ? 0 : std::string(c.written).size() + 1;
        EXPECT_EQ(std::string(out, used == 0 ? 0 : used - 1), c.written);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 8, [](unsigned char b) { return b == kGuard; }));
        EXPECT_TRUE(std::all_of(buffer.begin() + 8 + static_cast<std::ptrdiff_t>(used), buffer.end(),
                                [](unsigned char b) { return b == kGuard; }));
    }
    EXPECT_EQ(kvra2_printable_text(bytes.data(), bytes.size(), nullptr, kMost), 6u);
    EXPECT_EQ(kvra2_printable_text(nullptr, kMost, nullptr, 0), 0u);
}

}  // namespace
