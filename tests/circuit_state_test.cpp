// The circuit record, its defaults, the fault catalogue and the test zones.

#include "core/circuit_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "core/fault_catalogue.h"

namespace voltaris {
namespace {

using S = CircuitState;

// Pointers to members let a single table drive checks over every bool field, both for its
// constructed default and for whether SetCircuitDefaults resets it.
struct BoolField {
    const char* name;
    bool S::*field;
    bool defaultValue;
    bool setByDefaults;  // false: left alone by SetCircuitDefaults
};

// clang-format off
const BoolField kBoolFields[] = {
    {"FU1Intact",       &S::FU1Intact,       true,  true},
    {"FU2Intact",       &S::FU2Intact,       true,  true},
    {"FU3Intact",       &S::FU3Intact,       true,  true},
    {"PB1Closed",       &S::PB1Closed,       true,  true},
    {"PB2Closed",       &S::PB2Closed,       false, true},
    {"PB3Closed",       &S::PB3Closed,       false, true},
    {"R1Energised",     &S::R1Energised,     false, true},
    {"R1CoilGood",      &S::R1CoilGood,      true,  true},
    {"R11Closed",       &S::R11Closed,       false, true},
    {"R12Closed",       &S::R12Closed,       true,  true},
    {"R13Closed",       &S::R13Closed,       false, true},
    {"R2Energised",     &S::R2Energised,     false, true},
    {"R2CoilGood",      &S::R2CoilGood,      true,  true},
    {"R21Closed",       &S::R21Closed,       false, true},
    {"R22Closed",       &S::R22Closed,       true,  true},
    {"R23Closed",       &S::R23Closed,       false, true},
    {"SolAEnergised",   &S::SolAEnergised,   false, true},
    {"SolBEnergised",   &S::SolBEnergised,   false, true},
    {"SolACoilGood",    &S::SolACoilGood,    true,  true},
    {"SolBCoilGood",    &S::SolBCoilGood,    true,  true},
    {"SpoolFree",       &S::SpoolFree,       true,  true},
    {"MovingIn",        &S::MovingIn,        false, true},
    {"MovingOut",       &S::MovingOut,       false, true},
    {"MotionHalted",    &S::MotionHalted,    false, true},
    {"ActivityIn",      &S::ActivityIn,      false, true},
    {"ActivityOut",     &S::ActivityOut,     false, true},
    {"ActivityStopped", &S::ActivityStopped, false, true},
    {"SpoolRunOn",      &S::SpoolRunOn,      false, false},
    {"RunOnStarted",    &S::RunOnStarted,    false, false},
    {"PB2Held",         &S::PB2Held,         false, false},
    {"PB3Held",         &S::PB3Held,         false, false},
};
// clang-format on

TEST(CircuitRecord, StartsAtRestWithTheShifterCentred) {
    // A freshly built record: each listed bool matches its table default, the strings are empty,
    // the counters are 0 and the shifter sits at kShifterCentre.
    const CircuitState s;
    for (const BoolField& f : kBoolFields) EXPECT_EQ(s.*f.field, f.defaultValue) << f.name;
    EXPECT_TRUE(s.FaultCode.empty());
    EXPECT_TRUE(s.LastMotion.empty());
    EXPECT_EQ(s.StuckPressCount, 0);
    EXPECT_EQ(s.FaultNumber, 0);
    EXPECT_EQ(s.ProbeZone, 0);
    EXPECT_EQ(s.ShifterLeft, (std::array<std::int32_t, 3>{1170, 2490, 2715}));
    EXPECT_EQ(kShifterCentre, s.ShifterLeft);
}

// Every field moved away from its default first, so that a field the
// defaults touch and should not (or miss and should not) shows.
TEST(SetCircuitDefaults, RestoresTheDevicesAndMotionAndLeavesTheRestAlone) {
    CircuitState s;
    // Every bool is flipped, and the other fields below get non-default values.
    for (const BoolField& f : kBoolFields) s.*f.field = !f.defaultValue;
    s.LastMotion = "Out";
    s.StuckPressCount = 5;
    s.LastButton = "Stop";
    s.FaultCode = "Valve.Spool";
    s.FaultNumber = 26;
    s.FaultText = "Fault: Valve Spool Stuck";
    s.ProbeZone = 25;
    s.ZoneVolts.fill(120);
    s.ZoneMilliamps.fill(300);
    s.ShifterLeft = {630, 1950, 2175};
    s.ShifterStep = 15;
    // A copy taken before the reset, to compare against afterwards.
    const CircuitState before = s;

    SetCircuitDefaults(s);

    for (const BoolField& f : kBoolFields) {
        // Reset fields return to their default; the others keep their flipped value, for example
        // PB2Held stays true.
        EXPECT_EQ(s.*f.field, f.setByDefaults ? f.defaultValue : before.*f.field) << f.name;
    }
    // Nothing other than the reset bools may change: motion memory, fault selection, zone readings
    // and shifter position all survive.
    EXPECT_EQ(s.LastMotion, before.LastMotion);
    EXPECT_EQ(s.StuckPressCount, before.StuckPressCount);
    EXPECT_EQ(s.LastButton, before.LastButton);
    EXPECT_EQ(s.FaultCode, before.FaultCode);
    EXPECT_EQ(s.FaultNumber, before.FaultNumber);
    EXPECT_EQ(s.FaultText, before.FaultText);
    EXPECT_EQ(s.ProbeZone, before.ProbeZone);
    EXPECT_EQ(s.ZoneVolts, before.ZoneVolts);
    EXPECT_EQ(s.ZoneMilliamps, before.ZoneMilliamps);
    EXPECT_EQ(s.ShifterLeft, before.ShifterLeft);
    EXPECT_EQ(s.ShifterStep, before.ShifterStep);
}

// A saturating count: 0 becomes 1 and 32766 becomes 32767, and further calls stay at 32767, the
// top of a signed 16-bit range.
TEST(CountStuckPress, CountsUpAndHoldsAtTheTopOfA16BitCount) {
    CircuitState s;
    CountStuckPress(s);
    EXPECT_EQ(s.StuckPressCount, 1);
    s.StuckPressCount = 32766;
    CountStuckPress(s);
    EXPECT_EQ(s.StuckPressCount, 32767);
    CountStuckPress(s);
    CountStuckPress(s);
    EXPECT_EQ(s.StuckPressCount, 32767);
}

// ---------------------------------------------------------------------------
// Fault catalogue.

struct FaultRow {
    std::string_view code;
    // The record field the fault forces, and the value it forces into that field.
    bool S::*field;
    bool value;
    std::string_view answer;
    std::string_view text;
};

// clang-format off
const FaultRow kFaults[] = {
    {"FU1",         &S::FU1Intact,    false, "FU1 Blown",            "Fault: Fuse 1 Blown"},
    {"FU2",         &S::FU2Intact,    false, "FU2 Blown",            "Fault: Fuse 2 Blown"},
    {"FU3",         &S::FU3Intact,    false, "FU3 Blown",            "Fault: Fuse 3 Blown"},
    {"PB1.WS",      &S::PB1Closed,    true,  "PB1 Welded Shut",      "Fault: PB1 Welded Shut"},
    {"PB1.PC",      &S::PB1Closed,    false, "PB1 Poor Contacts",    "Fault: PB1 Poor Contacts"},
    {"PB2.WS",      &S::PB2Closed,    true,  "PB2 Welded Shut",      "Fault: PB2 Welded Shut"},
    {"PB2.PC",      &S::PB2Closed,    false, "PB2 Poor Contacts",    "Fault: PB2 Poor Contacts"},
    {"PB3.WS",      &S::PB3Closed,    true,  "PB3 Welded Shut",      "Fault: PB3 Welded Shut"},
    {"PB3.PC",      &S::PB3Closed,    false, "PB3 Poor Contacts",    "Fault: PB3 Poor Contacts"},
    {"R1.1.WS",     &S::R11Closed,    true,  "R1.1 Welded Shut",     "Fault: R1.1 Welded Shut"},
    {"R1.1.PC",     &S::R11Closed,    false, "R1.1 Poor Contacts",   "Fault: R1.1 Poor Contacts"},
    {"R1.2.WS",     &S::R12Closed,    true,  "R1.2 Welded Shut",     "Fault: R1.2 Welded Shut"},
    {"R1.2.PC",     &S::R12Closed,    false, "R1.2 Poor Contacts",   "Fault: R1.2 Poor Contacts"},
    {"R1.3.WS",     &S::R13Closed,    true,  "R1.3 Welded Shut",     "Fault: R1.3 Welded Shut"},
    {"R1.3.PC",     &S::R13Closed,    false, "R1.3 Poor Contacts",   "Fault: R1.3 Poor Contacts"},
    {"R2.1.WS",     &S::R21Closed,    true,  "R2.1 Welded Shut",     "Fault: R2.1 Welded Shut"},
    {"R2.1.PC",     &S::R21Closed,    false, "R2.1 Poor Contacts",   "Fault: R2.1 Poor Contacts"},
    {"R2.2.WS",     &S::R22Closed,    true,  "R2.2 Welded Shut",     "Fault: R2.2 Welded Shut"},
    {"R2.2.PC",     &S::R22Closed,    false, "R2.2 Poor Contacts",   "Fault: R2.2 Poor Contacts"},
    {"R2.3.WS",     &S::R23Closed,    true,  "R2.3 Welded Shut",     "Fault: R2.3 Welded Shut"},
    {"R2.3.PC",     &S::R23Closed,    false, "R2.3 Poor Contacts",   "Fault: R2.3 Poor Contacts"},
    {"R1.Coil",     &S::R1CoilGood,   false, "R1 Defective Coil",    "Fault: R1 Defective Coil"},
    {"R2.Coil",     &S::R2CoilGood,   false, "R2 Defective Coil",    "Fault: R2 Defective Coil"},
    {"SolA.Coil",   &S::SolACoilGood, false, "Sol A Defective Coil", "Fault: SolA Defective Coil"},
    {"SolB.Coil",   &S::SolBCoilGood, false, "Sol B Defective Coil", "Fault: SolB Defective Coil"},
    {"Valve.Spool", &S::SpoolFree,    false, "Valve Spool Stuck",    "Fault: Valve Spool Stuck"},
};
// clang-format on

TEST(FaultCatalogue, TwentySixFaultsInNumberOrderWithTheirDeviceAndTexts) {
    // The catalogue is in number order, numbered 1 to 26 by position.
    const auto catalogue = FaultCatalogue();
    ASSERT_EQ(catalogue.size(), std::size(kFaults));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const FaultEntry& f = catalogue[i];
        const FaultRow& want = kFaults[i];
        EXPECT_EQ(f.number, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(f.code, want.code);
        // Pointers to members are compared with == directly.
        EXPECT_TRUE(f.field == want.field) << f.code;
        EXPECT_EQ(f.value, want.value) << f.code;
        EXPECT_EQ(f.answerCaption, want.answer);
        EXPECT_EQ(f.faultText, want.text);
    }
}

// A welded contact forces its field true (closed), and a poor contact forces it false (open).
TEST(FaultCatalogue, WeldedHoldsClosedAndPoorContactHoldsOpen) {
    for (const FaultEntry& f : FaultCatalogue()) {
        if (f.code.ends_with(".WS")) {
            EXPECT_TRUE(f.value) << f.code;
        }
        if (f.code.ends_with(".PC")) {
            EXPECT_FALSE(f.value) << f.code;
        }
    }
}

TEST(FaultCatalogue, CrippleMenuItemsAreUniqueAndNamedForTheirDevice) {
    std::set<std::string_view> items;
    for (const FaultEntry& f : FaultCatalogue()) {
        // insert returns false in second for a duplicate, so a repeated menu item fails here.
        EXPECT_TRUE(items.insert(f.menuItem).second) << f.menuItem;
        EXPECT_TRUE(f.menuItem.starts_with("mnuOptCrip")) << f.menuItem;
    }
    // clang-format off
    const std::pair<std::string_view, std::string_view> spot[] = {
        {"FU1", "mnuOptCripFU1"}, {"PB1.WS", "mnuOptCripPB1WS"}, {"R1.1.WS", "mnuOptCripR11WS"},
        {"R2.3.PC", "mnuOptCripR23PC"}, {"R1.Coil", "mnuOptCripR1Coil"}, {"SolA.Coil", "mnuOptCripSolA"},
        {"SolB.Coil", "mnuOptCripSolB"}, {"Valve.Spool", "mnuOptCripSolSpool"},
    };
    // clang-format on
    for (auto [code, item] : spot) EXPECT_EQ(FindFault(code)->menuItem, item) << code;
    // Menu captions differ by fault; some name the fault and others name only the kind of defect.
    EXPECT_EQ(FindFault("Valve.Spool")->menuCaption, "Show Valve Spool Stuck");
    EXPECT_EQ(FindFault("R1.1.PC")->menuCaption, "Poor Contact");
}

// Both lookups must return the very element FaultCatalogue yields, not a copy, so the pointers
// refer to the same storage.
TEST(FindFault, ByCodeAndByNumberGiveTheSameEntry) {
    for (const FaultEntry& f : FaultCatalogue()) {
        EXPECT_EQ(FindFault(f.code), &f) << f.code;
        EXPECT_EQ(FindFault(f.number), &f) << f.number;
    }
}

// Code lookup is exact and case-sensitive: a lowercase code, a trailing space, a partial code or a
// code without dots all fail. Any number outside 1 to 26, including the int32 extremes, gives
// nullptr.
TEST(FindFault, AnythingElseIsNoFault) {
    for (std::string_view code : {"", "fu1", "FU1 ", "R1.1", "R11WS", "Valve.spool", "FU4"})
        EXPECT_EQ(FindFault(code), nullptr) << '"' << code << '"';
    for (std::int32_t number : {0, -1, 27, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max()})
        EXPECT_EQ(FindFault(number), nullptr) << number;
}

// ---------------------------------------------------------------------------
// Test zones.

TEST(TestZones, EveryWireSegmentWithItsLabel) {
    // clang-format off
    const std::pair<int, std::string_view> wires[] = {
        { 1, "2"},   { 2, "3"},   { 3, "4"},   { 4, "4A"},  { 5, "4B"},  { 6, "4C"},  { 7, "4D"},  { 8, "4E"},
        { 9, "4F"},  {10, "4A2"}, {11, "4A1"}, {12, "4C2"}, {13, "4C1"}, {20, "5B"},  {21, "5A"},  {22, "5"},
        {23, "6"},   {24, "9"},   {25, "10"},  {30, "7B"},  {31, "7A"},  {32, "7"},   {33, "8"},   {34, "11"},
        {35, "12"},  {40, "1"},   {41, "1A"},  {42, "1B"},  {43, "1C"},  {44, "1D"},  {45, "1E"},  {46, "1F"},
    };
    // clang-format on
    const auto zones = TestZones();
    // There are 32 zones in runs: 1 to 13, 20 to 25, 30 to 35 and 40 to 46.
    ASSERT_EQ(zones.size(), std::size(wires));
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(zones[i].zone, wires[i].first);
        EXPECT_EQ(zones[i].wire, wires[i].second);
        // The label pads the wire number with a space on both sides, for example " Wire # 4A ".
        EXPECT_EQ(zones[i].label, " Wire # " + std::string(wires[i].second) + " ");
        // FindZone must point into the same storage that TestZones returns.
        EXPECT_EQ(FindZone(wires[i].first), &zones[i]);
    }
}

// A screen reader names the place of the probe by these words while the
// drawing may hide the wire numbers: each place is its own and gives no
// wire number away.
TEST(TestZones, EachPlaceIsItsOwnAndNamesNoWireNumber) {
    // Any place name that repeats fails the insert below.
    std::set<std::string_view> seen;
    for (const TestZone& z : TestZones()) {
        SCOPED_TRACE(z.zone);
        EXPECT_TRUE(z.place.starts_with("the ")) << z.place;
        EXPECT_TRUE(seen.insert(z.place).second) << z.place;
        // Neither "wire" followed by this zone's number nor "# " may appear in a place name.
        EXPECT_EQ(z.place.find("wire " + std::string(z.wire)), std::string_view::npos) << z.place;
        EXPECT_EQ(z.place.find("# "), std::string_view::npos) << z.place;
    }
}

TEST(TestZones, NoWireAndTheUnusedNumbersHaveNoZone) {
    // The gaps between runs, zero, 47 and negatives all give nullptr.
    for (int zone : {0, 14, 17, 19, 26, 29, 36, 39, 47, -1}) EXPECT_EQ(FindZone(zone), nullptr) << zone;
}

}  // namespace
}  // namespace voltaris
