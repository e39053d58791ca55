// The program from the keyboard: the station's keys against the mouse.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <sstream>
#include <vector>

#include "app/frmMain.h"
#include "app/picture_box.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "panel/frmPB.h"
#include "panel/station.h"
#include "panel/station_keys.h"
#include "tests/test_support.h"

namespace voltaris::testing {
namespace {

Qt::Key KeyOf(StationButton b) {
    for (const StationKey& k : StationKeys())
        if (k.button == b) return static_cast<Qt::Key>(k.key);
    ADD_FAILURE() << "no key for the button";
    return Qt::Key_unknown;
}

// A key event as the windowing system sends it while a key is held down.
void SendRepeat(QWidget* target, Qt::Key key) {
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(target, &up);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(target, &down);
}

// What a press or a release leaves behind, on the records and the windows.
struct Seen {
    std::string state;
    QImage station;

    bool operator==(const Seen& o) const { return state == o.state && station == o.station; }
};

void PrintTo(const Seen& s, std::ostream* os) { *os << s.state; }

class KeyboardTest : public StartedProgramTest {
protected:
    // A fresh program in the same folder, as a second run of the same steps needs.
    void Restart() {
        program.reset();
        StartProgram();
        m = program->mainWindow();
    }

    Seen Look() const {
        const CircuitState& s = program->cs;
        std::ostringstream o;
        o << "PB " << s.PB1Closed << s.PB2Closed << s.PB3Closed << " held " << s.PB2Held << s.PB3Held
          << " R1 " << s.R1Energised << s.R11Closed << s.R12Closed << s.R13Closed << " R2 " << s.R2Energised
          << s.R21Closed << s.R22Closed << s.R23Closed << " sol " << s.SolAEnergised << s.SolBEnergised
          << " moving " << s.MovingIn << s.MovingOut << s.MotionHalted << " activity " << s.ActivityIn
          << s.ActivityOut << s.ActivityStopped << " last " << s.LastButton << "/" << s.LastMotion
          << " stuck " << s.StuckPressCount << " zone " << s.ProbeZone << " volts";
        for (auto v : s.ZoneVolts) o << ' ' << v;
        o << " shifter " << s.ShifterLeft[0] << " status " << m->lbl(0)->text().toStdString();
        frmES* es = program->windows.esIfOpen();
        for (const char* name : {"picPB1Dn", "picPB2Dn", "picPB3Dn"})
            o << ' ' << name << '=' << !Find(es, name)->isHidden();
        o << " activity " << Find<QLabel>(es, "lblActivity")->text().toStdString() << "/"
          << Find<QLabel>(program->windows.hsIfOpen(), "lblActivity")->text().toStdString();
        o << " meter " << program->windows.mmIfOpen()->lblVolts()->text().toStdString();
        return {o.str(), program->windows.pbIfOpen()->picPB()->picture().toImage()};
    }

    void MousePress(StationButton b) {
        for (const ButtonRegion& r : kButtonRegions)
            if (r.button == b) {
                const QPoint at(program->scale().PxX((r.xLo + r.xHi) / 2.0), program->scale().PxY((r.yLo + r.yHi) / 2.0));
                QTest::mousePress(program->windows.pbIfOpen()->picPB(), Qt::LeftButton, Qt::NoModifier, at);
            }
    }
    void MouseRelease() {
        QTest::mouseRelease(program->windows.pbIfOpen()->picPB(), Qt::LeftButton, Qt::NoModifier, QPoint(16, 21));
    }

