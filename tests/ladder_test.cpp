// The ladder rules worked the way an operator works the machine: buttons
// pressed and released on the station, the probe on a wire, the motion
// timer ticking.

#include "core/ladder.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/circuit_state.h"
#include "core/fault_catalogue.h"
#include "panel/station.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

using test_support::RecordingHost;

// The circuit with its push-button station.
class Machine {
public:
    // Every Machine starts with a step of 60 per tick, so the rod positions in these tests (630,
    // 1950, 1110 and so on) assume that step unless a test sets ShifterStep itself. The fault goes
    // in before any evaluation, and the circuit is first worked by the first action passed to Do.
    explicit Machine(std::string_view fault = {}, int zone = 0, bool esOpen = true) {
        s.ShifterStep = 60;
        s.ProbeZone = static_cast<std::int16_t>(zone);
        host.esOpen = esOpen;
        if (!fault.empty()) Cripple(fault);
    }
    Machine(const Machine&) = delete;
    // Checked when each Machine is destroyed, so any scenario that starts a second motion fails,
    // even in a test that never looks at the host's counters.
    ~Machine() { EXPECT_EQ(host.secondStarts, 0) << "a second motion was started"; }

    // What putting a fault in sets; the circuit is evaluated by the next action.
    void Cripple(std::string_view code) {
        // ASSERT_EQ in a void member returns early and fails the test when PutFaultIn does not
        // report a fault for the code, so a code missing from the catalogue stops that test here.
        s.FaultCode = std::string(code);
        ASSERT_EQ(PutFaultIn(s), FaultPut::Fault) << code;
    }

    // The contacts change first and are then evaluated. Every button word costs exactly one
    // evaluation, which the solver-against-trace differences at the end of the file depend on.
    void Press(StationButton b) {
        PressContacts(s, b);
        ladder.EvaluateCircuit();
    }
    void PressIn() { Press(StationButton::In); }
    void PressStop() { Press(StationButton::Stop); }
    void PressOut() { Press(StationButton::Out); }
    // ReleaseStation is given the ladder and whether the schematic window is open, so a release
    // can end differently with the schematic closed; the R1.1.PC rows with kNoES show R1 staying
    // in.
    void Release() {
        ReleaseStation(s, ladder, host.esOpen);
        ladder.EvaluateCircuit();
    }
    // Timer ticks until the motion ends.
    void RunToRest() {
        // The 1000-tick bound turns a motion that never ends into a failed assertion instead of a
        // hung test; a stroke from the centre at 60 per tick takes at most 13 ticks.
        for (int i = 0; i < 1000 && ladder.MotionInProgress(); ++i) ladder.MotionTimerTick();
        ASSERT_FALSE(ladder.MotionInProgress()) << "the shifter never came to rest";
    }

    // Words: In, Stop, Out press a button; up releases it; probe evaluates
    // (a probe move, or putting the fault in); tick is one timer tick; run
    // ticks until the motion ends.
    void Do(std::string_view words) {
        // Words are split on whitespace and run in order. An unknown word adds a failure and the
        // rest still run, so "In up" presses In, evaluates, releases and evaluates again.
        std::istringstream in{std::string(words)};
        for (std::string w; in >> w;) {
            if (w == "In") PressIn();
            else if (w == "Stop") PressStop();
            else if (w == "Out") PressOut();
            else if (w == "up") Release();
            else if (w == "probe") ladder.EvaluateCircuit();
            else if (w == "tick") ladder.MotionTimerTick();
            else if (w == "run") RunToRest();
            else ADD_FAILURE() << "unknown action " << w;
        }
    }

    // Reads the arrays at the probe's own zone, which is where the solver leaves the meter
    // reading; Rod is the first shifter piece, the position every motion test measures.
    int Volts() const { return s.ZoneVolts[static_cast<std::size_t>(s.ProbeZone)]; }
    int Milliamps() const { return s.ZoneMilliamps[static_cast<std::size_t>(s.ProbeZone)]; }
    int Rod() const { return s.ShifterLeft[0]; }

    // s is declared before host and ladder, so it is built first, before they receive it in their
    // initialisers.
    CircuitState s;
    RecordingHost host{s};
    Ladder ladder{s, host};
};

