/*
 * Tests fault injection through the started program's menu items: every cripple command, clearing
 * faults, replaying a fault from rest, resetting the shifter, and the caption shown during a test.
 * Results are read from the program's labels and from the fields of program->cs, compared against
 * the FaultCatalogue entry for each code. MotionFailureTest swaps the program's circuit host for a
 * wrapper whose piece moves throw. This checks that a failed motion step shows "Time Error" and
 * ends the motion, whether it fails on a timer tick or on the first step taken during evaluation.
 */
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <stdexcept>

#include "app/frmMain.h"
#include "core/fault_catalogue.h"
#include "panel/frmHC.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

class FaultInjectionTest : public StartedProgramTest {
protected:
    // Text of the program window's label number i.
    QString Label(int i) const { return m->lbl(i)->text(); }
};

TEST_F(FaultInjectionTest, EveryCrippleCommandPutsItsFaultIn) {
    for (const FaultEntry& f : FaultCatalogue()) {
        SCOPED_TRACE(std::string(f.code));
        // Faults keep what earlier faults set, as a later test shows, so the circuit is reset
        // before each entry to test that fault alone.
        ResetCircuit(*program);
        Trigger(std::string(f.menuItem));
        EXPECT_EQ(program->cs.FaultCode, f.code);
        EXPECT_EQ(program->cs.FaultNumber, f.number);
        EXPECT_EQ(program->cs.FaultText, f.faultText);
        EXPECT_EQ(Label(2).toStdString(), f.faultText);
        EXPECT_EQ(Label(1), QStringLiteral("Random Fault Generated"));
        EXPECT_TRUE(m->txtLogic()->isHidden());
        // The field the fault holds, unless the ladder itself moved it since.
        if (f.field != &CircuitState::R11Closed && f.field != &CircuitState::R12Closed &&
            f.field != &CircuitState::R13Closed && f.field != &CircuitState::R21Closed &&
            f.field != &CircuitState::R22Closed && f.field != &CircuitState::R23Closed) {
            // Reads the catalogue entry's field through its pointer-to-member and compares it with
            // the value the fault sets.
            EXPECT_EQ(program->cs.*(f.field), f.value);
        }
    }
}

TEST_F(FaultInjectionTest, FuseOneBlownKillsEveryReadingBeyondWireTwo) {
    Trigger("mnuOptCripFU1");
    EXPECT_EQ(Label(2), QStringLiteral("Fault: Fuse 1 Blown"));
    EXPECT_TRUE(m->lbl(1)->isHidden());  // only a random fault shows it
    EXPECT_TRUE(m->txtLogic()->isHidden());
    for (const TestZone& z : TestZones()) {
        // ProbeX is zeroed and the zone set before each evaluation so the reading is taken at that
        // zone. Only zone 1 keeps 120 volts, and no zone carries current.
        program->inst.ProbeX = 0;
        program->cs.ProbeZone = z.zone;
        EvaluateCircuit(*program);
        EXPECT_EQ(program->cs.ZoneVolts[static_cast<std::size_t>(z.zone)], z.zone == 1 ? 120 : 0) << z.label;
        EXPECT_EQ(program->cs.ZoneMilliamps[static_cast<std::size_t>(z.zone)], 0) << z.label;
    }
}

TEST_F(FaultInjectionTest, ClearFaultsRestoresTheStatusBarAndCentresTheShifter) {
    Trigger("mnuOptCripR13WS");
    // Once the motion has run, piece 0 stands at 630. Clearing the faults must bring it back to
    // 1170 as well as reset the labels and the fault code.
    RunMotion();  // welded R1.3 feeds Sol A: the shifter runs in
    EXPECT_EQ(program->windows.hcIfOpen()->PieceLeft(0), 630);
    Trigger("mnuOptClearFaults");
    EXPECT_EQ(Label(0), QStringLiteral("Circuit Ready"));
    EXPECT_EQ(Label(1), QStringLiteral("No Fault Generated"));
    EXPECT_EQ(Label(2), QStringLiteral("All Devices Functioning Normally"));
    EXPECT_EQ(program->windows.hcIfOpen()->PieceLeft(0), 1170);
    EXPECT_EQ(program->cs.FaultCode, "");
    EXPECT_TRUE(m->txtLogic()->isHidden());  // until the description is read again
}

