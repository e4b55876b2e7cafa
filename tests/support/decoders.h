// Real scanners for the tests: ZXing-C++ and ZBar over 8-bit luminance.
#ifndef KVRA2_TEST_DECODERS_H
#define KVRA2_TEST_DECODERS_H

#include <cstdint>
#include <string>
#include <vector>

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row-major, 0 black, 255 white
};

struct DecodedSymbol {
    bool found = false;
    std::string bytes;                // the data as the decoder reports it
    std::string symbologyIdentifier;  // "]C0", "]C1", "]C2"… (ZXing only)
};

DecodedSymbol decodeWithZXing(const GreyImage& image);
DecodedSymbol decodeWithZBar(const GreyImage& image);

#endif
