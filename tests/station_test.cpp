/*
 * Checks the push-button station's routines on a bare CircuitState, without windows. RegionAt maps
 * a point of the station's drawing to a button, PressContacts and ReleaseContacts set the three
 * contacts under a fault, and ReleaseStation drops the sides whose seal-in is lost. Every case
 * builds its state through WithFault, so the fault code is set and PutFaultIn has run before any
 * press or release. Only ReleaseStation needs a Ladder, which is built on a RecordingHost so the
 * test can count what the release asks of the host.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/fault_catalogue.h"
#include "core/ladder.h"
#include "panel/station.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

// One row of the region table: a point in the station's drawing and the button expected there. The
// rows show that each button's rectangle is open at every edge. In covers x from 165 to 315 and y
// from 240 to 390, both exclusive, so 165.5 hits In while 165 hits nothing. Stop and Out share
// that x span, with y from 645 to 825 and from 1065 to 1245.
struct RegionCase {
    const char* name;
    double x, y;
    StationButton expected;
};

// clang-format off
const RegionCase kRegionCases[] = {
    {"InCentre",          240,  315, StationButton::In},
    {"StopCentre",        240,  735, StationButton::Stop},
    {"OutCentre",         240, 1155, StationButton::Out},
    {"InJustInsideLeft",  165.5, 315, StationButton::In},
    {"InOnLeftBound",     165,  315, StationButton::None},
    {"InJustInsideRight", 314.9, 315, StationButton::In},
    {"InOnRightBound",    315,  315, StationButton::None},
    {"InOnTopBound",      240,  240, StationButton::None},
    {"InJustInsideTop",   240,  241, StationButton::In},
    {"InOnBottomBound",   240,  390, StationButton::None},
    {"StopOnTopBound",    240,  645, StationButton::None},
    {"StopJustInsideTop", 240,  646, StationButton::Stop},
    {"StopJustInsideBottom", 240, 824, StationButton::Stop},
    {"StopOnBottomBound", 240,  825, StationButton::None},
    {"OutOnTopBound",     240, 1065, StationButton::None},
    {"OutJustInsideBottom", 240, 1244, StationButton::Out},
    {"OutOnBottomBound",  240, 1245, StationButton::None},
    {"BetweenInAndStop",  240,  500, StationButton::None},
    {"LeftOfTheColumn",   100,  735, StationButton::None},
    {"Negative",          -10,  -10, StationButton::None},
};
// clang-format on

class RegionTest : public ::testing::TestWithParam<RegionCase> {};

// RegionAt gives null for a point outside every region; folding null into StationButton::None lets
// the table list misses the same way as hits.
TEST_P(RegionTest, PointFindsItsButton) {
    const RegionCase& c = GetParam();
    const ButtonRegion* r = RegionAt(c.x, c.y);
    EXPECT_EQ(r ? r->button : StationButton::None, c.expected);
}

// Each row's name becomes the test's suffix, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Station, RegionTest, ::testing::ValuesIn(kRegionCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A state with `code` in force, or with no fault for the empty code. The code is set before
// PutFaultIn runs, and both happen before any test touches a contact.
CircuitState WithFault(const char* code) {
    CircuitState s;
    s.FaultCode = code;
    PutFaultIn(s);
    return s;
}

// `held` is checked against PB3Held for Out and against PB2Held for every other button, so a Stop
// row checks PB2Held.
struct PressCase {
    const char* fault;
    StationButton button;
    bool pb1, pb2, pb3;  // the contacts after the press
    bool held;           // PB2Held or PB3Held of the pressed button
    const char* lastButton;
};

TEST(StationContacts, PressClosesTheButtonUnlessAFaultHoldsIt) {
    // clang-format off
    const PressCase cases[] = {
        {"",       StationButton::In,   true,  true,  false, true,  "In"},
        {"PB2.PC", StationButton::In,   true,  false, false, true,  "In"},
        {"",       StationButton::Out,  true,  false, true,  true,  "Out"},
        {"PB3.PC", StationButton::Out,  true,  false, false, true,  "Out"},
        {"",       StationButton::Stop, false, false, false, false, "Stop"},
        {"PB1.WS", StationButton::Stop, true,  false, false, false, "Stop"},
        {"PB1.PC", StationButton::In,   false, true,  false, true,  "In"},
    };
    // clang-format on
    for (const PressCase& c : cases) {
        // Names the failing row by its fault and button, since several rows share a fault code.
        SCOPED_TRACE(std::string(c.fault) + " " + c.lastButton);
        CircuitState s = WithFault(c.fault);
        PressContacts(s, c.button);
        EXPECT_EQ(s.PB1Closed, c.pb1);
        EXPECT_EQ(s.PB2Closed, c.pb2);
        EXPECT_EQ(s.PB3Closed, c.pb3);
        EXPECT_EQ(c.button == StationButton::Out ? s.PB3Held : s.PB2Held, c.held);
        EXPECT_EQ(s.LastButton, c.lastButton);
    }
}

// The contacts expected after a release while `fault` is in force.
struct ReleaseCase {
    const char* fault;
    bool pb1, pb2, pb3;
};

TEST(StationContacts, ReleasePutsTheContactsToRestExceptWhereAFaultHoldsThem) {
    // clang-format off
    const ReleaseCase cases[] = {
        {"",       true,  false, false},
        {"PB1.PC", false, false, false},
        {"PB1.WS", true,  false, false},
        {"PB2.WS", true,  true,  false},
        {"PB2.PC", true,  false, false},
        {"PB3.WS", true,  false, true },
        {"R1.Coil", true, false, false},
    };
    // clang-format on
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.fault);
        CircuitState s = WithFault(c.fault);
        // Each contact starts opposite its expected value, so a pass shows that the release itself
        // moved it.
        s.PB1Closed = !c.pb1;
        s.PB2Closed = !c.pb2;
        s.PB3Closed = !c.pb3;
        ReleaseContacts(s);
        EXPECT_EQ(s.PB1Closed, c.pb1);
        EXPECT_EQ(s.PB2Closed, c.pb2);
        EXPECT_EQ(s.PB3Closed, c.pb3);
    }
}

// The state one release under `fault` leaves, with the schematic open or not.
struct ReleaseStationCase {
    const char* fault;
    bool esOpen;
    bool inAfter, outAfter;  // each side's activity and solenoid contact, before the next evaluation
    bool heldAfter;         // PB2Held and PB3Held
};

TEST(StationRelease, WithTheSchematicOpenARelayWithoutItsSealInDropsAndTheButtonsAreNoLongerHeld) {
    // clang-format off
    const ReleaseStationCase cases[] = {
        {"",        true,  true,  true,  false},
        {"R1.1.PC", true,  false, true,  false},
        {"R2.1.PC", true,  true,  false, false},
        {"R1.1.PC", false, true,  true,  true },
        {"R2.1.PC", false, true,  true,  true },
    };
    // clang-format on
    for (const ReleaseStationCase& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.esOpen ? " open" : " closed"));
        CircuitState s = WithFault(c.fault);
        test_support::RecordingHost host(s);
        Ladder ladder(s, host);
        // Both sides start active with R13 and R23 closed and both buttons held, so every drop the
        // rows expect comes from the release alone.
        s.ActivityIn = s.ActivityOut = true;
        s.R13Closed = s.R23Closed = true;
        s.PB2Held = s.PB3Held = true;
        s.PB2Closed = true;
        // PB2 is closed beforehand so that the release is seen to open it in every row.
        ReleaseStation(s, ladder, c.esOpen);
        EXPECT_FALSE(s.PB2Closed);
        EXPECT_EQ(s.ActivityIn, c.inAfter);
        EXPECT_EQ(s.R13Closed, c.inAfter);
        EXPECT_EQ(s.ActivityOut, c.outAfter);
        EXPECT_EQ(s.R23Closed, c.outAfter);
        EXPECT_EQ(s.PB2Held, c.heldAfter);
        EXPECT_EQ(s.PB3Held, c.heldAfter);
        // The release itself asks nothing of the windows; the next evaluation does.
        EXPECT_EQ(host.refreshes, 0);
        EXPECT_EQ(host.transducerLookups, 0);
        EXPECT_TRUE(host.rodMoves.empty());
        EXPECT_EQ(host.timerStarts, 0);
    }
}

// The count rises only on a press that goes against LastMotion. Out after In counts (0 to 1); In
// again and Stop do not. With LastMotion cleared, both In and Out count, taking it from 1 to 3.
// Without the spool fault nothing is counted.
TEST(StationContacts, StuckSpoolCountsOnlyPressesAgainstTheLastMotion) {
    CircuitState s = WithFault("Valve.Spool");
    s.LastMotion = "In";
    PressContacts(s, StationButton::In);
    EXPECT_EQ(s.StuckPressCount, 0);
    PressContacts(s, StationButton::Out);
    EXPECT_EQ(s.StuckPressCount, 1);
    PressContacts(s, StationButton::Stop);
    EXPECT_EQ(s.StuckPressCount, 1);
    s.LastMotion.clear();
    PressContacts(s, StationButton::In);
    PressContacts(s, StationButton::Out);
    EXPECT_EQ(s.StuckPressCount, 3);

    // The same Out press on a state without the fault leaves the count at 0.
    CircuitState free = WithFault("");
    PressContacts(free, StationButton::Out);
    EXPECT_EQ(free.StuckPressCount, 0);
}

}  // namespace
}  // namespace voltaris
