#include "scanner_view.h"

#include "code128_symbols.h"

#include <vector>

namespace {

constexpr int kFnc1Value = 102;

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isApplicationIndicator(const std::string& bytes) { return bytes.size() == 1 && isLetter(bytes[0]); }

// An FNC1 before any byte or after a single letter sets the symbology
// identifier; anywhere else it reads as GS (false).
bool setsIdentifier(ScannerView& view) {
    if (view.bytes.empty())
        view.symbologyIdentifier = "]C1";
    else if (isApplicationIndicator(view.bytes))
        view.symbologyIdentifier = "]C2";
    else
        return false;
    return true;
}

}  // namespace

ScannerView scannerView(const std::string& prepared, const std::string& modules) {
    ScannerView view{"", "]C0"};
    for (unsigned char c : prepared) {
        if (c == kFnc2Byte || c == kFnc3Byte) {
            continue;
        } else if (c != kFnc1Byte) {
            view.bytes += static_cast<char>(c);
        } else if (!setsIdentifier(view)) {
            view.bytes += '\x1d';
        }
    }
    // A GS read from the check character is cut off with it.
    std::vector<int> values = symbolValuesOf(modules);
    if (!values.empty() && values.back() == kFnc1Value) setsIdentifier(view);
    return view;
}

ScannerView gs1ScannerView(const std::string& prepared, const std::string& modules) {
    return scannerView(static_cast<char>(kFnc1Byte) + prepared, modules);
}
