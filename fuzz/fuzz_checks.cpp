#include "fuzz_checks.h"

#include "code128_symbols.h"
#include "decoders.h"
#include "module_image.h"
#include "scanner_view.h"

#include <cstdio>
#include <cstdlib>

std::string printable(const std::string& bytes) {
    std::string out;
    char hex[5];
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string textOf(const std::uint8_t* data, std::size_t size, std::size_t maxLength) {
    std::string text(reinterpret_cast<const char*>(data), size < maxLength ? size : maxLength);
    return text.c_str();
}

void fuzzFailure(const std::string& what, const std::string& input) {
    std::fprintf(stderr, "\n*** %s\n*** input: \"%s\"\n", what.c_str(), printable(input).c_str());
    std::abort();
}

void checkSymbol(const std::string& modules, const std::string& prepared, bool gs1, const std::string& input) {
    std::string fault = symbolShapeFault(modules, gs1);
    if (!fault.empty()) fuzzFailure("module string: " + fault, input);

    ScannerView expected = gs1 ? gs1ScannerView(prepared, modules) : scannerView(prepared, modules);
    DecodedSymbol decoded = decodeWithZXing(imageFromModules(modules));
    if (!decoded.found) fuzzFailure("ZXing finds no symbol; prepared \"" + printable(prepared) + "\"", input);
    if (decoded.symbologyIdentifier != expected.symbologyIdentifier || decoded.bytes != expected.bytes)
        fuzzFailure("ZXing reads " + decoded.symbologyIdentifier + " \"" + printable(decoded.bytes) + "\", expected " +
                        expected.symbologyIdentifier + " \"" + printable(expected.bytes) + "\"",
                    input);
}
