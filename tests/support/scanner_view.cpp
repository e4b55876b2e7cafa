#include "scanner_view.h"

namespace {

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool scannerReadsBack(const std::string& prepared) {
    for (unsigned char c : prepared) {
        if (c >= 128 && c <= 137 && c != kFnc1Byte) return false;
    }
    return true;
}

ScannerView scannerView(const std::string& prepared) {
    ScannerView view{"", "]C0"};
    for (unsigned char c : prepared) {
        if (c != kFnc1Byte) {
            view.bytes += static_cast<char>(c);
        } else if (view.bytes.empty()) {
            view.symbologyIdentifier = "]C1";
        } else if (view.bytes.size() == 1 && isLetter(view.bytes[0])) {
            view.symbologyIdentifier = "]C2";
        } else {
            view.bytes += '\x1d';
        }
    }
    return view;
}

ScannerView gs1ScannerView(const std::string& prepared) {
    return scannerView(static_cast<char>(kFnc1Byte) + prepared);
}
