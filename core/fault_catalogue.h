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
    std::string_view difficulty;    // degree of difficulty on the results: "Elementary", "Moderate" or "Difficult"
    bool CircuitState::*field;      // the device or contact the fault holds
    bool value;
};

namespace catalogue_detail {
using S = CircuitState;
}  // namespace catalogue_detail

// clang-format off
// In catalogue order: entry i has number i + 1.
inline constexpr std::array<FaultEntry, 26> kFaultCatalogue{{
    { 1, "FU1",         "Fuse",           "",             "mnuOptCripFU1",      "FU1 Blown",              "FU1 Blown",            "Fault: Fuse 1 Blown",         "Elementary", &catalogue_detail::S::FU1Intact,    false},
    { 2, "FU2",         "Fuse",           "",             "mnuOptCripFU2",      "FU2 Blown",              "FU2 Blown",            "Fault: Fuse 2 Blown",         "Elementary", &catalogue_detail::S::FU2Intact,    false},
    { 3, "FU3",         "Fuse",           "",             "mnuOptCripFU3",      "FU3 Blown",              "FU3 Blown",            "Fault: Fuse 3 Blown",         "Elementary", &catalogue_detail::S::FU3Intact,    false},
    { 4, "PB1.WS",      "Push Button",    "PB1   (STOP)", "mnuOptCripPB1WS",    "Welded Shut",            "PB1 Welded Shut",      "Fault: PB1 Welded Shut",      "Elementary", &catalogue_detail::S::PB1Closed,    true },
    { 5, "PB1.PC",      "Push Button",    "PB1   (STOP)", "mnuOptCripPB1PC",    "Poor Contact",           "PB1 Poor Contacts",    "Fault: PB1 Poor Contacts",    "Elementary", &catalogue_detail::S::PB1Closed,    false},
    { 6, "PB2.WS",      "Push Button",    "PB2   (IN)",   "mnuOptCripPB2WS",    "Welded Shut",            "PB2 Welded Shut",      "Fault: PB2 Welded Shut",      "Moderate",   &catalogue_detail::S::PB2Closed,    true },
    { 7, "PB2.PC",      "Push Button",    "PB2   (IN)",   "mnuOptCripPB2PC",    "Poor Contact",           "PB2 Poor Contacts",    "Fault: PB2 Poor Contacts",    "Elementary", &catalogue_detail::S::PB2Closed,    false},
    { 8, "PB3.WS",      "Push Button",    "PB3   (OUT)",  "mnuOptCripPB3WS",    "Welded Shut",            "PB3 Welded Shut",      "Fault: PB3 Welded Shut",      "Moderate",   &catalogue_detail::S::PB3Closed,    true },
    { 9, "PB3.PC",      "Push Button",    "PB3   (OUT)",  "mnuOptCripPB3PC",    "Poor Contact",           "PB3 Poor Contacts",    "Fault: PB3 Poor Contacts",    "Elementary", &catalogue_detail::S::PB3Closed,    false},
    {10, "R1.1.WS",     "Relay Contact",  "R1.1",         "mnuOptCripR11WS",    "Welded Shut",            "R1.1 Welded Shut",     "Fault: R1.1 Welded Shut",     "Moderate",   &catalogue_detail::S::R11Closed,    true },
    {11, "R1.1.PC",     "Relay Contact",  "R1.1",         "mnuOptCripR11PC",    "Poor Contact",           "R1.1 Poor Contacts",   "Fault: R1.1 Poor Contacts",   "Moderate",   &catalogue_detail::S::R11Closed,    false},
    {12, "R1.2.WS",     "Relay Contact",  "R1.2",         "mnuOptCripR12WS",    "Welded Shut",            "R1.2 Welded Shut",     "Fault: R1.2 Welded Shut",     "Difficult",  &catalogue_detail::S::R12Closed,    true },
    {13, "R1.2.PC",     "Relay Contact",  "R1.2",         "mnuOptCripR12PC",    "Poor Contact",           "R1.2 Poor Contacts",   "Fault: R1.2 Poor Contacts",   "Moderate",   &catalogue_detail::S::R12Closed,    false},
    {14, "R1.3.WS",     "Relay Contact",  "R1.3",         "mnuOptCripR13WS",    "Welded Shut",            "R1.3 Welded Shut",     "Fault: R1.3 Welded Shut",     "Moderate",   &catalogue_detail::S::R13Closed,    true },
    {15, "R1.3.PC",     "Relay Contact",  "R1.3",         "mnuOptCripR13PC",    "Poor Contact",           "R1.3 Poor Contacts",   "Fault: R1.3 Poor Contacts",   "Moderate",   &catalogue_detail::S::R13Closed,    false},
    {16, "R2.1.WS",     "Relay Contact",  "R2.1",         "mnuOptCripR21WS",    "Welded Shut",            "R2.1 Welded Shut",     "Fault: R2.1 Welded Shut",     "Moderate",   &catalogue_detail::S::R21Closed,    true },
    {17, "R2.1.PC",     "Relay Contact",  "R2.1",         "mnuOptCripR21PC",    "Poor Contact",           "R2.1 Poor Contacts",   "Fault: R2.1 Poor Contacts",   "Moderate",   &catalogue_detail::S::R21Closed,    false},
    {18, "R2.2.WS",     "Relay Contact",  "R2.2",         "mnuOptCripR22WS",    "Welded Shut",            "R2.2 Welded Shut",     "Fault: R2.2 Welded Shut",     "Difficult",  &catalogue_detail::S::R22Closed,    true },
    {19, "R2.2.PC",     "Relay Contact",  "R2.2",         "mnuOptCripR22PC",    "Poor Contact",           "R2.2 Poor Contacts",   "Fault: R2.2 Poor Contacts",   "Moderate",   &catalogue_detail::S::R22Closed,    false},
    {20, "R2.3.WS",     "Relay Contact",  "R2.3",         "mnuOptCripR23WS",    "Welded Shut",            "R2.3 Welded Shut",     "Fault: R2.3 Welded Shut",     "Moderate",   &catalogue_detail::S::R23Closed,    true },
    {21, "R2.3.PC",     "Relay Contact",  "R2.3",         "mnuOptCripR23PC",    "Poor Contact",           "R2.3 Poor Contacts",   "Fault: R2.3 Poor Contacts",   "Moderate",   &catalogue_detail::S::R23Closed,    false},
    {22, "R1.Coil",     "Relay Coil",     "",             "mnuOptCripR1Coil",   "R1 Coil Defective",      "R1 Defective Coil",    "Fault: R1 Defective Coil",    "Moderate",   &catalogue_detail::S::R1CoilGood,   false},
    {23, "R2.Coil",     "Relay Coil",     "",             "mnuOptCripR2Coil",   "R2 Coil Defective",      "R2 Defective Coil",    "Fault: R2 Defective Coil",    "Moderate",   &catalogue_detail::S::R2CoilGood,   false},
    {24, "SolA.Coil",   "Solenoid Valve", "",             "mnuOptCripSolA",     "Sol A Coil Defective",   "Sol A Defective Coil", "Fault: SolA Defective Coil",  "Moderate",   &catalogue_detail::S::SolACoilGood, false},
    {25, "SolB.Coil",   "Solenoid Valve", "",             "mnuOptCripSolB",     "Sol B Coil Defective",   "Sol B Defective Coil", "Fault: SolB Defective Coil",  "Moderate",   &catalogue_detail::S::SolBCoilGood, false},
    {26, "Valve.Spool", "Solenoid Valve", "",             "mnuOptCripSolSpool", "Show Valve Spool Stuck", "Valve Spool Stuck",    "Fault: Valve Spool Stuck",    "Difficult",  &catalogue_detail::S::SpoolFree,    false},
}};
// clang-format on

