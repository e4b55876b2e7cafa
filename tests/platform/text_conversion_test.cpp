// MultiByteToWideChar: the calling thread's locale character set, with
// Windows-1252 standing in for plain ASCII; Windows' count conventions.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>

#include "text_conversion.h"

namespace {

// Switches the calling thread to a locale for the test's duration.
class ThreadLocale {
public:
    explicit ThreadLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
        if (locale_ != nullptr) previous_ = uselocale(locale_);
    }
    ~ThreadLocale() {
        if (locale_ == nullptr) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    bool available() const { return locale_ != nullptr; }

private:
    locale_t locale_;
    locale_t previous_ = nullptr;
};

std::u16string convert(const std::string& bytes, UINT codePage = CP_THREAD_ACP) {
    int needed = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    if (needed > 0) {
        EXPECT_EQ(MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), needed),
                  needed);
    }
    return out;
}

struct ConversionCase {
    const char* bytes;
    std::u16string expected;
};

TEST(TextConversion, ReadsTheCLocaleAsWindows1252) {
    ThreadLocale c("C");
    ASSERT_TRUE(c.available());
    const ConversionCase cases[] = {
        {"Code 128 (01)", u"Code 128 (01)"},
        {"\x80", u"\u20AC"},
        {"\x8A\x9F", u"\u0160\u0178"},
        {"\xA0\xE9\xFF", u"\u00A0\u00E9\u00FF"},
        {"~\x7F\x01", u"~\u007F\u0001"},
        {"\x81", u"\uFFFD"},  // one of the five bytes Windows-1252 leaves undefined
    };
    for (const auto& test : cases) EXPECT_EQ(convert(test.bytes), test.expected) << test.bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        EXPECT_EQ(convert(std::string(1, static_cast<char>(byte))).size(), 1u) << byte;
    }
}

TEST(TextConversion, ReadsAUtf8LocaleWithReplacements) {
    ThreadLocale utf8("C.UTF-8");
    if (!utf8.available()) GTEST_SKIP() << "no C.UTF-8 locale";
    const ConversionCase cases[] = {
        {"Stra\xC3\x9F"
         "e",
         u"Stra\u00DFe"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},
        {"\xC3(", u"\uFFFD("},
        {"end\xE2\x82", u"end\uFFFD\uFFFD"},
    };
    for (const auto& test : cases) EXPECT_EQ(convert(test.bytes), test.expected) << test.bytes;
    const char invalid[] = "a\xFF";
    WCHAR out[4];
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, invalid, -1, out, 4), 0);
}

TEST(TextConversion, CountsAsWindowsDoes) {
    ThreadLocale c("C");
    const char text[] = "Helvetica";
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0), 10) << "the terminator counts";
    WCHAR out[16];
    ASSERT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, out, 16), 10);
    EXPECT_EQ(std::u16string(out), u"Helvetica");
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, 4, out, 16), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, out, 9), 0) << "one unit short";
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, 0, out, 16), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -2, out, 16), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, nullptr, -1, out, 16), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 16), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, "", -1, out, 1), 1);
    EXPECT_EQ(out[0], 0);
}

TEST(TextConversion, NamesOtherCodePagesByNumber) {
    EXPECT_EQ(convert("\xC3\xA9", CP_UTF8), u"\u00E9");
    EXPECT_EQ(convert("\xE9", 1252), u"\u00E9");
    EXPECT_EQ(convert("\xB9", 1250), u"\u0105");
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "x", 1, nullptr, 0), 0);
}

// Bytes below 0x80, control characters and NUL included, are their ASCII
// characters in every set that keeps them; code page 500 (EBCDIC) does not,
// and still converts as its own.
TEST(TextConversion, AsciiBytesAreTheirCharactersWhereTheSetKeepsThem) {
    std::string ascii;
    std::u16string expected;
    for (int byte = 0; byte < 0x80; ++byte) {
        ascii.push_back(static_cast<char>(byte));
        expected.push_back(static_cast<char16_t>(byte));
    }
    for (UINT codePage : {UINT{CP_UTF8}, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 437u}) {
        EXPECT_EQ(convert(ascii, codePage), expected) << codePage;
    }
    ThreadLocale c("C");
    EXPECT_EQ(convert(ascii), expected);
    EXPECT_EQ(convert("A1", 500), u"\u00A0\u0091");
    EXPECT_EQ(MultiByteToWideChar(1259, 0, "x", 1, nullptr, 0), 0) << "no such code page";
}

}  // namespace
