#include "writers/zpl_native.h"

#include "core/units.h"
#include "encoder/symbol_bytes.h"
#include "encoder/symbol_table.h"

#include <cmath>
#include <cstring>

namespace kvra2 {

namespace {

constexpr int kShiftValue = 98;
constexpr int kCodeCValue = 99;
constexpr int kCodeBValue = 100;  // FNC4 in code set B
constexpr int kCodeAValue = 101;  // FNC4 in code set A
constexpr int kStartAValue = 103;
constexpr int kStartBValue = 104;
constexpr double kPointsPerInch = 72;

enum class Subset { A, B, C };

// The value of the symbol character whose modules start at modules.
int valueAt(const char* modules) {
    for (int value = 0; value < kSymbolCount; ++value) {
        const unsigned char* widths = kSymbolTable[value].widths;
        const char* at = modules;
        bool same = true;
        for (int element = 0; element < 6 && same; ++element) {
            const char ink = element % 2 == 0 ? '1' : '0';
            for (int k = 0; k < widths[element]; ++k) same = same && *at++ == ink;
        }
        if (same) return value;
    }
    return -1;
}

std::string twoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// ZPL writes subsets A and C as digit pairs of the value, subset B as the
// character itself, and the values without a plain character of their own
// as '>' and one more character.
std::string valueInSubset(int value, Subset subset) {
    if (subset == Subset::C) {
        if (value < 100) return twoDigits(value);
        return value == kCodeBValue ? ">6" : value == kCodeAValue ? ">7" : ">8";
    }
    if (value >= 95) return std::string{'>', static_cast<char>('1' + (value - 95))};
    if (subset == Subset::A) return twoDigits(value);
    switch (value) {
    case 30: return ">0";  // '>'
    case 62: return "><";  // '^'
    case 94: return ">=";  // '~'
    default: return std::string(1, static_cast<char>(value + kSymbolOffset));
    }
}

long dotsOf(float mm, float dpi) { return std::lround(static_cast<double>(mm) * dpi / kMillimetresPerInch); }

bool isPrintableAscii(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < ' ' || *c > '~') return false;
    }
    return true;
}

// Text for ^FH's ^FD: the command prefixes and the hex indicator itself as
// '_' and two hex digits.
std::string fieldHexText(const char* text) {
    std::string written;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '^' || *c == '~' || *c == '_') {
            static const char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(*c);
            written += {'_', kHex[b >> 4], kHex[b & 0xF]};
        } else {
            written += *c;
        }
    }
    return written;
}

// Font 0 at the line's em in dots. Its capitals reach the top of its cell,
// where a text face keeps room above them: an eighth of the em lower, its
// glyphs stand where the line's face draws its own. ^FB gives the line the
// room the other formats give it, quiet zones included: the label's width
// centred, or from the bars' edge to the label's far edge.
std::string textField(const SymbolDescription& symbol, float dpi, const ZplPlacement& placement, char justification) {
    const TextPlacement& text = symbol.textLine;
    const long em = std::lround(static_cast<double>(text.emSize) * dpi / kPointsPerInch);
    const long y = placement.originY + dotsOf(text.originY, dpi) + (em + 4) / 8;
    const long margin = dotsOf(symbol.geometry.marginX, dpi);
    long x = placement.originX;
    long width = dotsOf(symbol.widthMm, dpi);
    if (justification == 'L') x += margin;
    if (justification != 'C') width -= margin;
    return "^FO" + std::to_string(x) + "," + std::to_string(y) + "^A0N," + std::to_string(em) + "," +
           std::to_string(em) + "^FB" + std::to_string(width) + ",1,0," + justification + "^FH^FD" +
           fieldHexText(text.text) + "^FS\n";
}

}  // namespace

std::optional<std::string> zplFieldData(const char* modules, int moduleCount) {
    if (modules == nullptr || moduleCount < 2 * kModulesPerSymbol + kStopModules ||
        (moduleCount - kStopModules) % kModulesPerSymbol != 0) {
        return std::nullopt;
    }
    const int symbols = (moduleCount - kStopModules) / kModulesPerSymbol;
    const int start = valueAt(modules);
    if (start < kStartAValue) return std::nullopt;
    Subset subset = start == kStartAValue ? Subset::A : start == kStartBValue ? Subset::B : Subset::C;
    std::string data = start == kStartAValue ? ">9" : start == kStartBValue ? ">:" : ">;";
    // The last symbol character is the check character, which the printer adds.
    for (int i = 1; i < symbols - 1; ++i) {
        const int value = valueAt(modules + static_cast<std::ptrdiff_t>(i) * kModulesPerSymbol);
        if (value < 0 || value >= kStartAValue) return std::nullopt;
        // The manual says how to write SHIFT but not the character after it.
        if (value == kShiftValue && subset != Subset::C) return std::nullopt;
        data += valueInSubset(value, subset);
        if (value == kCodeCValue && subset != Subset::C) {
            subset = Subset::C;
        } else if (value == kCodeBValue && subset != Subset::B) {
            subset = Subset::B;
        } else if (value == kCodeAValue && subset != Subset::A) {
            subset = Subset::A;
        }
    }
    return data;
}

std::string whyNotNative(const SymbolDescription& symbol, float dpi, int rotation, const ZplTextLine& line) {
    const double module = static_cast<double>(symbol.geometry.moduleWidth) * dpi / kMillimetresPerInch;
    const long dots = std::lround(module);
    if (dots < 1 || dots > kLargestZplModuleDots || std::fabs(module - static_cast<double>(dots)) > 1e-3) {
        return "native ZPL (^BY) takes modules of 1 to 10 whole dots; the module is " +
               std::to_string(module).substr(0, 5) + " dots";
    }
    if (symbol.geometry.barWidthReduction != 0) return "native ZPL (^BC) cannot take a bar width reduction";
    if (rotation != 0) return "native ZPL is written upright; turn the label with the printer (^PO)";
    if (!zplFieldData(symbol.modules.get(), symbol.moduleCount)) {
        return "native ZPL (^BC) has no form for the character after a SHIFT, which the symbol takes";
    }
    if (line.ownField && symbol.textLine.shown && !isPrintableAscii(symbol.textLine.text)) {
        return "native ZPL writes the line of element strings in printable ASCII only";
    }
    return {};
}

std::string zplNativeLabel(const SymbolDescription& symbol, float dpi, const ZplPlacement& placement,
                           const ZplTextLine& line) {
    const std::string data = zplFieldData(symbol.modules.get(), symbol.moduleCount).value_or("");
    const long x = placement.originX + dotsOf(symbol.geometry.marginX, dpi);
    const long y = placement.originY + dotsOf(symbol.geometry.marginY, dpi);
    std::string zpl;
    if (!placement.fragment) {
        zpl = "^XA\n^PW" + std::to_string(placement.originX + dotsOf(symbol.widthMm, dpi)) + "\n^LL" +
              std::to_string(placement.originY + dotsOf(symbol.heightMm, dpi)) + "\n^LH0,0\n";
    }
    zpl += "^FO" + std::to_string(x) + "," + std::to_string(y) + "^BY" +
           std::to_string(dotsOf(symbol.geometry.moduleWidth, dpi)) + "^BCN," +
           std::to_string(dotsOf(symbol.geometry.barHeight, dpi)) +
           (symbol.textLine.shown && !line.ownField ? ",Y" : ",N") + ",N,N,N^FD" + data + "^FS\n";
    if (symbol.textLine.shown && line.ownField) zpl += textField(symbol, dpi, placement, line.justification);
    if (!placement.fragment) zpl += "^XZ\n";
    return zpl;
}

}  // namespace kvra2
