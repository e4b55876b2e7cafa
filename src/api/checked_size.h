// Size arithmetic on the numbers a host hands over. A product or sum that
// wraps would pass any bounds check after it, so each result is had only
// when it is exact, and only when an object of that many bytes could exist
// (none is larger than PTRDIFF_MAX bytes: pointers into it must subtract).
#ifndef KVRA2_CHECKED_SIZE_H
#define KVRA2_CHECKED_SIZE_H

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kvra2 {

constexpr auto kLargestObjectBytes = static_cast<std::size_t>(PTRDIFF_MAX);

// a × b and a + b, or nothing past kLargestObjectBytes.
inline std::optional<std::size_t> checkedProduct(std::size_t a, std::size_t b) {
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product) || product > kLargestObjectBytes) return std::nullopt;
    return product;
}

inline std::optional<std::size_t> checkedSum(std::size_t a, std::size_t b) {
    std::size_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum) || sum > kLargestObjectBytes) return std::nullopt;
    return sum;
}

// The bytes from the first row's first byte to the last row's last, rows
// of rowBytes each starting stride bytes after the one before:
// stride × (rows - 1) + rowBytes, 0 for no rows.
inline std::optional<std::size_t> rowsSpan(std::size_t rows, std::size_t stride, std::size_t rowBytes) {
    if (rows == 0) return std::size_t{0};
    const std::optional<std::size_t> before = checkedProduct(stride, rows - 1);
    return before ? checkedSum(*before, rowBytes) : std::nullopt;
}

}  // namespace kvra2

#endif
