#include "core/fault_catalogue.h"

#include <algorithm>

namespace voltaris {
namespace {

using S = CircuitState;

// clang-format off
constexpr std::array<FaultEntry, 26> kFaults{{
    { 1, "FU1",         "Fuse",           "",             "mnuOptCripFU1",      "FU1 Blown",              "FU1 Blown",            "Fault: Fuse 1 Blown",         &S::FU1Intact,    false},
    { 2, "FU2",         "Fuse",           "",             "mnuOptCripFU2",      "FU2 Blown",              "FU2 Blown",            "Fault: Fuse 2 Blown",         &S::FU2Intact,    false},
    { 3, "FU3",         "Fuse",           "",             "mnuOptCripFU3",      "FU3 Blown",              "FU3 Blown",            "Fault: Fuse 3 Blown",         &S::FU3Intact,    false},
    { 4, "PB1.WS",      "Push Button",    "PB1   (STOP)", "mnuOptCripPB1WS",    "Welded Shut",            "PB1 Welded Shut",      "Fault: PB1 Welded Shut",      &S::PB1Closed,    true },
    { 5, "PB1.PC",      "Push Button",    "PB1   (STOP)", "mnuOptCripPB1PC",    "Poor Contact",           "PB1 Poor Contacts",    "Fault: PB1 Poor Contacts",    &S::PB1Closed,    false},
    { 6, "PB2.WS",      "Push Button",    "PB2   (IN)",   "mnuOptCripPB2WS",    "Welded Shut",            "PB2 Welded Shut",      "Fault: PB2 Welded Shut",      &S::PB2Closed,    true },
    { 7, "PB2.PC",      "Push Button",    "PB2   (IN)",   "mnuOptCripPB2PC",    "Poor Contact",           "PB2 Poor Contacts",    "Fault: PB2 Poor Contacts",    &S::PB2Closed,    false},
    { 8, "PB3.WS",      "Push Button",    "PB3   (OUT)",  "mnuOptCripPB3WS",    "Welded Shut",            "PB3 Welded Shut",      "Fault: PB3 Welded Shut",      &S::PB3Closed,    true },
    { 9, "PB3.PC",      "Push Button",    "PB3   (OUT)",  "mnuOptCripPB3PC",    "Poor Contact",           "PB3 Poor Contacts",    "Fault: PB3 Poor Contacts",    &S::PB3Closed,    false},
    {10, "R1.1.WS",     "Relay Contact",  "R1.1",         "mnuOptCripR11WS",    "Welded Shut",            "R1.1 Welded Shut",     "Fault: R1.1 Welded Shut",     &S::R11Closed,    true },
    {11, "R1.1.PC",     "Relay Contact",  "R1.1",         "mnuOptCripR11PC",    "Poor Contact",           "R1.1 Poor Contacts",   "Fault: R1.1 Poor Contacts",   &S::R11Closed,    false},
    {12, "R1.2.WS",     "Relay Contact",  "R1.2",         "mnuOptCripR12WS",    "Welded Shut",            "R1.2 Welded Shut",     "Fault: R1.2 Welded Shut",     &S::R12Closed,    true },
    {13, "R1.2.PC",     "Relay Contact",  "R1.2",         "mnuOptCripR12PC",    "Poor Contact",           "R1.2 Poor Contacts",   "Fault: R1.2 Poor Contacts",   &S::R12Closed,    false},
    {14, "R1.3.WS",     "Relay Contact",  "R1.3",         "mnuOptCripR13WS",    "Welded Shut",            "R1.3 Welded Shut",     "Fault: R1.3 Welded Shut",     &S::R13Closed,    true },
    {15, "R1.3.PC",     "Relay Contact",  "R1.3",         "mnuOptCripR13PC",    "Poor Contact",           "R1.3 Poor Contacts",   "Fault: R1.3 Poor Contacts",   &S::R13Closed,    false},
    {16, "R2.1.WS",     "Relay Contact",  "R2.1",         "mnuOptCripR21WS",    "Welded Shut",            "R2.1 Welded Shut",     "Fault: R2.1 Welded Shut",     &S::R21Closed,    true },
    {17, "R2.1.PC",     "Relay Contact",  "R2.1",         "mnuOptCripR21PC",    "Poor Contact",           "R2.1 Poor Contacts",   "Fault: R2.1 Poor Contacts",   &S::R21Closed,    false},
    {18, "R2.2.WS",     "Relay Contact",  "R2.2",         "mnuOptCripR22WS",    "Welded Shut",            "R2.2 Welded Shut",     "Fault: R2.2 Welded Shut",     &S::R22Closed,    true },
    {19, "R2.2.PC",     "Relay Contact",  "R2.2",         "mnuOptCripR22PC",    "Poor Contact",           "R2.2 Poor Contacts",   "Fault: R2.2 Poor Contacts",   &S::R22Closed,    false},
    {20, "R2.3.WS",     "Relay Contact",  "R2.3",         "mnuOptCripR23WS",    "Welded Shut",            "R2.3 Welded Shut",     "Fault: R2.3 Welded Shut",     &S::R23Closed,    true },
    {21, "R2.3.PC",     "Relay Contact",  "R2.3",         "mnuOptCripR23PC",    "Poor Contact",           "R2.3 Poor Contacts",   "Fault: R2.3 Poor Contacts",   &S::R23Closed,    false},
    {22, "R1.Coil",     "Relay Coil",     "",             "mnuOptCripR1Coil",   "R1 Coil Defective",      "R1 Defective Coil",    "Fault: R1 Defective Coil",    &S::R1CoilGood,   false},
    {23, "R2.Coil",     "Relay Coil",     "",             "mnuOptCripR2Coil",   "R2 Coil Defective",      "R2 Defective Coil",    "Fault: R2 Defective Coil",    &S::R2CoilGood,   false},
    {24, "SolA.Coil",   "Solenoid Valve", "",             "mnuOptCripSolA",     "Sol A Coil Defective",   "Sol A Defective Coil", "Fault: SolA Defective Coil",  &S::SolACoilGood, false},
    {25, "SolB.Coil",   "Solenoid Valve", "",             "mnuOptCripSolB",     "Sol B Coil Defective",   "Sol B Defective Coil", "Fault: SolB Defective Coil",  &S::SolBCoilGood, false},
    {26, "Valve.Spool", "Solenoid Valve", "",             "mnuOptCripSolSpool", "Show Valve Spool Stuck", "Valve Spool Stuck",    "Fault: Valve Spool Stuck",    &S::SpoolFree,    false},
}};

constexpr std::array<TestZone, 32> kZones{{
    { 1, "2",   " Wire # 2 "},   { 2, "3",   " Wire # 3 "},   { 3, "4",   " Wire # 4 "},
    { 4, "4A",  " Wire # 4A "},  { 5, "4B",  " Wire # 4B "},  { 6, "4C",  " Wire # 4C "},
    { 7, "4D",  " Wire # 4D "},  { 8, "4E",  " Wire # 4E "},  { 9, "4F",  " Wire # 4F "},
    {10, "4A2", " Wire # 4A2 "}, {11, "4A1", " Wire # 4A1 "}, {12, "4C2", " Wire # 4C2 "},
    {13, "4C1", " Wire # 4C1 "}, {20, "5B",  " Wire # 5B "},  {21, "5A",  " Wire # 5A "},
    {22, "5",   " Wire # 5 "},   {23, "6",   " Wire # 6 "},   {24, "9",   " Wire # 9 "},
    {25, "10",  " Wire # 10 "},  {30, "7B",  " Wire # 7B "},  {31, "7A",  " Wire # 7A "},
    {32, "7",   " Wire # 7 "},   {33, "8",   " Wire # 8 "},   {34, "11",  " Wire # 11 "},
    {35, "12",  " Wire # 12 "},  {40, "1",   " Wire # 1 "},   {41, "1A",  " Wire # 1A "},
    {42, "1B",  " Wire # 1B "},  {43, "1C",  " Wire # 1C "},  {44, "1D",  " Wire # 1D "},
    {45, "1E",  " Wire # 1E "},  {46, "1F",  " Wire # 1F "},
}};
// clang-format on

}  // namespace

std::span<const FaultEntry> FaultCatalogue() { return kFaults; }

const FaultEntry* FindFault(std::string_view code) {
    auto it = std::find_if(kFaults.begin(), kFaults.end(),
                           [&](const FaultEntry& f) { return f.code == code; });
    return it == kFaults.end() ? nullptr : &*it;
}

const FaultEntry* FindFault(std::int32_t number) {
    if (number < 1 || number > static_cast<std::int32_t>(kFaults.size())) return nullptr;
    return &kFaults[static_cast<std::size_t>(number - 1)];
}

std::span<const TestZone> TestZones() { return kZones; }

const TestZone* FindZone(int zone) {
    auto it = std::find_if(kZones.begin(), kZones.end(),
                           [&](const TestZone& z) { return z.zone == zone; });
    return it == kZones.end() ? nullptr : &*it;
}

}  // namespace voltaris
