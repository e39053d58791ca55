#pragma once
// The push-button station's buttons: where they lie on the station
// picture, and what pressing and releasing one does to the contacts.

#include <array>
#include <string_view>

#include "core/circuit_state.h"

namespace voltaris {

class Ladder;

struct ButtonRegion {
    StationButton button;
    int xLo, xHi, yLo, yHi;  // twips in picPB, bounds excluded
    std::string_view tooltip;
};

// clang-format off
inline constexpr std::array<ButtonRegion, 3> kButtonRegions{{
    {StationButton::In,   165, 315,  240,  390, "PB2"},
    {StationButton::Stop, 165, 315,  645,  825, "PB1"},
    {StationButton::Out,  165, 315, 1065, 1245, "PB3"},
}};
// clang-format on

const ButtonRegion* RegionAt(double x, double y);

// "In", "Stop" or "Out"; empty for None.
const char* ButtonName(StationButton b);

// The contacts and bookkeeping of a press (left button) on `b`.
void PressContacts(CircuitState& s, StationButton b);
// Every contact back to rest, except where a fault holds it.
void ReleaseContacts(CircuitState& s);
// The whole release of a button: the contacts back to rest and, while the
// electrical schematic is open, the buttons no longer held and a relay
// without its seal-in dropped. The caller evaluates the circuit next.
void ReleaseStation(CircuitState& s, Ladder& ladder, bool esOpen);

}  // namespace voltaris
