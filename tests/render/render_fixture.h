#ifndef KVRA2_TEST_RENDER_FIXTURE_H
#define KVRA2_TEST_RENDER_FIXTURE_H

#include "kvra2.h"
#include "rendered_bitmap.h"

#include <gtest/gtest.h>

#include <string>

// Every test starts and ends with the library's defaults.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { KVRA2resetToDefaults(); }
    void TearDown() override { KVRA2resetToDefaults(); }

    static void setData(std::string data, bool gs1 = false) {
        KVRA2setDataToEncode(data.data());
        KVRA2setGs1(gs1);
    }
    static void setFont(std::string family) { KVRA2setHumanReadableFont(family.data()); }
    static BitmapPtr render(float dpi) { return BitmapPtr(KVRA2createCode(dpi)); }
};

#endif