    // The controls a key may come to: whichever of them has the focus.
    std::vector<QWidget*> FocusTargets() const {
        return {program->windows.esIfOpen()->picES(), program->windows.hsIfOpen()->picHS(),
                program->windows.pbIfOpen()->picPB(), m->txtLogic(), program->windows.mmIfOpen()->widget()};
    }
};

struct StationCase {
    const char* name;
    const char* fault;  // empty: none
    std::vector<StationButton> presses;
};

using B = StationButton;
// clang-format off
const StationCase kStationCases[] = {
    {"NoFault",            "",            {B::In, B::Out, B::Stop, B::Out, B::Stop, B::In}},
    {"InPoorContacts",     "PB2.PC",      {B::In, B::Stop, B::Out}},
    {"InWeldedShut",       "PB2.WS",      {B::Stop, B::In, B::Stop}},
    {"StopWeldedShut",     "PB1.WS",      {B::In, B::Stop, B::Out}},
    {"StopPoorContacts",   "PB1.PC",      {B::In, B::Stop}},
    {"SealInPoorContacts", "R1.1.PC",     {B::In, B::Out, B::Stop}},
    {"SpoolStuck",         "Valve.Spool", {B::Out, B::Stop, B::In, B::In, B::Out}},
};
// clang-format on

class StationKeyTest : public KeyboardTest, public ::testing::WithParamInterface<StationCase> {};

TEST_P(StationKeyTest, EachKeyDownAndUpLeavesWhatTheMousePressAndReleaseLeave) {
    const StationCase& c = GetParam();
    std::vector<Seen> byMouse;
    if (*c.fault) CrippleDevice(*program, c.fault);
    for (StationButton b : c.presses) {
        MousePress(b);
        byMouse.push_back(Look());
        MouseRelease();
        byMouse.push_back(Look());
        program->MotionTimerTick();
    }

    Restart();
    if (*c.fault) CrippleDevice(*program, c.fault);
    std::size_t step = 0;
    for (StationButton b : c.presses) {
        SCOPED_TRACE(step / 2);
        // Each press from another control of the main window.
        QWidget* target = FocusTargets()[(step / 2) % FocusTargets().size()];
        QTest::keyPress(target, KeyOf(b));
        EXPECT_EQ(Look(), byMouse[step++]) << "key down";
        QTest::keyRelease(target, KeyOf(b));
        EXPECT_EQ(Look(), byMouse[step++]) << "key up";
        program->MotionTimerTick();
    }
}

INSTANTIATE_TEST_SUITE_P(Station, StationKeyTest, ::testing::ValuesIn(kStationCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(KeyboardTest, KeysHeldDownRepeatWithoutANewPressOrARelease) {
    CrippleDevice(*program, "Valve.Spool");
    QWidget* target = program->windows.esIfOpen()->picES();
    QTest::keyPress(target, Qt::Key_F5);
    const Seen held = Look();
    ASSERT_EQ(program->cs.StuckPressCount, 1);
    ASSERT_TRUE(program->cs.PB2Closed && program->cs.PB2Held);
    for (int i = 0; i < 5; ++i) SendRepeat(target, Qt::Key_F5);
    EXPECT_EQ(Look(), held);
    EXPECT_EQ(program->cs.StuckPressCount, 1);
    QTest::keyRelease(target, Qt::Key_F5);
    EXPECT_FALSE(program->cs.PB2Closed || program->cs.PB2Held);

    // A repeat of a key let go is no release of a button the mouse holds.
    MousePress(StationButton::Out);
    ASSERT_TRUE(program->cs.PB3Closed);
    SendRepeat(target, Qt::Key_F7);
    SendRepeat(target, Qt::Key_F5);
    EXPECT_TRUE(program->cs.PB3Closed);
    EXPECT_EQ(program->cs.LastButton, "Out");
    MouseRelease();
}

TEST_F(KeyboardTest, OneButtonAtATimeAndOnlyTheKeyHoldingItLetsGo) {
    QWidget* target = program->windows.esIfOpen()->picES();
    QTest::keyPress(target, Qt::Key_F5);  // In
    QTest::keyPress(target, Qt::Key_F6);  // Stop, while In is held: no press
    EXPECT_EQ(program->cs.LastButton, "In");
    EXPECT_TRUE(program->cs.PB1Closed);
    QTest::keyRelease(target, Qt::Key_F6);
    EXPECT_TRUE(program->cs.PB2Closed);
    QTest::keyRelease(target, Qt::Key_F5);
    EXPECT_FALSE(program->cs.PB2Closed);
    // Held with Shift, as a hand on the arrow keys may hold it, it still presses.
    QTest::keyPress(target, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(program->cs.PB3Closed);
    QTest::keyRelease(target, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_FALSE(program->cs.PB3Closed);
    // With Ctrl the key is not the station's.
    QTest::keyPress(target, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_FALSE(program->cs.PB2Closed);
    QTest::keyRelease(target, Qt::Key_F5, Qt::ControlModifier);
}

TEST_F(KeyboardTest, StationKeysPressNothingWhileTheStationIsClosed) {
    program->windows.pbIfOpen()->close();
    ASSERT_FALSE(program->presence.PBStationShown);
    QWidget* target = program->windows.esIfOpen()->picES();
    QTest::keyPress(target, Qt::Key_F5);
    EXPECT_FALSE(program->cs.PB2Closed);
    EXPECT_EQ(program->cs.LastButton, "");
    QTest::keyRelease(target, Qt::Key_F5);
}

TEST_F(KeyboardTest, AButtonHeldByAKeyLetsGoWhenTheProgramLosesTheKeyboard) {
    QTest::keyPress(program->windows.esIfOpen()->picES(), Qt::Key_F5);
    ASSERT_TRUE(program->cs.PB2Closed);
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &away);
    EXPECT_FALSE(program->cs.PB2Closed);
}

}  // namespace
}  // namespace voltaris::testing
