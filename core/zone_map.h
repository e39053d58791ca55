#pragma once
// Where the probe's hot spot lies on the electrical schematic: the wire
// segment (test zone) under it, from the horizontal bands and vertical
// strips laid over the drawing. Bounds are inclusive; a strip's range
// overrides the band's result.

#include <cstdint>
#include <span>

namespace voltaris {

struct ZoneRange {
    int lo, hi;           // inclusive, twips
    std::int16_t zone;
};

struct ZoneBand {          // a horizontal band (table A) or a vertical strip (table B)
    int lo, hi;            // the band's Y range, or the strip's X range
    std::span<const ZoneRange> ranges;  // X ranges of a band, Y ranges of a strip
};

std::span<const ZoneBand> ZoneBands();   // tested from the top
std::span<const ZoneBand> ZoneStrips();  // tested from the left, after the bands

// 0 when the point lies on no wire; any coordinates are accepted.
std::int16_t ZoneAt(float x, float y);

// A twip coordinate from lo to hi, both bounds included: the zones' and
// the ports' test.
constexpr bool Within(float v, int lo, int hi) { return v >= static_cast<float>(lo) && v <= static_cast<float>(hi); }

}  // namespace voltaris
