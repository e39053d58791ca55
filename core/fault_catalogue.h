#pragma once
// The 26 device faults and the test zones of the electrical schematic.
// Everything that names a fault (cripple menu, answer list, status texts)
// is derived from this one table.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/circuit_state.h"

namespace voltaris {

struct FaultEntry {
    std::int32_t number;            // FaultNumber, 1 to 26
    std::string_view code;          // FaultCode
    std::string_view menuGroup;     // submenu under "Cripple a Device"
    std::string_view menuDevice;    // second-level submenu, empty if none
    std::string_view menuItem;      // objectName of the cripple command
    std::string_view menuCaption;
    std::string_view answerCaption; // caption of optAns(number - 1)
    std::string_view faultText;     // shown in lbl(2)
    bool CircuitState::*field;      // the device or contact the fault holds
    bool value;
};

// In catalogue order: entry i has number i + 1.
std::span<const FaultEntry> FaultCatalogue();

// nullptr for a code or number outside the catalogue.
const FaultEntry* FindFault(std::string_view code);
const FaultEntry* FindFault(std::int32_t number);

// Separators inside a cripple submenu come before the device named here.
inline constexpr std::string_view kRelayContactSeparatorBefore = "R2.1";

inline constexpr std::string_view kNoFaultText = "All Devices Functioning Normally";

struct TestZone {
    std::int16_t zone;
    std::string_view wire;   // number printed on the schematic
    std::string_view label;  // " Wire # 4A1 "
};

// The 32 zones that exist, in ascending number.
std::span<const TestZone> TestZones();

// nullptr for 0 and for the unused numbers.
const TestZone* FindZone(int zone);

}  // namespace voltaris
