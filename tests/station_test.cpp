#include <gtest/gtest.h>

#include "core/fault_catalogue.h"
#include "panel/station.h"

namespace voltaris {
namespace {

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

TEST_P(RegionTest, PointFindsItsButton) {
    const RegionCase& c = GetParam();
    const ButtonRegion* r = RegionAt(c.x, c.y);
    EXPECT_EQ(r ? r->button : StationButton::None, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Station, RegionTest, ::testing::ValuesIn(kRegionCases),
                         [](const auto& row) { return std::string(row.param.name); });

CircuitState WithFault(const char* code) {
    CircuitState s;
    if (const FaultEntry* f = FindFault(std::string_view(code))) {
        s.FaultCode = code;
        s.*(f->field) = f->value;
    }
    return s;
}

TEST(StationContacts, PressClosesTheButtonUnlessAFaultHoldsIt) {
    CircuitState s = WithFault("");
    PressContacts(s, StationButton::In);
    EXPECT_TRUE(s.PB2Closed);
    EXPECT_TRUE(s.PB2Held);
    EXPECT_EQ(s.LastButton, "In");

    s = WithFault("PB2.PC");
    PressContacts(s, StationButton::In);
    EXPECT_FALSE(s.PB2Closed);
    EXPECT_EQ(s.LastButton, "In");

    s = WithFault("PB3.PC");
    PressContacts(s, StationButton::Out);
    EXPECT_FALSE(s.PB3Closed);
    EXPECT_TRUE(s.PB3Held);
    EXPECT_EQ(s.LastButton, "Out");

    s = WithFault("");
    PressContacts(s, StationButton::Stop);
    EXPECT_FALSE(s.PB1Closed);
    EXPECT_EQ(s.LastButton, "Stop");

    s = WithFault("PB1.WS");
    PressContacts(s, StationButton::Stop);
    EXPECT_TRUE(s.PB1Closed);
}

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
        s.PB1Closed = !c.pb1;
        s.PB2Closed = !c.pb2;
        s.PB3Closed = !c.pb3;
        ReleaseContacts(s);
        EXPECT_EQ(s.PB1Closed, c.pb1);
        EXPECT_EQ(s.PB2Closed, c.pb2);
        EXPECT_EQ(s.PB3Closed, c.pb3);
    }
}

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

    CircuitState free = WithFault("");
    PressContacts(free, StationButton::Out);
    EXPECT_EQ(free.StuckPressCount, 0);
}

}  // namespace
}  // namespace voltaris
