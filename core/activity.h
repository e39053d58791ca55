#pragma once
// What the two schematics show for a state of the circuit: the status
// text, the cylinder labels, the energised current path over the
// electrical drawing and the hydraulic state picture. While a fault is in
// the circuit they show only that there is one, so the trainee must find
// it by measuring.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/circuit_state.h"
#include "core/colours.h"

namespace voltaris {

struct Segment {
    int x1, y1, x2, y2;  // twips in picES
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Rows of the relay rung, its seal-in branch and its solenoid rung.
struct PathRows {
    int y1, y2, y3;
};
inline constexpr PathRows kInRows{1710, 2070, 3870};   // R1 and Sol A
inline constexpr PathRows kOutRows{2865, 3225, 4485};  // R2 and Sol B

inline constexpr int kPathSegmentCount = 20;

// The energised path of one direction, segment 1 first. With the button
// held the relay rung runs through the button and the seal-in; released,
// through the seal-in only.
std::array<Segment, kPathSegmentCount> CurrentPath(const PathRows& rows, bool buttonHeld);

enum class HydraulicPicture { Stop, In, Out };

struct ActivityView {
    std::string_view text;                // lblActivity of both schematics
    std::uint32_t textBack;
    std::array<std::uint32_t, 4> cylBack; // lblCyl(0) to lblCyl(3)
    std::vector<Segment> path;            // empty: the plain drawing only
    int drawWidth;                        // pixels
    HydraulicPicture hydraulic;
    friend bool operator==(const ActivityView&, const ActivityView&) = default;
};

ActivityView CircuitActivity(const CircuitState& s);

}  // namespace voltaris
