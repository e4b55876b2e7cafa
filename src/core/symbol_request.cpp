#include "core/symbol_request.h"

#include <cstring>

namespace kvra2 {

namespace {

template <std::size_t kSize>
bool storeText(char (&buffer)[kSize], std::string_view text) {
    if (text.size() >= kSize || text.find('\0') != std::string_view::npos) return false;
    std::memcpy(buffer, text.data(), text.size());
    std::memset(buffer + text.size(), 0, kSize - text.size());
    return true;
}

}  // namespace

bool setRequestData(SymbolRequest& request, std::string_view text) { return storeText(request.data, text); }

bool setRequestFont(SymbolRequest& request, std::string_view name) { return storeText(request.textLine.font, name); }

}  // namespace kvra2
