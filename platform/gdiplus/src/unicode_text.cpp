#include "unicode_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "thread_scratch.h"

namespace standin {
namespace {

#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr const char* kUtf16 = "UTF-16BE";
#else
constexpr const char* kUtf16 = "UTF-16LE";
#endif

constexpr char16_t kReplacementCharacter = 0xFFFD;
// iconv_open's own failure value.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

// Appends what iconv writes into a chunk; returns false on a sequence it
// cannot convert (leaving input at that sequence) or on another failure.
template <typename Unit>
bool convertAll(iconv_t converter, char** input, std::size_t* inputLeft, std::basic_string<Unit>* out, int* error) {
    Unit chunk[256];
    for (;;) {
        char* output = reinterpret_cast<char*>(chunk);
        std::size_t outputLeft = sizeof chunk;
        std::size_t result = *inputLeft > 0 ? iconv(converter, input, inputLeft, &output, &outputLeft)
                                            : iconv(converter, nullptr, nullptr, &output, &outputLeft);
        int lastError = errno;
        out->append(chunk, static_cast<std::size_t>(reinterpret_cast<Unit*>(output) - chunk));
        if (result != kIconvFailed) {
            if (*inputLeft == 0) return true;
            continue;
        }
        if (lastError == E2BIG) continue;
        *error = lastError;
        return false;
    }
}

// Opening a converter loads and sets up conversion tables, so each thread
// keeps the few it uses open (a converter carries shift state and must not
// be shared between threads).
constexpr int kKeptConverters = 4;
constexpr std::size_t kMaxCharsetName = 64;

struct KeptConverter {
    char to[kMaxCharsetName] = {};
    char from[kMaxCharsetName] = {};
    iconv_t converter = kNoConverter;
};

struct ThreadConverters {
    KeptConverter kept[kKeptConverters];
    int next = 0;  // the slot to reuse when all are taken
    ~ThreadConverters() {
        for (KeptConverter& slot : kept) {
            if (slot.converter != kNoConverter) iconv_close(slot.converter);
        }
    }
};

bool fits(const char* name) { return std::strlen(name) < kMaxCharsetName; }

// A converter in its initial state; kept by the thread, never closed by
// the caller. kNoConverter when iconv does not know the charsets; memory
// running out throws, as the containers the caller converts into do.
iconv_t converterFor(const char* to, const char* from) {
    if (!fits(to) || !fits(from)) return kNoConverter;
    ThreadConverters* threadState = ThreadScratch<ThreadConverters>::get();
    if (threadState == nullptr) throw std::bad_alloc();
    ThreadConverters& threadConverters = *threadState;
    for (KeptConverter& slot : threadConverters.kept) {
        if (slot.converter != kNoConverter && std::strcmp(slot.to, to) == 0 && std::strcmp(slot.from, from) == 0) {
            iconv(slot.converter, nullptr, nullptr, nullptr, nullptr);
            return slot.converter;
        }
    }
    iconv_t converter = iconv_open(to, from);
    if (converter == kNoConverter && errno == ENOMEM) throw std::bad_alloc();
    if (converter == kNoConverter) return kNoConverter;
    KeptConverter& slot = threadConverters.kept[threadConverters.next];
    threadConverters.next = (threadConverters.next + 1) % kKeptConverters;
    if (slot.converter != kNoConverter) iconv_close(slot.converter);
    std::strcpy(slot.to, to);
    std::strcpy(slot.from, from);
    slot.converter = converter;
    return converter;
}

}  // namespace

bool utf16ToUtf8(const char16_t* text, std::size_t length, std::string* out) {
    out->clear();
    // Family names are mostly ASCII, which is the same in both: no converter
    // is loaded for them.
    if (std::all_of(text, text + length, [](char16_t unit) { return unit < 0x80; })) {
        out->assign(text, text + length);
        return true;
    }
    iconv_t converter = converterFor("UTF-8", kUtf16);
    if (converter == kNoConverter) return false;
    char* input = const_cast<char*>(reinterpret_cast<const char*>(text));
    std::size_t inputLeft = length * sizeof(char16_t);
    int error = 0;
    return convertAll(converter, &input, &inputLeft, out, &error);
}

bool toUtf16(const char* charset, const char* bytes, std::size_t length, bool replaceInvalid, std::u16string* out) {
    out->clear();
    iconv_t converter = converterFor(kUtf16, charset);
    if (converter == kNoConverter) return false;
    char* input = const_cast<char*>(bytes);
    std::size_t inputLeft = length;
    bool converted = true;
    int error = 0;
    while (!convertAll(converter, &input, &inputLeft, out, &error)) {
        if (!replaceInvalid || (error != EILSEQ && error != EINVAL)) {
            converted = false;
            break;
        }
        // One replacement per byte that does not start a valid sequence.
        out->push_back(kReplacementCharacter);
        ++input;
        --inputLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    return converted;
}

std::size_t utf16Length(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

}  // namespace standin
