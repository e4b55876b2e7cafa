#include "symbol_values.h"

#include "encoder/encode_symbol.h"

#include <cstdlib>
#include <cstring>

using namespace kvra2;

std::vector<int> charsOf(const std::string& text) {
    std::vector<int> values;
    for (unsigned char c : text) values.push_back(c - 32);
    return values;
}

std::string encodePrepared(const std::string& prepared, bool gs1) {
    char* copy = static_cast<char*>(std::malloc(prepared.size() + 1));
    std::memcpy(copy, prepared.c_str(), prepared.size() + 1);
    char* modules = encodeSymbol(copy, gs1);  // takes the copy over
    std::string result = modules != nullptr ? modules : "";
    std::free(modules);
    return result;
}