// The defaulted equality compares volts and milliamps together, so one EXPECT_EQ checks a whole
// meter reading, and the printer below shows both values when it fails.
struct Reading {
    int volts, milliamps;
    bool operator==(const Reading&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Reading& r) {
    return os << r.volts << " V, " << r.milliamps << " mA";
}

// The meter reading with the probe on `zone` all along.
Reading ReadAt(int zone, std::string_view fault, std::string_view buttons, bool esOpen = true) {
    // A fresh machine per call keeps the probe on the zone through every evaluation of the
    // sequence. Each zone read therefore replays the whole button history from the start.
    Machine m(fault, zone, esOpen);
    m.Do(buttons);
    return {m.Volts(), m.Milliamps()};
}

// Every zone number the schematic has, and 0 for no wire.
std::vector<int> AllZones() {
    // Zone 0 comes first as the no-wire position, followed by each schematic test zone in
    // catalogue order.
    std::vector<int> zones{0};
    for (const TestZone& t : TestZones()) zones.push_back(t.zone);
    return zones;
}

enum class Motion { Still, In, Out };
// Exactly one direction flag gives that direction, and neither gives Still. Both flags together
// record a failure but still return Still, so the caller's own check goes on.
Motion Commanded(const CircuitState& s) {
    if (s.MovingIn && !s.MovingOut) return Motion::In;
    if (s.MovingOut && !s.MovingIn) return Motion::Out;
    EXPECT_FALSE(s.MovingIn && s.MovingOut) << "both directions commanded";
    return Motion::Still;
}
std::ostream& operator<<(std::ostream& os, Motion m) {
    return os << (m == Motion::In ? "In" : m == Motion::Out ? "Out" : "Still");
}

// ---------------------------------------------------------------------------
// Each fault shown by a button sequence and the readings that prove it.

struct ZoneReading {
    int zone, volts, milliamps;
};

// One row per scenario. The relay and solenoid columns are the expected states after the button
// words with the probe on no wire, and motion is the expected direction. Each reading is checked
// by a separate replay with the probe on that zone.
struct FaultCase {
    const char* name;
    std::string_view fault;
    bool esOpen;
    std::string_view buttons;
    bool r1, r2, solA, solB;
    Motion motion;
    std::vector<ZoneReading> readings;
};

// Short aliases keep the table columns aligned. The 0 and 1 relay columns convert to bool in the
// aggregate initialiser.
constexpr bool kES = true;      // electrical schematic open
constexpr bool kNoES = false;
constexpr Motion kStill = Motion::Still, kIn = Motion::In, kOut = Motion::Out;

// clang-format off
const FaultCase kFaultCases[] = {
//   name                         fault          ES     buttons                              R1 R2 SA SB  motion  {zone, V, mA}
    {"FU1_NothingPastWire2",      "FU1",         kES,   "In",                                0, 0, 0, 0,  kStill, {{1, 120, 0}, {2, 0, 0}, {3, 0, 0}, {25, 0, 0}}},
    {"FU2_Wire9Dead",             "FU2",         kES,   "In up",                             1, 0, 0, 0,  kStill, {{8, 120, 0}, {24, 0, 0}, {25, 0, 0}, {10, 120, 100}, {1, 120, 100}}},
    {"FU3_Wire11Dead",            "FU3",         kES,   "Out up",                            0, 1, 0, 0,  kStill, {{9, 120, 0}, {34, 0, 0}, {35, 0, 0}, {12, 120, 100}, {1, 120, 100}}},
    {"PB1WS_StopNeverOpens",      "PB1.WS",      kES,   "In up Stop",                        1, 0, 1, 0,  kIn,    {{3, 120, 300}, {25, 120, 200}}},
    {"PB1PC_NothingPastWire3",    "PB1.PC",      kES,   "In",                                0, 0, 0, 0,  kStill, {{2, 120, 0}, {3, 0, 0}, {11, 0, 0}}},
    {"PB2WS_RunsInUnasked",       "PB2.WS",      kES,   "probe",                             1, 0, 1, 0,  kIn,    {{11, 120, 50}, {21, 120, 50}, {10, 120, 50}, {25, 120, 200}}},
    {"PB2PC_InNeverMakes",        "PB2.PC",      kES,   "In",                                0, 0, 0, 0,  kStill, {{11, 120, 0}, {21, 0, 0}, {23, 0, 0}}},
    {"PB3WS_RunsOutUnasked",      "PB3.WS",      kES,   "probe",                             0, 1, 0, 1,  kOut,   {{13, 120, 50}, {31, 120, 50}, {12, 120, 50}, {35, 120, 200}}},
    {"PB3PC_OutNeverMakes",       "PB3.PC",      kES,   "Out",                               0, 0, 0, 0,  kStill, {{13, 120, 0}, {31, 0, 0}, {33, 0, 0}}},
    {"R11WS_PullsInUnasked",      "R1.1.WS",     kES,   "probe",                             1, 0, 1, 0,  kIn,    {{10, 120, 100}, {20, 120, 100}, {11, 120, 0}, {21, 120, 0}}},
    {"R11WS_PullsInAgainAfterStop","R1.1.WS",    kES,   "probe Stop up",                     1, 0, 1, 0,  kIn,    {{20, 120, 100}}},
    {"R11PC_MovesWhileHeld",      "R1.1.PC",     kES,   "In",                                1, 0, 1, 0,  kIn,    {{11, 120, 100}, {10, 120, 0}, {20, 120, 0}}},
    {"R11PC_ReleaseDropsR1",      "R1.1.PC",     kES,   "In up Out",                         0, 1, 0, 1,  kOut,   {{35, 120, 200}, {25, 0, 0}}},
    {"R11PC_R1HangsWithoutES",    "R1.1.PC",     kNoES, "In up Out",                         1, 0, 1, 0,  kStill, {{32, 120, 0}, {33, 0, 0}}},
    {"R11PC_StopFreesOutWithoutES","R1.1.PC",    kNoES, "In up Stop up Out",                 0, 1, 0, 1,  kOut,   {{33, 120, 100}}},
    {"R12WS_OutReversesAtOnce",   "R1.2.WS",     kES,   "In up Out",                         0, 1, 0, 1,  kOut,   {{33, 120, 100}, {35, 120, 200}, {25, 0, 0}}},
    {"R12WS_InStillNeedsStop",    "R1.2.WS",     kES,   "Out up In",                         0, 1, 0, 1,  kOut,   {{22, 120, 0}, {23, 0, 0}}},
    {"R12PC_OutNeverPullsIn",     "R1.2.PC",     kES,   "Out",                               0, 0, 0, 0,  kStill, {{32, 120, 0}, {33, 0, 0}}},
    {"R13WS_SolAFedUnasked",      "R1.3.WS",     kES,   "probe",                             0, 0, 1, 0,  kIn,    {{25, 120, 200}, {24, 120, 200}, {1, 120, 200}}},
    {"R13WS_OutFeedsBothSolenoids","R1.3.WS",    kES,   "probe Out",                         0, 1, 1, 1,  kIn,    {{1, 120, 500}, {5, 120, 500}, {7, 120, 400}, {44, 0, 400}, {25, 120, 200}, {35, 120, 200}}},
    {"R13PC_SolANeverFed",        "R1.3.PC",     kES,   "In up",                             1, 0, 0, 0,  kStill, {{24, 120, 0}, {25, 0, 0}, {1, 120, 100}}},
    {"R21WS_PullsInUnasked",      "R2.1.WS",     kES,   "probe",                             0, 1, 0, 1,  kOut,   {{12, 120, 100}, {30, 120, 100}, {13, 120, 0}}},
    {"R21PC_MovesWhileHeld",      "R2.1.PC",     kES,   "Out",                               0, 1, 0, 1,  kOut,   {{13, 120, 100}, {12, 120, 0}}},
    {"R21PC_ReleaseDropsR2",      "R2.1.PC",     kES,   "Out up In",                         1, 0, 1, 0,  kIn,    {{25, 120, 200}, {35, 0, 0}}},
    {"R22WS_InReversesAtOnce",    "R2.2.WS",     kES,   "Out up In",                         1, 0, 1, 0,  kIn,    {{23, 120, 100}, {25, 120, 200}, {35, 0, 0}}},
    {"R22WS_OutStillNeedsStop",   "R2.2.WS",     kES,   "In up Out",                         1, 0, 1, 0,  kIn,    {{32, 120, 0}, {33, 0, 0}}},
    {"R22PC_InNeverPullsIn",      "R2.2.PC",     kES,   "In",                                0, 0, 0, 0,  kStill, {{22, 120, 0}, {23, 0, 0}}},
    {"R23WS_SolBFedUnasked",      "R2.3.WS",     kES,   "probe",                             0, 0, 0, 1,  kOut,   {{35, 120, 200}, {34, 120, 200}, {1, 120, 200}}},
    {"R23WS_InFeedsBothSolenoids","R2.3.WS",     kES,   "probe In",                          1, 0, 1, 1,  kOut,   {{1, 120, 500}, {5, 120, 400}, {7, 120, 400}, {42, 0, 400}, {25, 120, 200}, {35, 120, 200}}},
    {"R23PC_SolBNeverFed",        "R2.3.PC",     kES,   "Out up",                            0, 1, 0, 0,  kStill, {{34, 120, 0}, {35, 0, 0}, {1, 120, 100}}},
    {"R1Coil_LiveUpToTheCoil",    "R1.Coil",     kES,   "In",                                0, 0, 0, 0,  kStill, {{22, 120, 0}, {23, 120, 0}, {41, 0, 0}, {1, 120, 0}}},
    {"R2Coil_LiveUpToTheCoil",    "R2.Coil",     kES,   "Out",                               0, 0, 0, 0,  kStill, {{32, 120, 0}, {33, 120, 0}, {43, 0, 0}}},
    {"SolACoil_LiveButDead",      "SolA.Coil",   kES,   "In up",                             1, 0, 0, 0,  kStill, {{25, 120, 0}, {45, 0, 0}, {1, 120, 100}}},
    {"SolBCoil_LiveButDead",      "SolB.Coil",   kES,   "Out up",                            0, 1, 0, 0,  kStill, {{35, 120, 0}, {46, 0, 0}, {1, 120, 100}}},
    {"Spool_RunsOnPastStop",      "Valve.Spool", kES,   "In up tick Stop up Out up tick Stop", 0, 0, 0, 0, kOut,  {{2, 120, 0}, {3, 0, 0}}},
};
// clang-format on

class FaultEffect : public testing::TestWithParam<FaultCase> {};

// States are checked on one machine with the probe off the circuit, and each reading on its own
// replay. For example, in FU2_Wire9Dead "In up" leaves R1 sealed in, but with FU2 blown zone 24
// reads 0 V and Sol A stays out, so there is no motion.
TEST_P(FaultEffect, RelaysSolenoidsDirectionAndMeterReadings) {
    const FaultCase& c = GetParam();
    Machine m(c.fault, 0, c.esOpen);
    m.Do(c.buttons);
    EXPECT_EQ(m.s.R1Energised, c.r1);
    EXPECT_EQ(m.s.R2Energised, c.r2);
    EXPECT_EQ(m.s.SolAEnergised, c.solA);
    EXPECT_EQ(m.s.SolBEnergised, c.solB);
    EXPECT_EQ(Commanded(m.s), c.motion);
    for (const ZoneReading& r : c.readings) {
        EXPECT_EQ(ReadAt(r.zone, c.fault, c.buttons, c.esOpen), (Reading{r.volts, r.milliamps}))
            << "zone " << r.zone;
    }
}

// The row name becomes the test name. GoogleTest requires these names to be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryFault, FaultEffect, testing::ValuesIn(kFaultCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Rows may share a fault code, as R1.1.WS does. This only requires every catalogue code to appear
// in at least one row.
TEST(FaultEffect, EveryCatalogueFaultHasARow) {
    std::set<std::string_view> shown;
    for (const FaultCase& c : kFaultCases) shown.insert(c.fault);
    for (const FaultEntry& f : FaultCatalogue()) EXPECT_TRUE(shown.count(f.code)) << f.code;
}

// ---------------------------------------------------------------------------
// Fault-free circuit.

TEST(SealIn, FeedCurrentMovesFromTheButtonToTheSealInOnRelease) {
    // heldMa is the current with In held and releasedMa after release; the rows trace where the
    // rung's feed goes when the button lets go.
    struct Row { int zone; int heldMa, releasedMa; };
    // clang-format off
    const Row rows[] = {
        {11,  50,   0},   // 4A1, through PB2
        {10,  50, 100},   // 4A2, through R1.1
        { 1, 300, 300},   // wire 2: R1 and Sol A
    };
    // clang-format on
    for (const Row& r : rows) {
        Machine m("", r.zone);
        m.Do("In");
        EXPECT_EQ(m.Milliamps(), r.heldMa) << "zone " << r.zone << " with In held";
        m.Do("up");
        EXPECT_EQ(m.Milliamps(), r.releasedMa) << "zone " << r.zone << " after release";
        // Two timer ticks and a fresh evaluation show that the motion itself does not change the
        // current on the rung.
        m.Do("tick tick probe");
        EXPECT_EQ(m.Milliamps(), r.releasedMa) << "zone " << r.zone << " while moving";
    }
}

// Held In closes R1.1 and R1.3 and opens R1.2, the contact that the Out rung passes through (zone
// 33 needs R12Closed in the trace below). From the 1170 centre, 60 per step: 690 is still past the
// 650 limit and steps to 630, where the motion stops.
TEST(SealIn, HoldsR1AndTheShifterRunsInToItsLimit) {
    Machine m;
    m.Do("In");
    EXPECT_TRUE(m.s.R1Energised && m.s.R11Closed && m.s.R13Closed && m.s.SolAEnergised);
    EXPECT_FALSE(m.s.R12Closed);
    m.Do("up");
    EXPECT_TRUE(m.s.R1Energised && m.s.R11Closed);
    EXPECT_EQ(Commanded(m.s), Motion::In);
    m.Do("run");
    EXPECT_EQ(m.Rod(), 630);
    EXPECT_TRUE(m.s.R1Energised) << "R1 stays in at the end of the stroke";
}

// The press comes after two ticks, so the shifter is mid-stroke. Every relay drops and the
// normally closed R1.2 and R2.2 close again. The next tick must leave the rod where the Stop left
// it, and the timer must be off.
TEST(Stop, DuringAMotionDropsEveryRelayAndHaltsAtTheNextStep) {
    Machine m;
    m.Do("In up tick tick Stop");
    EXPECT_FALSE(m.s.R1Energised || m.s.R2Energised || m.s.SolAEnergised || m.s.SolBEnergised);
    EXPECT_FALSE(m.s.R11Closed || m.s.R13Closed || m.s.R21Closed || m.s.R23Closed);
    EXPECT_TRUE(m.s.R12Closed && m.s.R22Closed);
    EXPECT_TRUE(m.s.ActivityStopped);
    EXPECT_FALSE(m.s.ActivityIn || m.s.ActivityOut);

    const int rod = m.Rod();
    m.Do("tick");
    EXPECT_EQ(m.Rod(), rod);
    EXPECT_FALSE(m.ladder.MotionInProgress());
    EXPECT_FALSE(m.host.timerRunning);
    m.Do("up");
    EXPECT_TRUE(m.s.ActivityStopped) << "kept until a relay rung is fed again";
    EXPECT_FALSE(m.ladder.MotionInProgress());
    m.Do("In");
    EXPECT_FALSE(m.s.ActivityStopped);
    EXPECT_TRUE(m.s.ActivityIn);
}

// Zone 1 is always live and zone 2 follows FU1; every other zone passes through the Stop button's
// contact, which is open while Stop is held. Nothing is energised, so every current is 0.
TEST(Stop, LeavesOnlyWires2And3Live) {
    for (int zone : AllZones()) {
        const int live = zone == 1 || zone == 2 ? 120 : 0;
        EXPECT_EQ(ReadAt(zone, "", "In up tick Stop"), (Reading{live, 0})) << "zone " << zone;
        EXPECT_EQ(ReadAt(zone, "", "Out up tick Stop"), (Reading{live, 0})) << "zone " << zone;
    }
}

// With R2 in, R2.2 is open and the In rung cannot reach zone 23. The snapshot of 14 flags must
// survive both the In press and its release. Out's press steps to 1230, and the ticks that follow
// take the rod beyond it.
TEST(Interlock, WithR2InPressingInChangesNothing) {
    Machine m;
    m.Do("Out up tick");
    ASSERT_TRUE(m.s.R2Energised);
    ASSERT_FALSE(m.s.R22Closed);
    auto devices = [](const CircuitState& s) {
        return std::array{s.R1Energised, s.R11Closed, s.R12Closed, s.R13Closed, s.R2Energised,
                          s.R21Closed,   s.R22Closed, s.R23Closed, s.SolAEnergised,
                          s.SolBEnergised, s.MovingIn, s.MovingOut, s.ActivityIn, s.ActivityOut};
    };
    const auto before = devices(m.s);
    m.Do("In");
    EXPECT_EQ(devices(m.s), before);
    m.Do("up tick");
    EXPECT_EQ(devices(m.s), before);
    EXPECT_GT(m.Rod(), 1170 + 60) << "still moving out";
}

// Out only pulls R2 in once Stop has dropped R1 and reclosed R1.2; compare the R1.1.PC rows, where
// R1 hangs and Out cannot take over.
TEST(MotorStarter, ReversingNeedsStopBetween) {
    Machine m;
    m.Do("In up tick Stop up Out up");
    EXPECT_EQ(Commanded(m.s), Motion::Out);
    EXPECT_TRUE(m.s.R2Energised);
    EXPECT_FALSE(m.s.R1Energised);
}

// ---------------------------------------------------------------------------
// Welded solenoid contacts, blown main fuse.

TEST(WeldedR13, FeedsSolAWithoutAButtonAndRunsIn) {
    // The welded R1.3 feeds zone 25 with no relay in and no button pressed. That alone is enough
    // to drive the shifter to the inward rest at 630.
    Machine m("R1.3.WS", 25);
    m.Do("probe");
    EXPECT_EQ(m.Volts(), 120);
    EXPECT_TRUE(m.s.SolAEnergised);
    EXPECT_FALSE(m.s.R1Energised);
    m.Do("run");
    EXPECT_EQ(m.Rod(), 630);
}

// Sol B is already fed by the weld when In adds R1 and Sol A. Wire 2 then carries 100 + 200 + 200
// = 500 mA, going by the table's coil currents. Direction stays Out, each tick adds 60, and the
// stroke ends at 1950.
TEST(WeldedR23, InAddsR1AndSolAButTheShifterKeepsGoingOut) {
    Machine m("R2.3.WS", 1);
    m.Do("probe tick");
    EXPECT_EQ(Commanded(m.s), Motion::Out);
    m.Do("In");
    EXPECT_EQ(m.Milliamps(), 500);
    EXPECT_EQ(Commanded(m.s), Motion::Out);
    const int rod = m.Rod();
    m.Do("up tick");
    EXPECT_EQ(m.Rod(), rod + 60);
    m.Do("run");
    EXPECT_EQ(m.Rod(), 1950);
}

TEST(BlownFU1, EveryZoneButWire2IsDeadWhateverTheButtonsDo) {
    // Seven sequences times every zone: with FU1 blown only zone 1 reads 120 V, and no zone
    // carries any current.
    for (std::string_view buttons : {"probe", "In", "In up", "Stop", "Stop up", "Out", "Out up"}) {
        for (int zone : AllZones()) {
            EXPECT_EQ(ReadAt(zone, "FU1", buttons), (Reading{zone == 1 ? 120 : 0, 0}))
                << buttons << ", zone " << zone;
        }
        // The hydraulic window is opened only here, so the zero transducer lookups show the
        // evaluation never reached the shifter; the refresh count shows the display was still
        // updated.
        Machine m("FU1");
        m.host.hsOpen = true;
        m.Do(buttons);
        EXPECT_FALSE(m.s.R1Energised || m.s.R2Energised || m.s.SolAEnergised || m.s.SolBEnergised);
        EXPECT_TRUE(m.host.rodMoves.empty());
        EXPECT_EQ(m.host.transducerLookups, 0) << "the evaluation stops at the blown fuse";
        EXPECT_GT(m.host.refreshes, 0);
    }
}

// ---------------------------------------------------------------------------
// Stuck valve spool.

TEST(StuckSpool, RunsOnInwardWhenInWasTheLastMotion) {
    // Two motions each ended by Stop arm the run-on. The direction comes from LastMotion, the last
    // one, In. After the run-on the rod stays at 630 even when Out is pressed.
    Machine m("Valve.Spool");
    m.Do("Out up tick Stop up In up tick Stop");
    EXPECT_TRUE(m.s.SpoolRunOn);
    EXPECT_EQ(Commanded(m.s), Motion::In);
    m.Do("run up Out up tick");
    EXPECT_EQ(m.Rod(), 630);
}

// Counts traced: the In motion makes 1 and the Out motion makes 2, so the second Stop starts the
// run-on with R2 and Sol B already out. Once it has run, a later sequence holding two In presses
// and one Out brings 2 up to 4 with no move and no timer start.
TEST(StuckSpool, SecondStopLetsTheShifterRunOnThenItNeverMovesAgain) {
    Machine m("Valve.Spool");
    m.Do("In up tick tick");
    EXPECT_EQ(m.s.StuckPressCount, 1);
    EXPECT_EQ(m.s.LastMotion, "In");
    m.Do("Stop tick up");
    EXPECT_FALSE(m.ladder.MotionInProgress()) << "first Stop halts";
    EXPECT_FALSE(m.s.SpoolRunOn);

    m.Do("Out up tick tick");
    EXPECT_EQ(m.s.StuckPressCount, 2);
    EXPECT_EQ(m.s.LastMotion, "Out");
    m.Do("Stop");
    EXPECT_TRUE(m.s.SpoolRunOn);
    EXPECT_FALSE(m.s.MotionHalted);
    EXPECT_FALSE(m.s.R2Energised || m.s.SolBEnergised);
    m.Do("run");
    EXPECT_EQ(m.Rod(), 1950) << "runs on to the end of the stroke with Stop held";
    EXPECT_TRUE(m.s.RunOnStarted);

    m.Do("up");
    const std::size_t moves = m.host.rodMoves.size();
    const int starts = m.host.timerStarts;
    m.Do("In up tick Stop up Out up tick Stop up In up");
    EXPECT_EQ(m.host.rodMoves.size(), moves);
    EXPECT_EQ(m.host.timerStarts, starts);
    EXPECT_EQ(m.Rod(), 1950);
    EXPECT_EQ(m.s.StuckPressCount, 4) << "In counts against Out and Out does not";
}

// Only one stuck press has been counted, so Stop halts as it would without the fault, and a
// further tick leaves the rod where it was.
TEST(StuckSpool, OneReversalIsNotEnoughToRunOn) {
    Machine m("Valve.Spool");
    m.Do("In up tick Stop");
    EXPECT_FALSE(m.s.SpoolRunOn);
    EXPECT_TRUE(m.s.MotionHalted);
    const int rod = m.Rod();
    m.Do("tick");
    EXPECT_EQ(m.Rod(), rod);
}

// Every stuck-spool field is reset by hand, then the defaults are restored and the shifter is
// recentred. After that a normal In stroke reaches 630, and LastMotion stays empty because no
// fault is in.
TEST(StuckSpool, ClearingTheFaultLetsTheShifterMoveAgain) {
    Machine m("Valve.Spool");
    m.Do("In up tick Stop up Out up tick Stop run up");
    ASSERT_TRUE(m.s.RunOnStarted);
    // What clearing the faults does to the record.
    m.s.LastMotion.clear();
    m.s.StuckPressCount = 0;
    m.s.SpoolRunOn = m.s.RunOnStarted = false;
    m.s.FaultCode.clear();
    SetCircuitDefaults(m.s);
    m.s.ShifterLeft = kShifterCentre;
    m.Do("In up run");
    EXPECT_EQ(m.Rod(), 630);
    EXPECT_TRUE(m.s.LastMotion.empty());
}

// Without the fault a full In and Out history leaves LastMotion empty. With the spool stuck it is
// set as soon as In starts a motion. A later evaluation at the limit, where nothing moves, leaves
// it unchanged.
TEST(StuckSpool, LastMotionIsRecordedOnlyWhileTheSpoolIsStuck) {
    Machine unstuck;
    unstuck.Do("In up tick Stop up Out up tick");
    EXPECT_TRUE(unstuck.s.LastMotion.empty());

    Machine stuck("Valve.Spool");
    stuck.Do("In");
    EXPECT_EQ(stuck.s.LastMotion, "In");
    stuck.Do("up run Stop up");
    EXPECT_EQ(stuck.s.LastMotion, "In") << "a step that does not move records nothing";
}

// ---------------------------------------------------------------------------
// Motion.

TEST(Motion, StrokeFromTheCentreEndsOneStepPastTheLimit) {
    // Worked values from the 1170 centre: In at 60 takes 9 steps to 630 and Out takes 13 to 1950,
    // each one step past the 650 and 1920 limits. At 15, Out lands exactly on 1920 after 50 steps
    // and stops there.
    struct Row { int step; std::string_view button; int steps; int rest; };
    // clang-format off
    const Row rows[] = {
        {60, "In",  9,  630},
        {60, "Out", 13, 1950},
        {15, "In",  35, 645},
        {15, "Out", 50, 1920},
    };
    // clang-format on
    for (const Row& r : rows) {
        Machine m;
        m.s.ShifterStep = static_cast<std::int16_t>(r.step);
        m.Do(std::string(r.button) + " up run");
        EXPECT_EQ(m.host.rodMoves.size(), static_cast<std::size_t>(r.steps)) << r.button << " at " << r.step;
        EXPECT_EQ(m.Rod(), r.rest) << r.button << " at " << r.step;
        // The other two shifter pieces must shift by the rod's travel, so all three keep their
        // spacing.
        const int travel = r.rest - kShifterCentre[0];
        EXPECT_EQ(m.s.ShifterLeft[1], kShifterCentre[1] + travel);
        EXPECT_EQ(m.s.ShifterLeft[2], kShifterCentre[2] + travel);
        EXPECT_EQ(m.host.timerStarts, 1);
        EXPECT_EQ(m.host.timerStops, 1);
        EXPECT_FALSE(m.host.timerRunning);
    }
}

// The limit is compared before stepping: 651 is still above 650, so In steps to 591, while 650
// does not move. Likewise 1919 steps Out to 1979 and 1920 stays. A motion is left running only
// when a step was taken.
TEST(Motion, LimitsAreTestedBeforeTheStep) {
    struct Row { int rod; std::string_view button; int after; };
    // clang-format off
    const Row rows[] = {
        { 651, "In",   591},
        { 650, "In",   650},
        {1919, "Out", 1979},
        {1920, "Out", 1920},
    };
    // clang-format on
    for (const Row& r : rows) {
        Machine m;
        // Offsets of 1320 and 1545 match the spacing between the pieces that the stroke test
        // keeps.
        m.s.ShifterLeft = {r.rod, r.rod + 1320, r.rod + 1545};
        m.Do(r.button);
        EXPECT_EQ(m.Rod(), r.after) << r.button << " from " << r.rod;
        EXPECT_EQ(m.s.ShifterLeft[2] - m.s.ShifterLeft[0], 1545) << "the pieces move together";
        EXPECT_EQ(m.ladder.MotionInProgress(), r.after != r.rod);
    }
}

// The press steps once at once, 1170 to 1110, and starts the timer. Later evaluations and a second
// In press neither step nor restart the timer, and each tick then takes 60 more.
TEST(Motion, StartingStepsOnceAtOnceAndNeverStartsASecondMotion) {
    Machine m;
    m.Do("In");
    EXPECT_EQ(m.host.rodMoves, std::vector<std::int32_t>{1110});
    EXPECT_TRUE(m.host.timerRunning);
    m.Do("probe probe up probe In up probe");
    EXPECT_EQ(m.host.rodMoves.size(), 1u) << "evaluations during a motion do not step";
    EXPECT_EQ(m.host.timerStarts, 1);
    m.Do("tick tick");
    EXPECT_EQ(m.host.rodMoves, (std::vector<std::int32_t>{1110, 1050, 990}));
}

// Stopped at the limit, each evaluation attempts a start that takes no step, and every timer start
// is matched by a stop.
TEST(Motion, AtTheLimitAnEvaluationTriesOneStepAndLeavesNoTimerRunning) {
    Machine m;
    m.Do("In up run");
    const std::size_t moves = m.host.rodMoves.size();
    m.Do("probe probe");
    EXPECT_EQ(m.host.rodMoves.size(), moves);
    EXPECT_FALSE(m.ladder.MotionInProgress());
    EXPECT_FALSE(m.host.timerRunning);
    EXPECT_EQ(m.host.timerStarts, m.host.timerStops);
}

// Every combination of the two windows: a tick refreshes only when the schematic is open and looks
// up the transducer only when the hydraulic window is open.
TEST(Motion, EachStepRefreshesTheOpenWindowsOnly) {
    struct Row { bool es, hs; int refreshes, lookups; };
    const Row rows[] = {{true, true, 1, 1}, {true, false, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
    for (const Row& r : rows) {
        Machine m;
        m.Do("In up");
        m.host.esOpen = r.es;
        m.host.hsOpen = r.hs;
        m.host.refreshes = m.host.transducerLookups = 0;
        m.Do("tick");
        EXPECT_EQ(m.host.refreshes, r.refreshes);
        EXPECT_EQ(m.host.transducerLookups, r.lookups);
    }
}

// The schematic is closed, yet the evaluation still refreshes once. The hydraulic window is open,
// so both the attempted step and the evaluation's own end look up the transducer.
TEST(Motion, EvaluationEndsWithTheTransducerAndOneRefresh) {
    Machine m;
    m.host.hsOpen = true;
    m.Do("In up run");  // no step is taken by the next evaluation's motion start
    m.host.esOpen = false;
    m.host.refreshes = m.host.transducerLookups = 0;
    m.Do("probe");
    EXPECT_EQ(m.host.refreshes, 1);
    EXPECT_EQ(m.host.transducerLookups, 2) << "one by the attempted step, one by the evaluation";
}

// The step size is read at each tick, so after 1110 and 1050 the next step is 15, giving 1035.
TEST(Motion, ANewSpeedTakesEffectAtTheNextStep) {
    Machine m;
    m.Do("In up tick");
    m.s.ShifterStep = 15;
    m.Do("tick");
    EXPECT_EQ(m.host.rodMoves, (std::vector<std::int32_t>{1110, 1050, 1035}));
}

// With the shifter window closed, the tick leaves the rod at the 1170 centre. The following tick
// moves 60 even though ShifterStep was set to 15.
TEST(Motion, AReopenedShifterWindowGoesOnFromTheCentre) {
    Machine m;
    m.Do("In up tick tick");
    m.s.ShifterStep = 15;
    m.host.shifterClosed = true;
    m.Do("tick");
    EXPECT_EQ(m.Rod(), 1170) << "the window opened at the centre during this step";
    m.Do("tick");
    EXPECT_EQ(m.Rod(), 1110) << "and the next step starts from there at normal speed";
}

// A zero step would never reach a limit, so the motion ends at the start: no timer is left running
// and the rod stays at the 1170 centre.
TEST(Motion, AStepOfNoLengthEndsTheMotion) {
    Machine m;
    m.s.ShifterStep = 0;
    m.Do("In up");
    EXPECT_FALSE(m.ladder.MotionInProgress());
    EXPECT_FALSE(m.host.timerRunning);
    EXPECT_EQ(m.Rod(), 1170);
}

// Clearing MovingIn directly, without any evaluation, is enough for the next tick to end the
// motion and stop the timer once.
TEST(Motion, LosingBothDirectionsEndsTheMotion) {
    Machine m;
    m.Do("In up tick");
    m.s.MovingIn = false;
    m.ladder.MotionTimerTick();
    EXPECT_FALSE(m.ladder.MotionInProgress());
    EXPECT_EQ(m.host.timerStops, 1);
    const std::size_t moves = m.host.rodMoves.size();
    m.ladder.MotionTimerTick();
    EXPECT_EQ(m.host.rodMoves.size(), moves) << "a tick after the end does nothing";
}

// ---------------------------------------------------------------------------
// The probed zone.

TEST(Probe, ReadingDependsOnlyOnTheCircuitNotOnEarlierReadings) {
    // Every stored reading is overwritten with 77 first. Each zone must then still match a fresh
    // replay, so the reading comes from the circuit alone.
    Machine m;
    m.Do("In up tick");
    for (std::size_t i = 0; i < m.s.ZoneVolts.size(); ++i) {
        m.s.ZoneVolts[i] = 77;
        m.s.ZoneMilliamps[i] = 77;
    }
    for (int zone : AllZones()) {
        m.s.ProbeZone = static_cast<std::int16_t>(zone);
        m.Do("probe");
        EXPECT_EQ((Reading{m.Volts(), m.Milliamps()}), ReadAt(zone, "", "In up tick")) << "zone " << zone;
    }
}

// Out-of-range probe positions write their reading into index 0, and 0 V and 0 mA there replace
// the 77 left by the test. The relays still work normally.
TEST(Probe, AZoneNumberOffTheArraysReadsAsNoWire) {
    for (int zone : {-1, 47, 300}) {
        Machine m;
        m.s.ProbeZone = static_cast<std::int16_t>(zone);
        m.s.ZoneVolts[0] = m.s.ZoneMilliamps[0] = 77;
        m.Do("In up");
        EXPECT_EQ(m.s.ZoneVolts[0], 0);
        EXPECT_EQ(m.s.ZoneMilliamps[0], 0);
        EXPECT_TRUE(m.s.R1Energised);
    }
}

// ---------------------------------------------------------------------------
// An independent check of the volts: a plain continuity trace of the ladder
// from wire 2, on the contacts as the solver left them.

std::array<bool, kZoneCount> TraceLive(const CircuitState& s) {
    // Continuity only: a zone is live when a closed path reaches it from wire 2 (zone 1). Zones
    // never set, the common rail and the coil returns, stay false.
    std::array<bool, kZoneCount> live{};
    auto set = [&](std::initializer_list<int> zones, bool on) {
        for (int z : zones) live[static_cast<std::size_t>(z)] = on;
    };
    // Zone 2 needs FU1; everything past it needs the Stop button's contact, PB1.
    const bool w3 = s.FU1Intact;
    const bool w4 = w3 && s.PB1Closed;
    // The In rung is fed by the button or its seal-in in parallel, and the Out rung likewise.
    // Zones 23 and 33 also need the other relay's interlock contact.
    const bool w5 = w4 && (s.PB2Closed || s.R11Closed);
    const bool w7 = w4 && (s.PB3Closed || s.R21Closed);
    set({1}, true);
    set({2}, w3);
    set({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, w4);
    set({20, 21, 22}, w5);
    set({23}, w5 && s.R22Closed);
    set({30, 31, 32}, w7);
    set({33}, w7 && s.R12Closed);
    set({24}, w4 && s.FU2Intact);
    set({25}, w4 && s.FU2Intact && s.R13Closed);
    set({34}, w4 && s.FU3Intact);
    set({35}, w4 && s.FU3Intact && s.R23Closed);
    return live;  // the common rail and the coil returns stay at 0 V
}

TEST(ContinuityTrace, SolverVoltsAgreeWithATraceFromWire2) {
    // The empty code runs the fault-free circuit alongside every catalogue fault.
    std::vector<std::string_view> faults{""};
    for (const FaultEntry& f : FaultCatalogue()) faults.push_back(f.code);
    const std::string_view sequences[] = {
        "probe", "In", "In up", "Stop", "In up Stop", "Stop up", "Out", "Out up",
        "In up Out", "Out up In", "In up Out up", "Out up In up", "In up Stop up Out up",
    };
    // Each mismatch is kept as text rather than failing at once, so the whole set can be compared
    // with the known list in one go.
    std::vector<std::string> disagreements;
    for (std::string_view fault : faults) {
        for (bool es : {true, false}) {
            for (std::string_view buttons : sequences) {
                Machine m(fault, 0, es);
                m.Do(buttons);
                const auto live = TraceLive(m.s);
                for (int zone : AllZones()) {
                    const int traced = live[static_cast<std::size_t>(zone)] ? 120 : 0;
                    // The trace uses the contacts of a machine with the probe off the circuit,
                    // while the solver's volts come from a replay with the probe on the zone.
                    const int solved = ReadAt(zone, fault, buttons, es).volts;
                    if (solved != traced) {
                        std::ostringstream os;
                        os << (fault.empty() ? "no fault" : fault) << (es ? "" : " (schematic closed)") << ", "
                           << buttons << ": zone " << zone << " solver " << solved << " V, trace " << traced << " V";
                        disagreements.push_back(os.str());
                    }
                }
            }
        }
    }
    const std::vector<std::string> expected{
        // A welded In button or R1.1 pulls R1 in during the evaluation that
        // Out starts; wire 8 is fed through R1.2 before R1 opens it, and reads
        // 120 V until the next evaluation. Likewise a welded Out button or
        // R2.1 loses to In, whose rung is worked first.
        "PB2.WS, Out: zone 33 solver 120 V, trace 0 V",
        "PB2.WS (schematic closed), Out: zone 33 solver 120 V, trace 0 V",
        "PB3.WS, In: zone 33 solver 120 V, trace 0 V",
        "PB3.WS (schematic closed), In: zone 33 solver 120 V, trace 0 V",
        "R1.1.WS, Out: zone 33 solver 120 V, trace 0 V",
        "R1.1.WS (schematic closed), Out: zone 33 solver 120 V, trace 0 V",
        // Without its seal-in and with the schematic closed, the relay stays in
        // after the button is released; its solenoid contact is closed, but the
        // solenoid wire is written only while that rung is worked.
        "R1.1.PC (schematic closed), In up: zone 25 solver 0 V, trace 120 V",
        "R1.1.PC (schematic closed), In up Out: zone 25 solver 0 V, trace 120 V",
        "R1.1.PC (schematic closed), In up Out up: zone 25 solver 0 V, trace 120 V",
        "R2.1.WS, In: zone 33 solver 120 V, trace 0 V",
        "R2.1.WS (schematic closed), In: zone 33 solver 120 V, trace 0 V",
        "R2.1.PC (schematic closed), Out up: zone 35 solver 0 V, trace 120 V",
        "R2.1.PC (schematic closed), Out up In: zone 35 solver 0 V, trace 120 V",
        "R2.1.PC (schematic closed), Out up In up: zone 35 solver 0 V, trace 120 V",
        "R2.1.PC (schematic closed), In up Stop up Out up: zone 35 solver 0 V, trace 120 V",
    };
    // Vector equality compares order as well. The list must follow the loop order: catalogue
    // fault, schematic open before closed, sequence, then zone. Any disagreement added to or gone
    // from the list fails this test.
    EXPECT_EQ(disagreements, expected);
}

}  // namespace
}  // namespace voltaris
