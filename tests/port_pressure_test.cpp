/*
 * Checks the instrument port map. PortAt must name the port, A, B or P, whose hot spot holds a
 * point, counting the edges as inside. ComputePortPressure must give the pressure each port reads
 * from the circuit state and the previous reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "instruments/port_map.h"

namespace voltaris {
namespace {

// A point and the port expected there, empty where there is none.
struct PortCase {
    float x, y;
    const char* port;
};

// clang-format off
constexpr PortCase kPortCases[] = {
    {1192.5f,  690, "A"}, {1140,  615, "A"}, {1245,  765, "A"}, {1139,  690, ""}, {1246,  690, ""},
    {3292.5f,  690, "B"}, {3240,  615, "B"}, {3345,  765, "B"},
    {1515,    2287, "P"}, {1455, 2205, "P"}, {1575, 2370, "P"},
    // inside a port's X range, outside its Y range
    {1192.5f,  614, ""},  {1192.5f, 766, ""}, {3300, 2287, ""}, {1515, 690, ""},
    // the transducer parked at 4080, 2160
    {4320,    2160, ""},  {0, 0, ""}, {-5000, 690, ""},
};
// clang-format on

TEST(PortMap, HotSpotFindsThePortInclusively) {
    // The rows put A's edges at x 1140 and 1245 and y 615 and 765, with 1139 and 1246 just
    // outside.
    for (const PortCase& c : kPortCases) EXPECT_EQ(PortAt(c.x, c.y), c.port) << c.x << ", " << c.y;
}

enum Motion { Rest, In, Out };

struct PressureCase {
    const char* name;
    Motion motion;
    bool pb1, pb2, pb3;
    const char* fault;
    const char* lastMotion;
    std::int16_t previous;
    int a, b, p;  // pressure at each port
};

// clang-format off
const PressureCase kPressureCases[] = {
    {"AtRest",                    Rest, true,  false, false, "",            "",    0,   0,   0, 200},
    {"MovingIn",                  In,   true,  false, false, "",            "",    0,   0, 200, 200},
    {"MovingOut",                 Out,  true,  false, false, "",            "",    0, 200,   0, 200},
    {"InWithStopHeldKeepsLast",   In,   false, false, false, "",            "",  200,   0, 200, 200},
    {"InWithStopHeldKeepsZero",   In,   false, false, false, "",            "",    0,   0,   0,   0},
    {"InPoorSealInReleased",      In,   true,  false, false, "R1.1.PC",     "",    0,   0,   0, 200},
    {"InPoorSealInHeld",          In,   true,  true,  false, "R1.1.PC",     "",    0,   0, 200, 200},
    {"OutPoorSealInReleased",     Out,  true,  false, false, "R2.1.PC",     "",    0,   0,   0, 200},
    {"OutPoorSealInHeld",         Out,  true,  false, true,  "R2.1.PC",     "",    0, 200,   0, 200},
    {"OutOtherRelayFault",        Out,  true,  false, false, "R1.1.PC",     "",    0, 200,   0, 200},
    {"SpoolStuckOutAtRest",       Rest, true,  false, false, "Valve.Spool", "Out", 0, 200,   0, 200},
    {"SpoolStuckOutMovingIn",     In,   true,  false, false, "Valve.Spool", "Out", 0, 200,   0, 200},
    {"SpoolStuckInMovingOut",     Out,  true,  false, false, "Valve.Spool", "In",  0,   0, 200, 200},
    {"SpoolStuckNeverMoved",      Out,  true,  false, false, "Valve.Spool", "",    0, 200,   0, 200},
};
// clang-format on

class PortPressure : public ::testing::TestWithParam<PressureCase> {};

// Moving in puts 200 on B and moving out puts it on A, with P at 200. With pb1 open, B and P keep
// the previous reading. R1.1.PC while moving in drops B unless pb2 is held, and R2.1.PC while
// moving out drops A unless pb3 is held. A stuck spool pressurises the port of the last motion, or
// A if none is recorded.
TEST_P(PortPressure, AtEachPort) {
    const PressureCase& c = GetParam();
    CircuitState s;
    s.MovingIn = c.motion == In;
    s.MovingOut = c.motion == Out;
    s.PB1Closed = c.pb1;
    s.PB2Closed = c.pb2;
    s.PB3Closed = c.pb3;
    s.FaultCode = c.fault;
    s.LastMotion = c.lastMotion;
    EXPECT_EQ(ComputePortPressure(s, "A", c.previous), c.a);
    EXPECT_EQ(ComputePortPressure(s, "B", c.previous), c.b);
    EXPECT_EQ(ComputePortPressure(s, "P", c.previous), c.p);
    // Off every port the transducer reads nothing.
    EXPECT_EQ(ComputePortPressure(s, "", c.previous), 0);
}

INSTANTIATE_TEST_SUITE_P(Circuit, PortPressure, ::testing::ValuesIn(kPressureCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace voltaris
