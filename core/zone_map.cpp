/*
 * Turns a probe hot spot in twips into a test zone by searching two tables laid over the
 * schematic. ZoneAt first searches the horizontal bands, by Y and then by X, and takes 0 when
 * nothing matches. It then searches the vertical strips, by X and then by Y, and a strip hit
 * replaces the band's zone.
 */
#include "core/zone_map.h"

#include <array>

namespace voltaris {
namespace {

// clang-format off
// Horizontal bands: X ranges in the order tested.
constexpr ZoneRange kBandTop[]   {{150, 180, 1}};
// The gap between 690 and 945 matches no range, so a point there reads zone 0.
constexpr ZoneRange kBandW2[]    {{150, 690, 1}, {945, 2355, 2}};
constexpr ZoneRange kBandW4[]    {{1740, 2355, 2}, {150, 1395, 3}};
constexpr ZoneRange kBandR1[]    {{150, 525, 4}, {540, 780, 11}, {1110, 1365, 21}, {1380, 1740, 22}, {1860, 2235, 23}, {2505, 2880, 41}};
constexpr ZoneRange kBandR1Seal[]{{510, 885, 10}, {990, 1380, 20}};
constexpr ZoneRange kBandR2[]    {{150, 525, 6}, {540, 780, 13}, {1110, 1365, 31}, {1380, 1740, 32}, {1860, 2235, 33}, {2505, 2880, 43}};
constexpr ZoneRange kBandR2Seal[]{{510, 885, 12}, {990, 1380, 30}};
constexpr ZoneRange kBandSolA[]  {{165, 690, 8}, {945, 1380, 24}, {1515, 1980, 25}, {2520, 2880, 45}};
constexpr ZoneRange kBandSolB[]  {{165, 690, 9}, {945, 1380, 34}, {1515, 2000, 35}, {2520, 2880, 46}};

constexpr std::array<ZoneBand, 9> kBands{{
    { 150,  555, kBandTop},
    { 570,  630, kBandW2},
    {1080, 1140, kBandW4},
    {1695, 1755, kBandR1},
    {2055, 2115, kBandR1Seal},
    {2850, 2910, kBandR2},
    {3210, 3270, kBandR2Seal},
    {3855, 3915, kBandSolA},
    {4470, 4530, kBandSolB},
}};

// Vertical strips: Y ranges in the order tested.
constexpr ZoneRange kStripLeftRail[] {{1110, 1710, 3}, {1725, 2865, 5}, {2880, 3870, 7}, {3885, 4505, 9}};
constexpr ZoneRange kStripSeal[]     {{1710, 2070, 10}, {2865, 3225, 12}};
constexpr ZoneRange kStripSealJoin[] {{1710, 2070, 20}, {2865, 3225, 30}};
constexpr ZoneRange kStripWire3[]    {{600, 1110, 2}};
constexpr ZoneRange kStripCommon[]   {{150, 1710, 40}, {1725, 2865, 42}, {2880, 3870, 44}, {3885, 4485, 46}};

constexpr std::array<ZoneBand, 5> kStrips{{
    { 150,  180, kStripLeftRail},
    { 510,  555, kStripSeal},
    {1350, 1410, kStripSealJoin},
    {2325, 2385, kStripWire3},
    {2865, 2925, kStripCommon},
}};
// clang-format on

// The first band containing `across` is the only one used; within it the
// first range containing `along` gives the zone, else -1.
int Lookup(std::span<const ZoneBand> table, float across, float along) {
    for (const ZoneBand& b : table) {
        // Only the first band whose own range holds `across` is searched.
        if (!Within(across, b.lo, b.hi)) continue;
        for (const ZoneRange& r : b.ranges)
            if (Within(along, r.lo, r.hi)) return r.zone;
        // A band that matches but holds no range for `along` ends the search, so no later band is
        // tried.
        return -1;
    }
    return -1;
}

}  // namespace

std::span<const ZoneBand> ZoneBands() { return kBands; }
std::span<const ZoneBand> ZoneStrips() { return kStrips; }

std::int16_t ZoneAt(float x, float y) {
    // The bands are keyed by Y. For x=600, y=1720 this lands in the R1 band, and the range 540 to
    // 780 gives zone 11.
    int zone = Lookup(kBands, y, x);
    if (zone < 0) zone = 0;
    // The strips are keyed by X. For x=160, y=1200 no band holds Y 1200, so the zone is 0 until
    // the left-rail strip's range 1110 to 1710 gives zone 3.
    const int strip = Lookup(kStrips, x, y);
    if (strip >= 0) zone = strip;
    return static_cast<std::int16_t>(zone);
}

}  // namespace voltaris