TEST_F(FaultInjectionTest, ReplayStartsTheSameFaultAgainFromRest) {
    Trigger("mnuOptCripR13WS");
    RunMotion();
    ASSERT_EQ(program->cs.ShifterLeft[0], 630);
    Trigger("mnuOptRepeatFault");
    EXPECT_EQ(program->cs.FaultCode, "R1.3.WS");
    // Back at the centre, and the first step of the new run already taken.
    EXPECT_EQ(program->cs.ShifterLeft[0], 1110);
    EXPECT_TRUE(program->cs.MovingIn);
    RunMotion();
    EXPECT_EQ(program->cs.ShifterLeft[0], 630);
}

TEST_F(FaultInjectionTest, ReplayWithNoFaultDoesNothing) {
    // With an empty fault code, replay leaves the pieces where they were set and the circuit
    // reported dormant.
    program->cs.ShifterLeft = {1050, 2370, 2595};
    Trigger("mnuOptRepeatFault");
    EXPECT_EQ(program->cs.ShifterLeft[0], 1050);
    EXPECT_EQ(Label(0), QStringLiteral("Circuit Dormant"));
}

TEST_F(FaultInjectionTest, ACrippleCommandKeepsWhatAnEarlierFaultSet) {
    Trigger("mnuOptCripFU2");
    Trigger("mnuOptCripR1Coil");
    // Fuse 2 stays blown after the second command, while the code and the number 22 belong to the
    // later fault.
    EXPECT_FALSE(program->cs.FU2Intact);
    EXPECT_FALSE(program->cs.R1CoilGood);
    EXPECT_EQ(program->cs.FaultCode, "R1.Coil");
    EXPECT_EQ(program->cs.FaultNumber, 22);
}

// The caption reads "given of total": GivenFaults holds 2 entries and ProblemCount is 10. While
// GivenFaults is empty, the caption is left as it was.
TEST_F(FaultInjectionTest, DuringATestTheCaptionCountsTheProblemsGiven) {
    program->test.TestRunning = true;
    program->test.ProblemCount = 10;
    m->SetCaption(1, QStringLiteral("before"));
    Trigger("mnuOptCripFU3");  // no problem given yet: caption kept
    EXPECT_EQ(Label(1), QStringLiteral("before"));
    program->scoring.GivenFaults = {7, 3};
    Trigger("mnuOptCripFU3");
    EXPECT_EQ(Label(1), QStringLiteral("Random Fault Generated: 2 of 10 Problems"));
}

TEST_F(FaultInjectionTest, AnEmptyCodeShowsTheLogicAgainAndAnUnknownOneSetsNothing) {
    Trigger("mnuOptCripFU3");
    program->cs.FaultCode.clear();
    ApplyFault(*program);
    EXPECT_EQ(program->cs.FaultText, "All Devices Functioning Normally");
    EXPECT_EQ(program->cs.FaultNumber, 0);
    EXPECT_FALSE(m->txtLogic()->isHidden());

    // A code not in the catalogue resets the fault text like an empty code does. Unlike an empty
    // code, it keeps the logic box hidden.
    program->cs.FaultCode = "R9.Coil";
    ApplyFault(*program);
    EXPECT_EQ(program->cs.FaultText, "All Devices Functioning Normally");
    EXPECT_EQ(Label(2), QStringLiteral("All Devices Functioning Normally"));
    EXPECT_TRUE(m->txtLogic()->isHidden());
}

TEST_F(FaultInjectionTest, ResetShifterMovesOnlyThePieces) {
    Trigger("mnuOptCripR13WS");
    // One tick moves the pieces off the centre. Resetting must put them back without clearing the
    // fault or the direction of motion, so the next tick again lands at 1110.
    program->MotionTimerTick();
    Trigger("mnuOptResetShifter");
    EXPECT_EQ(program->cs.ShifterLeft, kShifterCentre);
    EXPECT_EQ(program->cs.FaultCode, "R1.3.WS");
    EXPECT_TRUE(program->cs.MovingIn);
    program->MotionTimerTick();  // the motion goes on from the centre
    EXPECT_EQ(program->cs.ShifterLeft[0], 1110);
}


