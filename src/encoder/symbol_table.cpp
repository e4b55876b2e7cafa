#include "encoder/symbol_table.h"

#include "encoder/symbol_bytes.h"

#include <cstring>

namespace kvra2 {

namespace {

constexpr unsigned char keyAFor(int v) { return static_cast<unsigned char>(v >= 64 && v <= 95 ? v - 64 : v + 32); }
constexpr unsigned char keyCFor(int v) { return static_cast<unsigned char>(v < 100 ? v : v + 32); }

}  // namespace

// The table keeps three rows to a line, as the standard lists them.
// clang-format off
#define ROW(v, b1, s1, b2, s2, b3, s3) \
    { keyAFor(v), static_cast<unsigned char>((v) + 32), keyCFor(v), { b1, s1, b2, s2, b3, s3 } }

// The Code 128 symbol characters of ISO/IEC 15417, in value order.
constexpr SymbolEntry kSymbolTable[kSymbolCount] = {
    ROW(0, 2, 1, 2, 2, 2, 2),   ROW(1, 2, 2, 2, 1, 2, 2),   ROW(2, 2, 2, 2, 2, 2, 1),
    ROW(3, 1, 2, 1, 2, 2, 3),   ROW(4, 1, 2, 1, 3, 2, 2),   ROW(5, 1, 3, 1, 2, 2, 2),
    ROW(6, 1, 2, 2, 2, 1, 3),   ROW(7, 1, 2, 2, 3, 1, 2),   ROW(8, 1, 3, 2, 2, 1, 2),
    ROW(9, 2, 2, 1, 2, 1, 3),   ROW(10, 2, 2, 1, 3, 1, 2),  ROW(11, 2, 3, 1, 2, 1, 2),
    ROW(12, 1, 1, 2, 2, 3, 2),  ROW(13, 1, 2, 2, 1, 3, 2),  ROW(14, 1, 2, 2, 2, 3, 1),
    ROW(15, 1, 1, 3, 2, 2, 2),  ROW(16, 1, 2, 3, 1, 2, 2),  ROW(17, 1, 2, 3, 2, 2, 1),
    ROW(18, 2, 2, 3, 2, 1, 1),  ROW(19, 2, 2, 1, 1, 3, 2),  ROW(20, 2, 2, 1, 2, 3, 1),
    ROW(21, 2, 1, 3, 2, 1, 2),  ROW(22, 2, 2, 3, 1, 1, 2),  ROW(23, 3, 1, 2, 1, 3, 1),
    ROW(24, 3, 1, 1, 2, 2, 2),  ROW(25, 3, 2, 1, 1, 2, 2),  ROW(26, 3, 2, 1, 2, 2, 1),
    ROW(27, 3, 1, 2, 2, 1, 2),  ROW(28, 3, 2, 2, 1, 1, 2),  ROW(29, 3, 2, 2, 2, 1, 1),
    ROW(30, 2, 1, 2, 1, 2, 3),  ROW(31, 2, 1, 2, 3, 2, 1),  ROW(32, 2, 3, 2, 1, 2, 1),
    ROW(33, 1, 1, 1, 3, 2, 3),  ROW(34, 1, 3, 1, 1, 2, 3),  ROW(35, 1, 3, 1, 3, 2, 1),
    ROW(36, 1, 1, 2, 3, 1, 3),  ROW(37, 1, 3, 2, 1, 1, 3),  ROW(38, 1, 3, 2, 3, 1, 1),
    ROW(39, 2, 1, 1, 3, 1, 3),  ROW(40, 2, 3, 1, 1, 1, 3),  ROW(41, 2, 3, 1, 3, 1, 1),
    ROW(42, 1, 1, 2, 1, 3, 3),  ROW(43, 1, 1, 2, 3, 3, 1),  ROW(44, 1, 3, 2, 1, 3, 1),
    ROW(45, 1, 1, 3, 1, 2, 3),  ROW(46, 1, 1, 3, 3, 2, 1),  ROW(47, 1, 3, 3, 1, 2, 1),
    ROW(48, 3, 1, 3, 1, 2, 1),  ROW(49, 2, 1, 1, 3, 3, 1),  ROW(50, 2, 3, 1, 1, 3, 1),
    ROW(51, 2, 1, 3, 1, 1, 3),  ROW(52, 2, 1, 3, 3, 1, 1),  ROW(53, 2, 1, 3, 1, 3, 1),
    ROW(54, 3, 1, 1, 1, 2, 3),  ROW(55, 3, 1, 1, 3, 2, 1),  ROW(56, 3, 3, 1, 1, 2, 1),
    ROW(57, 3, 1, 2, 1, 1, 3),  ROW(58, 3, 1, 2, 3, 1, 1),  ROW(59, 3, 3, 2, 1, 1, 1),
    ROW(60, 3, 1, 4, 1, 1, 1),  ROW(61, 2, 2, 1, 4, 1, 1),  ROW(62, 4, 3, 1, 1, 1, 1),
    ROW(63, 1, 1, 1, 2, 2, 4),  ROW(64, 1, 1, 1, 4, 2, 2),  ROW(65, 1, 2, 1, 1, 2, 4),
    ROW(66, 1, 2, 1, 4, 2, 1),  ROW(67, 1, 4, 1, 1, 2, 2),  ROW(68, 1, 4, 1, 2, 2, 1),
    ROW(69, 1, 1, 2, 2, 1, 4),  ROW(70, 1, 1, 2, 4, 1, 2),  ROW(71, 1, 2, 2, 1, 1, 4),
    ROW(72, 1, 2, 2, 4, 1, 1),  ROW(73, 1, 4, 2, 1, 1, 2),  ROW(74, 1, 4, 2, 2, 1, 1),
    ROW(75, 2, 4, 1, 2, 1, 1),  ROW(76, 2, 2, 1, 1, 1, 4),  ROW(77, 4, 1, 3, 1, 1, 1),
    ROW(78, 2, 4, 1, 1, 1, 2),  ROW(79, 1, 3, 4, 1, 1, 1),  ROW(80, 1, 1, 1, 2, 4, 2),
    ROW(81, 1, 2, 1, 1, 4, 2),  ROW(82, 1, 2, 1, 2, 4, 1),  ROW(83, 1, 1, 4, 2, 1, 2),
    ROW(84, 1, 2, 4, 1, 1, 2),  ROW(85, 1, 2, 4, 2, 1, 1),  ROW(86, 4, 1, 1, 2, 1, 2),
    ROW(87, 4, 2, 1, 1, 1, 2),  ROW(88, 4, 2, 1, 2, 1, 1),  ROW(89, 2, 1, 2, 1, 4, 1),
    ROW(90, 2, 1, 4, 1, 2, 1),  ROW(91, 4, 1, 2, 1, 2, 1),  ROW(92, 1, 1, 1, 1, 4, 3),
    ROW(93, 1, 1, 1, 3, 4, 1),  ROW(94, 1, 3, 1, 1, 4, 1),  ROW(95, 1, 1, 4, 1, 1, 3),
    ROW(96, 1, 1, 4, 3, 1, 1),  ROW(97, 4, 1, 1, 1, 1, 3),  ROW(98, 4, 1, 1, 3, 1, 1),
    ROW(99, 1, 1, 3, 1, 4, 1),  ROW(100, 1, 1, 4, 1, 3, 1), ROW(101, 3, 1, 1, 1, 4, 1),
    ROW(102, 4, 1, 1, 1, 3, 1), ROW(103, 2, 1, 1, 4, 1, 2), ROW(104, 2, 1, 1, 2, 1, 4),
    ROW(105, 2, 1, 1, 2, 3, 2),
};

#undef ROW
// clang-format on

constexpr unsigned char kStopPattern[7] = {2, 3, 3, 1, 1, 1, 2};

int symbolRow(unsigned char symbolByte) { return symbolByte - kSymbolOffset; }

unsigned char checkCharacter(const unsigned char* symbols, int n) {
    long sum = symbolRow(symbols[0]);
    for (int i = 1; i < n; ++i) sum += static_cast<long>(i) * symbolRow(symbols[i]);
    return static_cast<unsigned char>(sum % 103 + kSymbolOffset);
}

namespace {

// The modules of every symbol character and of the stop, spelt out once
// from the widths: alternating bars ('1') and spaces ('0'), bar first.
struct SpeltModules {
    char symbols[kSymbolCount][kModulesPerSymbol];
    char stop[kStopModules];
};

constexpr int spell(char* out, const unsigned char* widths, int count) {
    int written = 0;
    for (int e = 0; e < count; ++e) {
        for (int w = 0; w < widths[e]; ++w) out[written++] = (e % 2 == 0) ? '1' : '0';
    }
    return written;
}

constexpr SpeltModules spellAll() {
    SpeltModules spelt{};
    for (int row = 0; row < kSymbolCount; ++row) spell(spelt.symbols[row], kSymbolTable[row].widths, 6);
    spell(spelt.stop, kStopPattern, 7);
    return spelt;
}

constexpr SpeltModules kSpeltModules = spellAll();

}  // namespace

void expandModules(const unsigned char* symbols, int n, char* moduleBuffer) {
    char* out = moduleBuffer;
    for (int i = 0; i < n; ++i, out += kModulesPerSymbol) {
        std::memcpy(out, kSpeltModules.symbols[symbolRow(symbols[i])], kModulesPerSymbol);
    }
    std::memcpy(out, kSpeltModules.stop, kStopModules);
    out[kStopModules] = '\0';
}

}  // namespace kvra2
