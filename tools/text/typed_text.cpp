#include "text/typed_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a lead byte opens and the smallest code point
// that length may carry; 0 for a byte no sequence starts with.
struct Lead {
    std::size_t length;
    char32_t smallest;
    char32_t bits;
};

Lead leadOf(unsigned char byte) {
    if (byte < 0x80) return {1, 0, byte};
    if ((byte & 0xE0) == 0xC0) return {2, 0x80, byte & 0x1Fu};
    if ((byte & 0xF0) == 0xE0) return {3, 0x800, byte & 0x0Fu};
    if ((byte & 0xF8) == 0xF0) return {4, 0x10000, byte & 0x07u};
    return {0, 0, 0};
}

bool isAsciiOrUtf8(const char* charset) {
    return std::strcmp(charset, "UTF-8") == 0 || std::strcmp(charset, "ANSI_X3.4-1968") == 0;
}

// One character at a time, so that each keeps its bytes: a byte more each
// time iconv calls the sequence incomplete.
class LocaleDecoder {
public:
    explicit LocaleDecoder(const char* charset) : charset_(charset), converter_(iconv_open("UTF-32BE", charset)) {}
    ~LocaleDecoder() {
        if (opened()) iconv_close(converter_);
    }
    LocaleDecoder(const LocaleDecoder&) = delete;
    LocaleDecoder& operator=(const LocaleDecoder&) = delete;

    // iconv_open's failure value is (iconv_t)-1.
    bool opened() const { return converter_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)

    TypedText decode(std::string_view text) {
        std::vector<TypedCharacter> characters;
        std::size_t offset = 0;
        while (offset < text.size()) {
            std::size_t taken = 0;
            char32_t codePoint = 0;
            if (!next(text.substr(offset), taken, codePoint)) {
                return UndecodableByte{offset, static_cast<unsigned char>(text[offset]), charset_};
            }
            // A shift sequence of a stateful set gives no character.
            if (codePoint != kNoCharacter) characters.push_back({codePoint, offset, taken});
            offset += taken;
        }
        return characters;
    }

private:
    static constexpr char32_t kNoCharacter = 0xFFFFFFFF;

    bool next(std::string_view rest, std::size_t& taken, char32_t& codePoint) {
        for (std::size_t length = 1; length <= rest.size(); ++length) {
            char* in = const_cast<char*>(rest.data());
            std::size_t inLeft = length;
            unsigned char out[8];
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t outLeft = 4;  // room for one character only
            std::size_t result = iconv(converter_, &in, &inLeft, &outPtr, &outLeft);
            std::size_t written = 4 - outLeft;
            if (written == 4) {
                codePoint = static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
                            static_cast<char32_t>(out[2]) << 8 | out[3];
                taken = length - inLeft;
                return true;
            }
            if (result != static_cast<std::size_t>(-1) && inLeft == 0) {
                taken = length;
                codePoint = kNoCharacter;
                return true;
            }
            if (errno != EINVAL) return false;  // EILSEQ: no character starts here
            iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        }
        return false;  // the text ends inside a character
    }

    std::string charset_;
    iconv_t converter_;
};

}  // namespace

// A sequence that breaks off, is overlong or names no character is
// reported at its first byte.
TypedText decodeUtf8(std::string_view text) {
    std::vector<TypedCharacter> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        Lead lead = leadOf(static_cast<unsigned char>(text[i]));
        bool valid = lead.length != 0 && lead.length <= text.size() - i;
        char32_t codePoint = lead.bits;
        for (std::size_t k = 1; valid && k < lead.length; ++k) {
            const unsigned char byte = static_cast<unsigned char>(text[i + k]);
            valid = isContinuation(byte);
            codePoint = codePoint << 6 | (byte & 0x3Fu);
        }
        valid = valid && codePoint >= lead.smallest && codePoint <= kLastCodePoint &&
                !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        if (!valid) return UndecodableByte{i, static_cast<unsigned char>(text[i]), "UTF-8"};
        characters.push_back({codePoint, i, lead.length});
        i += lead.length;
    }
    return characters;
}

TypedText decodeLocaleText(std::string_view text) {
    const char* charset = nl_langinfo(CODESET);
    if (isAsciiOrUtf8(charset)) return decodeUtf8(text);
    LocaleDecoder decoder(charset);
    if (!decoder.opened()) return decodeUtf8(text);
    return decoder.decode(text);
}