// The program's own windows behind the ladder, except that the shifter's
// pieces cannot be moved.
class StuckShifter final : public CircuitHost {
public:
    // Takes ownership of the program's own host and forwards every call to it except
    // MoveShifterPieces.
    explicit StuckShifter(std::unique_ptr<CircuitHost> real) : real_(std::move(real)) {}
    bool ESOpen() const override { return real_->ESOpen(); }
    bool HSOpen() const override { return real_->HSOpen(); }
    void RefreshTestReadings() override { real_->RefreshTestReadings(); }
    void LocateTransducerPort() override { real_->LocateTransducerPort(); }
    // Throws on every call, so any motion step that reaches the pieces fails.
    void MoveShifterPieces() override { throw std::runtime_error("lost the pieces"); }
    void StartMotionTimer() override { real_->StartMotionTimer(); }
    void StopMotionTimer() override { real_->StopMotionTimer(); }
    void MotionFailed() override { real_->MotionFailed(); }
    // Public so FreeShifter can move the real host back out of the wrapper.
    std::unique_ptr<CircuitHost> real_;
};

class MotionFailureTest : public ProgramTest {
protected:
    // SetCircuitWindows hands back the host it replaces. Passing nullptr takes out the real host,
    // the wrapper is built around it and installed, and stuck_ keeps a plain pointer while the
    // program owns the wrapper.
    void StickShifter() {
        auto stuck = std::make_unique<StuckShifter>(program->SetCircuitWindows(nullptr));
        stuck_ = stuck.get();
        program->SetCircuitWindows(std::move(stuck));
    }
    // The real windows back behind the ladder; the stuck host goes with the swap.
    void FreeShifter() { program->SetCircuitWindows(std::move(stuck_->real_)); }
    StuckShifter* stuck_ = nullptr;
};

// The step changes ShifterLeft before the piece move throws. The failure must still stop the timer
// and end the motion without undoing that change.
TEST_F(MotionFailureTest, AFailedStepShowsTimeErrorAndEndsTheMotion) {
    StartProgram();
    CrippleDevice(*program, "R1.3.WS");  // the shifter starts in at once
    ASSERT_TRUE(program->ladder.MotionInProgress());
    ASSERT_TRUE(program->MotionTimer()->isActive());
    const auto left = program->cs.ShifterLeft[0];
    StickShifter();
    prompter.Expect("Time Error");
    program->MotionTimerTick();
    EXPECT_FALSE(program->ladder.MotionInProgress());
    EXPECT_FALSE(program->MotionTimer()->isActive());
    // For example, a start at 1110 leaves 1050.
    EXPECT_EQ(program->cs.ShifterLeft[0], left - 60);  // what the step had set stays
    FreeShifter();
}

TEST_F(MotionFailureTest, OpeningTheTestMasterMenuStartsTheRandomPick) {
    StartProgram();
    ResetCircuit(*program);
    ASSERT_FALSE(program->mainWindow()->Timer1()->isActive());
    // Emitting aboutToShow directly acts as if the menu were opened, without showing it.
    emit program->mainWindow()->menu("mnuTM")->aboutToShow();
    EXPECT_TRUE(program->mainWindow()->Timer1()->isActive());
}


// The first step runs inside CrippleDevice, so "Time Error" is expected before that call.
// Evaluation still finishes, leaving Sol A energised and the motion direction set.
TEST_F(MotionFailureTest, AFailedFirstStepAlsoShowsTimeErrorAndTheEvaluationFinishes) {
    StartProgram();
    StickShifter();
    prompter.Expect("Time Error");
    CrippleDevice(*program, "R1.3.WS");  // evaluation starts the motion at once
    FreeShifter();
    EXPECT_FALSE(program->ladder.MotionInProgress());
    EXPECT_FALSE(program->MotionTimer()->isActive());
    EXPECT_TRUE(program->cs.SolAEnergised);
    EXPECT_TRUE(program->cs.MovingIn);
}

}  // namespace
}  // namespace voltaris::test_support
