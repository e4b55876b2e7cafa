// GS1-128 geometry against GS1's limits: each broken rule one warning with
// the measured value beside the limit; limits themselves pass.
#include "gs1/gs1_geometry.h"

#include <gtest/gtest.h>

using namespace kvra2;

namespace {

struct GeometryCase {
    const char* name;
    Gs1SymbolGeometry geometry;
    std::vector<std::string> warnings;
};

// 0.5 mm modules, 32 mm bars, 5 mm quiet zones, 100 mm in all: within every limit.
constexpr Gs1SymbolGeometry kSound = {0.5, 32.0, 5.0, 5.0, 100.0};

Gs1SymbolGeometry with(double Gs1SymbolGeometry::*field, double value) {
    Gs1SymbolGeometry g = kSound;
    g.*field = value;
    return g;
}

const GeometryCase kCases[] = {
    {"Sound", kSound, {}},
    {"AllAtTheirLimits", {0.495, 31.75, 4.95, 4.95, 165.10}, {}},
    {"LargestModuleWithItsQuietZones", {1.016, 31.75, 10.16, 10.16, 165.10}, {}},
    {"ModuleTooNarrow",
     {0.33, 32.0, 5.0, 5.0, 100.0},
     {"module width 0.330 mm is below GS1's minimum of 0.495 mm for GS1-128"}},
    {"ModuleTooWide",
     {1.1, 32.0, 11.0, 11.0, 150.0},
     {"module width 1.100 mm is above GS1's maximum of 1.016 mm for GS1-128"}},
    {"BarsTooLow",
     with(&Gs1SymbolGeometry::barHeight, 25.0),
     {"bar height 25.000 mm is below GS1's minimum of 31.750 mm for GS1-128"}},
    {"LeftQuietZoneTooNarrow",
     with(&Gs1SymbolGeometry::quietZoneLeft, 4.9),
     {"left quiet zone 4.900 mm is below GS1's 10 X (5.000 mm)"}},
    {"RightQuietZoneTooNarrow",
     with(&Gs1SymbolGeometry::quietZoneRight, 0.0),
     {"right quiet zone 0.000 mm is below GS1's 10 X (5.000 mm)"}},
    {"SymbolTooLong",
     with(&Gs1SymbolGeometry::totalWidth, 165.2),
     {"the symbol with its quiet zones is 165.200 mm long, above GS1's maximum of 165.100 mm for GS1-128"}},
    {"EveryRuleBroken",
     {0.25, 10.0, 1.0, 2.0, 200.0},
     {"module width 0.250 mm is below GS1's minimum of 0.495 mm for GS1-128",
      "bar height 10.000 mm is below GS1's minimum of 31.750 mm for GS1-128",
      "left quiet zone 1.000 mm is below GS1's 10 X (2.500 mm)",
      "right quiet zone 2.000 mm is below GS1's 10 X (2.500 mm)",
      "the symbol with its quiet zones is 200.000 mm long, above GS1's maximum of 165.100 mm for GS1-128"}},
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class Gs1Geometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(Gs1Geometry, WarnsOfEachBrokenRule) { EXPECT_EQ(gs1GeometryWarnings(GetParam().geometry), GetParam().warnings); }

INSTANTIATE_TEST_SUITE_P(Cases, Gs1Geometry, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GeometryCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
