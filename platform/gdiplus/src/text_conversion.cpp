// MultiByteToWideChar over iconv, reading the calling thread's locale
// character set for the ANSI code pages.
#include "text_conversion.h"

#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "thread_scratch.h"
#include "unicode_text.h"

namespace {

// Plain ASCII would turn every byte above 127 into U+FFFD; Windows-1252
// gives most of them a character.
std::string threadCharset() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || *codeset == '\0' || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
        std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0) {
        return "CP1252";
    }
    return codeset;
}

std::string charsetOf(UINT codePage) {
    if (codePage == CP_ACP || codePage == CP_THREAD_ACP) return threadCharset();
    if (codePage == CP_UTF8) return "UTF-8";
    return "CP" + std::to_string(codePage);
}

// UTF-8 and the ISO 8859 and Windows 1250-1258 sets read every byte below
// 0x80 as the ASCII character: a text of such bytes alone (a family name,
// most data) needs no converter.
bool readsAsciiAsIs(const std::string& charset) {
    if (charset == "UTF-8" || charset.compare(0, 9, "ISO-8859-") == 0) return true;
    return charset.size() == 6 && charset.compare(0, 5, "CP125") == 0 && charset[5] >= '0' && charset[5] <= '8';
}

bool allAscii(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

// Kept by the thread, so that its room is there for the next text; the
// room a rare long text took is given back.
struct ConvertedText {
    std::u16string units;
};

int convertAscii(const char* text, std::size_t length, WCHAR* out, int outCount) {
    if (length > static_cast<std::size_t>(INT32_MAX)) return 0;
    const int needed = static_cast<int>(length);
    if (outCount == 0) return needed;
    if (needed > outCount) return 0;
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<WCHAR>(text[i]);
    return needed;
}

int convert(UINT codePage, unsigned long flags, const char* text, std::size_t length, WCHAR* out, int outCount) {
    const std::string charset = charsetOf(codePage);
    if (readsAsciiAsIs(charset) && allAscii(text, length)) return convertAscii(text, length, out, outCount);
    constexpr std::size_t kKeptUnits = 4096;
    ConvertedText* kept = standin::ThreadScratch<ConvertedText>::get();
    if (kept == nullptr) return 0;
    std::u16string& converted = kept->units;
    bool replaceInvalid = (flags & MB_ERR_INVALID_CHARS) == 0;
    bool ok = standin::toUtf16(charset.c_str(), text, length, replaceInvalid, &converted) &&
              converted.size() <= static_cast<std::size_t>(INT32_MAX);
    int needed = ok ? static_cast<int>(converted.size()) : 0;
    if (ok && outCount > 0) {
        if (needed <= outCount) {
            std::copy(converted.begin(), converted.end(), out);  // the terminator only when the text had one
        } else {
            needed = 0;
        }
    }
    if (converted.capacity() > kKeptUnits) std::u16string().swap(converted);
    return needed;
}

}  // namespace

// Memory running out fails the call (0), as any other failure does.
extern "C" int MultiByteToWideChar(UINT codePage, unsigned long flags, const char* text, int byteCount, WCHAR* out,
                                   int outCount) {
    if (text == nullptr || byteCount == 0 || byteCount < -1 || outCount < 0) return 0;
    if (outCount > 0 && out == nullptr) return 0;
    std::size_t length = byteCount == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(byteCount);
    try {
        return convert(codePage, flags, text, length, out, outCount);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