std::span<const FaultEntry> FaultCatalogue();

consteval bool NumberedInOrder() {
    for (std::size_t i = 0; i < kFaultCatalogue.size(); ++i)
        if (kFaultCatalogue[i].number != static_cast<std::int32_t>(i + 1)) return false;
    return true;
}
static_assert(NumberedInOrder(), "entry i of the fault catalogue must carry number i + 1");

// A fault named in the rules, checked against the catalogue when the
// program is built: a code that is not in it does not compile.
consteval std::string_view CatalogueCode(std::string_view code) {
    for (const FaultEntry& f : kFaultCatalogue)
        if (f.code == code) return f.code;
    throw "not a fault of the catalogue";
}
consteval std::int32_t CatalogueNumber(std::string_view code) {
    for (const FaultEntry& f : kFaultCatalogue)
        if (f.code == code) return f.number;
    throw "not a fault of the catalogue";
}

// Puts the fault named by FaultCode into the circuit: holds its device or
// contact and records its number and text. An empty code records that
// there is none.
enum class FaultPut { Fault, NoFault, UnknownCode };
FaultPut PutFaultIn(CircuitState& s);

// Forgets the fault and the stuck-spool bookkeeping, and sets every
// default of the circuit.
void ClearFaultRecord(CircuitState& s);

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
    // Where the segment runs, in the words of the drawing without its wire
    // numbers ("the wire between FU2 and R1.3"), for a screen reader.
    std::string_view place;
};

// The 32 zones that exist, in ascending number.
std::span<const TestZone> TestZones();

// nullptr for 0 and for the unused numbers.
const TestZone* FindZone(int zone);

}  // namespace voltaris
