// A test fixture with the platform started for the test's duration, and
// small helpers over the flat API.
#ifndef KVRA2_TESTS_PLATFORM_STARTED_PLATFORM_H
#define KVRA2_TESTS_PLATFORM_STARTED_PLATFORM_H

#include <gtest/gtest.h>

#include "gdiplus.h"

class StartedPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token); }

private:
    ULONG_PTR token = 0;
};

// A bitmap of that size and resolution, filled with one colour.
Gdiplus::GpBitmap* makeBitmap(INT width, INT height, Gdiplus::REAL dpi, Gdiplus::ARGB fill);

Gdiplus::ARGB pixelAt(Gdiplus::GpBitmap* bitmap, INT x, INT y);

#endif
