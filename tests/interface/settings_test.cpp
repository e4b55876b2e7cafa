// The accessors of the settings record.
#include "kvra2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { KVRA2resetToDefaults(); }
    void TearDown() override { KVRA2resetToDefaults(); }
};

using FloatSetter = void (*)(float);
using FloatGetter = float (*)();

struct FloatField {
    const char* name;
    FloatSetter set;
    FloatGetter get;
};

const FloatField kFloatFields[] = {
    {"moduleWidth", KVRA2setModuleWidth, KVRA2getModuleWidth},
    {"moduleHeight", KVRA2setModuleHeight, KVRA2getModuleHeight},
    {"marginX", KVRA2setMarginX, KVRA2getMarginX},
    {"marginY", KVRA2setMarginY, KVRA2getMarginY},
    {"humanReadableSize", KVRA2setHumanReadableSize, KVRA2getHumanReadableSize},
};

TEST_F(SettingsTest, NumbersAreStoredUnchanged) {
    const float values[] = {0.0f,
                            -0.0f,
                            -3.5f,
                            1e-30f,
                            1e30f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min()};
    for (const FloatField& field : kFloatFields) {
        for (float v : values) {
            field.set(v);
            float got = field.get();
            EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << field.name << " " << v;
        }
        field.set(std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(std::isnan(field.get())) << field.name;
    }
}

TEST_F(SettingsTest, FlagsAreStored) {
    KVRA2setHumanReadable(false);
    EXPECT_FALSE(KVRA2getHumanReadable());
    KVRA2setGs1(true);
    EXPECT_TRUE(KVRA2getGs1());
}

TEST_F(SettingsTest, DataTextUpTo99CharactersIsStored) {
    std::string longest(99, 'D');
    KVRA2setDataToEncode(longest.data());
    EXPECT_EQ(std::string(KVRA2getDataToEncode()), longest);
}

// A labelling loop that sets one item's data after another must not get
// the previous item's symbol for a text that does not fit.
TEST_F(SettingsTest, DataTextTooLongLeavesNoData) {
    for (size_t length : {100, 101, 300}) {
        std::string previous(99, 'P');
        KVRA2setDataToEncode(previous.data());
        std::string tooLong(length, 'E');
        KVRA2setDataToEncode(tooLong.data());
        const char* buffer = KVRA2getDataToEncode();
        EXPECT_STREQ(buffer, "") << length;
        for (int i = 0; i < 100; ++i) EXPECT_EQ(buffer[i], '\0') << length << ", byte " << i;
        EXPECT_EQ(KVRA2createCode(300), nullptr) << length;
    }
}

TEST_F(SettingsTest, FontNameUpTo31CharactersIsStored) {
    std::string longest(31, 'F');
    KVRA2setHumanReadableFont(longest.data());
    EXPECT_EQ(std::string(KVRA2getHumanReadableFont()), longest);
    std::string tooLong(32, 'G');
    KVRA2setHumanReadableFont(tooLong.data());
    EXPECT_EQ(std::string(KVRA2getHumanReadableFont()), longest);
}

TEST_F(SettingsTest, FontNameTooLongKeepsTheDataAndTheFont) {
    char data[] = "ITEM 7";
    KVRA2setDataToEncode(data);
    std::string tooLong(32, 'G');
    KVRA2setHumanReadableFont(tooLong.data());
    EXPECT_STREQ(KVRA2getHumanReadableFont(), "Helvetica");
    EXPECT_STREQ(KVRA2getDataToEncode(), "ITEM 7");
}

using TextSetter = void (*)(char*);
using TextGetter = char* (*)();

// A host may hand a text setter what the getter gave it, or a part of that.
struct OwnBufferCase {
    const char* name;
    TextSetter set;
    TextGetter get;
    std::string text;  // set first, then the setter is fed its own buffer
    size_t from;       // from this byte on
};

const OwnBufferCase kOwnBufferCases[] = {
    {"DataWhole", KVRA2setDataToEncode, KVRA2getDataToEncode, "Code 128", 0},
    {"DataSuffix", KVRA2setDataToEncode, KVRA2getDataToEncode, "Code 128", 2},
    {"DataLastCharacter", KVRA2setDataToEncode, KVRA2getDataToEncode, "Code 128", 7},
    {"DataTerminatorOnly", KVRA2setDataToEncode, KVRA2getDataToEncode, "Code 128", 8},
    {"DataLongestWhole", KVRA2setDataToEncode, KVRA2getDataToEncode, std::string(50, 'x') + std::string(49, 'y'), 0},
    {"DataLongestByOne", KVRA2setDataToEncode, KVRA2getDataToEncode, std::string(50, 'x') + std::string(49, 'y'), 1},
    {"DataLongestHalf", KVRA2setDataToEncode, KVRA2getDataToEncode, std::string(50, 'x') + std::string(49, 'y'), 50},
    {"FontWhole", KVRA2setHumanReadableFont, KVRA2getHumanReadableFont, "Helvetica", 0},
    {"FontSuffix", KVRA2setHumanReadableFont, KVRA2getHumanReadableFont, "Helvetica", 2},
    {"FontTerminatorOnly", KVRA2setHumanReadableFont, KVRA2getHumanReadableFont, "Helvetica", 9},
    {"FontLongestByOne", KVRA2setHumanReadableFont, KVRA2getHumanReadableFont, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", 1},
    {"FontLongestHalf", KVRA2setHumanReadableFont, KVRA2getHumanReadableFont, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", 16},
};

void PrintTo(const OwnBufferCase& c, std::ostream* os) { *os << c.name; }

class OwnBuffer : public SettingsTest, public ::testing::WithParamInterface<OwnBufferCase> {};

TEST_P(OwnBuffer, SetterKeepsTheText) {
    const OwnBufferCase& c = GetParam();
    std::string text = c.text;
    c.set(text.data());
    c.set(c.get() + c.from);
    EXPECT_EQ(std::string(c.get()), c.text.substr(c.from));
    if (c.get == KVRA2getDataToEncode) {
        const char* buffer = KVRA2getDataToEncode();
        for (size_t i = c.text.size() - c.from; i < 100; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnBuffer, ::testing::ValuesIn(kOwnBufferCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsTest, EmptyTextsAreAccepted) {
    char empty[] = "";
    KVRA2setDataToEncode(empty);
    KVRA2setHumanReadableFont(empty);
    EXPECT_STREQ(KVRA2getDataToEncode(), "");
    EXPECT_STREQ(KVRA2getHumanReadableFont(), "");
}

TEST_F(SettingsTest, NullTextsAreIgnored) {
    KVRA2setDataToEncode(nullptr);
    KVRA2setHumanReadableFont(nullptr);
    EXPECT_STREQ(KVRA2getDataToEncode(), "Code 128");
    EXPECT_STREQ(KVRA2getHumanReadableFont(), "Helvetica");
}

TEST_F(SettingsTest, TextGettersReturnTheRecordsOwnBuffers) {
    char* data = KVRA2getDataToEncode();
    char* font = KVRA2getHumanReadableFont();
    char newData[] = "NEW";
    char newFont[] = "DejaVu Sans";
    KVRA2setDataToEncode(newData);
    KVRA2setHumanReadableFont(newFont);
    EXPECT_EQ(KVRA2getDataToEncode(), data);
    EXPECT_EQ(KVRA2getHumanReadableFont(), font);
    EXPECT_STREQ(data, "NEW");
    EXPECT_STREQ(font, "DejaVu Sans");
    newData[0] = 'X';
    EXPECT_STREQ(data, "NEW") << "the setter keeps no reference to the caller's text";
}

TEST_F(SettingsTest, DataSetterClearsTheWholeBuffer) {
    std::string longText(99, 'L');
    KVRA2setDataToEncode(longText.data());
    char shortText[] = "S";
    KVRA2setDataToEncode(shortText);
    const char* buffer = KVRA2getDataToEncode();
    for (int i = 1; i < 100; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
}

TEST_F(SettingsTest, FontSetterAndResetLeaveBytesBehindTheTerminator) {
    std::string longName(31, 'N');
    KVRA2setHumanReadableFont(longName.data());
    char shortName[] = "Ab";
    KVRA2setHumanReadableFont(shortName);
    const char* buffer = KVRA2getHumanReadableFont();
    EXPECT_STREQ(buffer, "Ab");
    EXPECT_EQ(buffer[3], 'N');
    KVRA2resetToDefaults();
    EXPECT_STREQ(buffer, "Helvetica");
    EXPECT_EQ(buffer[10], 'N');
}

TEST_F(SettingsTest, ResetRestoresEveryDefault) {
    for (const FloatField& field : kFloatFields) field.set(-7.0f);
    KVRA2setHumanReadable(false);
    KVRA2setGs1(true);
    char data[] = "(01)12345678901231";
    char font[] = "DejaVu Serif";
    KVRA2setDataToEncode(data);
    KVRA2setHumanReadableFont(font);
    KVRA2resetToDefaults();
    EXPECT_EQ(KVRA2getModuleWidth(), 0.5f);
    EXPECT_EQ(KVRA2getModuleHeight(), 25.0f);
    EXPECT_EQ(KVRA2getMarginX(), 5.0f);
    EXPECT_EQ(KVRA2getMarginY(), 5.0f);
    EXPECT_TRUE(KVRA2getHumanReadable());
    EXPECT_EQ(KVRA2getHumanReadableSize(), 12.0f);
    EXPECT_STREQ(KVRA2getHumanReadableFont(), "Helvetica");
    EXPECT_STREQ(KVRA2getDataToEncode(), "Code 128");
    EXPECT_FALSE(KVRA2getGs1());
}

TEST_F(SettingsTest, Gs1AndDataAreIndependent) {
    char data[] = "(10)ABC";
    KVRA2setDataToEncode(data);
    KVRA2setGs1(true);
    EXPECT_STREQ(KVRA2getDataToEncode(), "(10)ABC");
    char other[] = "XYZ";
    KVRA2setDataToEncode(other);
    EXPECT_TRUE(KVRA2getGs1());
}

}  // namespace
