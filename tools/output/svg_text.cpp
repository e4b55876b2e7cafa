#include "output/svg_text.h"

#include "text_conversion.h"

#include <iconv.h>

#include <vector>

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kNativeUtf16 = "UTF-16LE";
#else
constexpr const char* kNativeUtf16 = "UTF-16BE";
#endif

constexpr char16_t kReplacement = 0xFFFD;

bool allowedInXml(char16_t unit) { return unit >= 0x20 || unit == '\t' || unit == '\n' || unit == '\r'; }

std::string utf8FromUtf16(std::vector<char16_t> units) {
    iconv_t converter = iconv_open("UTF-8", kNativeUtf16);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out(units.size() * 3, '\0');
    char* in = reinterpret_cast<char*>(units.data());
    std::size_t inLeft = units.size() * sizeof(char16_t);
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

std::string escaped(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Latin-1 bytes are the code points of the same number.
std::vector<char16_t> unitsOf(const char* text, TextCharset charset) {
    if (charset == TextCharset::Latin1) {
        std::vector<char16_t> units;
        for (const char* c = text; *c != '\0'; ++c) units.push_back(static_cast<unsigned char>(*c));
        return units;
    }
    int count = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (count <= 1) return {};
    std::vector<char16_t> units(static_cast<std::size_t>(count));
    MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, units.data(), count);
    units.pop_back();  // the terminator
    return units;
}

}  // namespace

std::string svgCharacterData(const char* text, TextCharset charset) {
    std::vector<char16_t> units = unitsOf(text, charset);
    if (units.empty()) return std::string();
    for (char16_t& unit : units) {
        if (!allowedInXml(unit)) unit = kReplacement;
    }
    return escaped(utf8FromUtf16(std::move(units)));
}
