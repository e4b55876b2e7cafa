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

// Kept by the thread, so that its room is there for the next text; the
// room a rare long text took is given back.
struct ConvertedText {
    std::u16string units;
};

int convert(UINT codePage, unsigned long flags, const char* text, std::size_t length, WCHAR* out, int outCount) {
    constexpr std::size_t kKeptUnits = 4096;
    ConvertedText* kept = standin::ThreadScratch<ConvertedText>::get();
    if (kept == nullptr) return 0;
    std::u16string& converted = kept->units;
    bool replaceInvalid = (flags & MB_ERR_INVALID_CHARS) == 0;
    bool ok = standin::toUtf16(charsetOf(codePage).c_str(), text, length, replaceInvalid, &converted) &&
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
