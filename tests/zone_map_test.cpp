// The wire under the probe's hot spot on the electrical schematic.

#include "core/zone_map.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/fault_catalogue.h"

namespace voltaris {
namespace {

struct Point {
    float x, y;
    int zone;
};

void ExpectZones(std::span<const Point> points) {
    for (const Point& p : points) EXPECT_EQ(ZoneAt(p.x, p.y), p.zone) << "at (" << p.x << ", " << p.y << ")";
}

TEST(ZoneAt, CornersGapsAndParkingPlaces) {
    // clang-format off
    const Point points[] = {
        { 160,  600,  1},   // wire 2; the left rail has no range at 600
        { 515, 1700,  4},   // 4A above the corner with 4A2
        { 515, 1720, 10},   // 4A2 from 1710 down
        { 160, 1700,  3},   // left rail: wire 4
        { 160, 1720,  4},   // gap in the left rail between 1710 and 1725
        {2900, 1000, 40},   // common rail
        {2900, 1717,  0},   // gap in the common rail between 1710 and 1725
        { 180,  555,  1},   // bounds are inclusive
        { 181,  555,  0},
        {1000, 3240, 30},   // 7B in the band
        {1380, 3240, 30},   // and in the strip
        {3150, 2000,  0},   // voltage probe parked
        {3795,  795,  0},   // amp probe parked
    };
    // clang-format on
    ExpectZones(points);
}

TEST(ZoneAt, OnePointOnEveryWire) {
    // clang-format off
    const Point points[] = {
        { 165,  352,  1}, {1500,  600,  2}, { 800, 1110,  3}, { 300, 1725,  4},
        { 165, 2300,  5}, { 300, 2880,  6}, { 165, 3500,  7}, { 400, 3885,  8},
        { 400, 4500,  9}, { 700, 2085, 10}, { 660, 1725, 11}, { 700, 3240, 12},
        { 660, 2880, 13}, {1200, 2085, 20}, {1200, 1725, 21}, {1560, 1725, 22},
        {2000, 1725, 23}, {1200, 3885, 24}, {1700, 3885, 25}, {1200, 3240, 30},
        {1200, 2880, 31}, {1560, 2880, 32}, {2000, 2880, 33}, {1200, 4500, 34},
        {1700, 4500, 35}, {2895, 1000, 40}, {2700, 1725, 41}, {2895, 2300, 42},
        {2700, 2880, 43}, {2895, 3500, 44}, {2700, 3885, 45}, {2700, 4500, 46},
    };
    // clang-format on
    ExpectZones(points);
    EXPECT_EQ(std::size(points), TestZones().size());
}

// Where each horizontal band crosses each vertical strip, at the middle of
// both: the strip wins wherever it has a range.
TEST(ZoneAt, EveryBandAndStripCrossing) {
    // clang-format off
    const Point points[] = {
        // left rail, x 150 to 180
        { 165,  352,  1}, { 165,  600,  1}, { 165, 1110,  3}, { 165, 1725,  5}, { 165, 2085,  5},
        { 165, 2880,  7}, { 165, 3240,  7}, { 165, 3885,  9}, { 165, 4500,  9},
        // seal-in drops 4A2 and 4C2, x 510 to 555
        { 532,  352,  0}, { 532,  600,  1}, { 532, 1110,  3}, { 532, 1725, 10}, { 532, 2085, 10},
        { 532, 2880, 12}, { 532, 3240, 12}, { 532, 3885,  8}, { 532, 4500,  9},
        // seal-in returns 5B and 7B, x 1350 to 1410
        {1380,  352,  0}, {1380,  600,  2}, {1380, 1110,  3}, {1380, 1725, 20}, {1380, 2085, 20},
        {1380, 2880, 30}, {1380, 3240, 30}, {1380, 3885, 24}, {1380, 4500, 34},
        // wire 3 down to PB1, x 2325 to 2385
        {2355,  352,  0}, {2355,  600,  2}, {2355, 1110,  2}, {2355, 1725,  0}, {2355, 2085,  0},
        {2355, 2880,  0}, {2355, 3240,  0}, {2355, 3885,  0}, {2355, 4500,  0},
        // common rail, x 2865 to 2925
        {2895,  352, 40}, {2895,  600, 40}, {2895, 1110, 40}, {2895, 1725, 42}, {2895, 2085, 42},
        {2895, 2880, 44}, {2895, 3240, 44}, {2895, 3885, 46}, {2895, 4500,  0},
    };
    // clang-format on
    ExpectZones(points);
}

TEST(ZoneAt, BandEdgesAreInclusive) {
    // clang-format off
    const Point points[] = {
        { 165,  149,  0}, { 165,  150,  1}, { 165,  555,  1}, { 165,  556,  0},
        { 165,  569,  0}, { 165,  570,  1}, { 300,  630,  1}, { 300,  631,  0},
        { 690,  600,  1}, { 691,  600,  0}, { 944,  600,  0}, { 945,  600,  2},
        { 149,  600,  0}, {2355,  600,  2}, {2386,  600,  0},
        {1395, 1110,  3}, {1396, 1110,  0}, {1739, 1080,  0}, {1740, 1080,  2},
        { 525, 1695,  4}, { 526, 1695,  0}, { 539, 1700,  0}, { 540, 1700, 11},
        {1365, 1740, 20}, {1365, 1695, 21}, {1380, 1700, 22}, {1740, 1700, 22}, {1741, 1700,  0},
        {1859, 1700,  0}, {1860, 1700, 23}, {2235, 1755, 23}, {2236, 1755,  0},
        {2504, 1700,  0}, {2505, 1700, 41}, {2880, 1720, 41}, {2881, 1720,  0},
        { 885, 2115, 10}, { 886, 2115,  0}, { 989, 2055,  0}, { 990, 2055, 20}, { 990, 2054,  0},
        {1980, 3885, 25}, {1981, 3885,  0}, {1990, 4500, 35}, {2000, 4530, 35}, {2001, 4530,  0},
        { 164, 3885,  9}, { 164, 3900,  9}, { 300, 3916,  0}, { 300, 4469,  0}, { 300, 4470,  9},
        {2519, 3885,  0}, {2520, 3885, 45}, {2520, 4530, 46}, {2520, 4531,  0},
    };
    // clang-format on
    ExpectZones(points);
}

TEST(ZoneAt, StripEdgesAreInclusive) {
    // clang-format off
    const Point points[] = {
        { 150, 1110,  3}, { 180, 1710,  3}, { 181, 1300,  0}, { 149, 1300,  0},
        { 165, 1711,  4}, { 165, 1724,  4}, { 165, 2865,  5}, { 165, 2866,  6}, { 165, 2879,  6},
        { 165, 3870,  7}, { 165, 3871,  8}, { 165, 3884,  8}, { 165, 4505,  9}, { 165, 4506,  9},
        { 165, 4531,  0},
        { 510, 1710, 10}, { 555, 2070, 10}, { 556, 1900,  0}, { 509, 1900,  0}, { 532, 2116,  0},
        { 532, 2864,  0}, { 532, 2865, 12}, { 532, 3225, 12}, { 532, 3271,  0},
        {1350, 1710, 20}, {1410, 2070, 20}, {1411, 1900,  0}, {1349, 1900,  0},
        {1350, 2865, 30}, {1410, 3225, 30}, {1400, 3226,  0},
        {2325,  600,  2}, {2385, 1110,  2}, {2386,  900,  0}, {2385,  599,  0}, {2385, 1111,  0},
        {2865,  150, 40}, {2925, 1710, 40}, {2926, 1000,  0}, {2895,  149,  0},
        {2895, 1725, 42}, {2895, 2865, 42}, {2895, 2870,  0}, {2895, 2880, 44}, {2895, 3870, 44},
        {2895, 3875,  0}, {2895, 3885, 46}, {2895, 4485, 46}, {2895, 4486,  0},
    };
    // clang-format on
    ExpectZones(points);
}

TEST(ZoneAt, FractionalTwipsStayInsideTheirBounds) {
    const Point points[] = {{179.9f, 555, 1}, {180.5f, 555, 0}, {165, 1709.5f, 3}, {165, 1710.5f, 4}};
    ExpectZones(points);
}

TEST(ZoneAt, FarOffTheDrawingIsOnNoWire) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kBig = std::numeric_limits<float>::max();
    // clang-format off
    const Point points[] = {
        {-1, -1, 0}, {-165, 600, 0}, {165, -600, 0}, {-1e9f, 1725, 0}, {2895, -1e9f, 0},
        {1e9f, 1e9f, 0}, {kBig, kBig, 0}, {-kBig, -kBig, 0}, {kBig, 600, 0}, {165, kBig, 0},
        {kInf, 600, 0}, {165, -kInf, 0}, {kNaN, 600, 0}, {165, kNaN, 0}, {kNaN, kNaN, 0},
        {4050, 5400, 0}, {0, 0, 0},
    };
    // clang-format on
    ExpectZones(points);
}

}  // namespace
}  // namespace voltaris
