// What ZXing-C++ reports for a Code 128 symbol, worked out from the prepared
// text that the symbol encodes, so that tests and fuzz targets can read a
// symbol back and compare.
#ifndef KVRA2_TEST_SCANNER_VIEW_H
#define KVRA2_TEST_SCANNER_VIEW_H

#include <string>

constexpr unsigned char kFnc3Byte = 128;
constexpr unsigned char kFnc2Byte = 129;
constexpr unsigned char kFnc1Byte = 134;

struct ScannerView {
    std::string bytes;
    std::string symbologyIdentifier;  // "]C0", "]C1" or "]C2"
};

// ZXing-C++ 1.4 reads the symbol of a prepared text (its module string
// given) as follows. Every byte reads as itself, the bytes of 128 and more
// (written with FNC4) included, except the function characters: FNC2 and
// FNC3 read as nothing; an FNC1 before any byte marks GS1 data (]C1); one
// right after a single leading letter is an application indicator (]C2);
// every other FNC1 reads as GS. The check character goes through the same
// reading before it is cut off, so a check value of 102 (FNC1's) after a
// single letter also gives ]C2, and one where nothing has been read (only
// FNC2 and FNC3 before it) ]C1.
ScannerView scannerView(const std::string& prepared, const std::string& modules);

// The same for a GS1-128 symbol, whose encoder writes FNC1 before the
// prepared text.
ScannerView gs1ScannerView(const std::string& prepared, const std::string& modules);

#endif
