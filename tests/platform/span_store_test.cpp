// Storing one colour into a span of pixels, short or long, at any offset:
// the span is written and nothing beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rect_fill.h"

namespace {

TEST(SpanStore, WritesEveryPixelOfTheSpanAndNoOther) {
    constexpr std::uint32_t kBeside = 0x12345678u;
    constexpr std::size_t kMargin = 8;
    // Bytes alike (white) go another way than a colour's.
    for (const std::uint32_t colour : {0xFF000000u, 0xFFFFFFFFu, 0x80FF2040u}) {
        for (std::size_t n = 0; n <= 3 * standin::kShortSpan; ++n) {
            for (std::size_t offset = 0; offset < 4; ++offset) {
                std::vector<std::uint32_t> pixels(n + 2 * kMargin, kBeside);
                standin::storePixels(pixels.data() + kMargin + offset, n, colour);
                std::vector<std::uint32_t> expected(n + 2 * kMargin, kBeside);
                for (std::size_t x = 0; x < n; ++x) expected[kMargin + offset + x] = colour;
                ASSERT_EQ(pixels, expected) << std::hex << colour << std::dec << ", " << n << " at " << offset;
            }
        }
    }
}

}  // namespace
