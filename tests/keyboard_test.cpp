// The program from the keyboard: the station's keys and the arrow keys on
// the drawings against the mouse.

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/controls.h"
#include "app/frmMain.h"
#include "shell/window_menu.h"
#include "app/picture_box.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/schematic_box.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/station.h"
#include "panel/station_keys.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// Checks that the keyboard drives the program as the mouse does. The station's keys, looked up
// from StationKeys(), press and release the push buttons, and the arrow keys move the instrument
// in use on the drawings. The parameterised tests run the same steps twice: first by mouse, then,
// after Restart gives a fresh program, by keys. They compare the snapshots the fixtures' Look
// methods build. Further tests cover key repeat, modifiers, the drawing's edges, Ctrl+arrow jumps,
// focus frames and rings under two palettes, the Window menu, the hidden menu shortcuts and the
// Tab order. KeyOf fails the test and returns Qt::Key_unknown for a button that no station key is
// bound to.
Qt::Key KeyOf(StationButton b) {
    for (const StationKey& k : StationKeys())
        if (k.button == b) return static_cast<Qt::Key>(k.key);
    ADD_FAILURE() << "no key for the button";
    return Qt::Key_unknown;
}

// A key event as the windowing system sends it while a key is held down.
void SendRepeat(QWidget* target, Qt::Key key) {
    // Both halves carry the auto-repeat flag, release first, as a held key produces them, so the
    // tests can check that neither half counts as a real release or a new press.
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(target, &up);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(target, &down);
}

// What a press or a release leaves behind, on the records and the windows.
struct Seen {
    // One line of text holding every circuit flag, count, zone voltage and label the test
    // compares, so a failure prints exactly what differs.
    std::string state;
    // The station's own picture, so a difference in how the buttons are drawn fails the comparison
    // even when the records agree.
    QImage station;

    // Equal only when the text matches and the two station images match pixel for pixel.
    bool operator==(const Seen& o) const { return state == o.state && station == o.station; }
};

// Lets gtest print a Seen in a failure message; only the text is printed, since the image has no
// readable form.
void PrintTo(const Seen& s, std::ostream* os) { *os << s.state; }

class KeyboardTest : public StartedProgramTest {
protected:
    // A fresh program in the same folder, as a second run of the same steps needs.
    void Restart() {
        // The old program is destroyed before the new one starts; m must be read again because the
        // old main window went with it.
        program.reset();
        StartProgram();
        m = program->mainWindow();
    }

    // Dereferences the ES, HS, MM and PB windows without checking them, so all four must be open
    // whenever this is called.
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
        // Only the first entry of ShifterLeft and the first status label take part in the
        // comparison.
        o << " shifter " << s.ShifterLeft[0] << " status " << m->lbl(0)->text().toStdString();
        frmES* es = program->windows.esIfOpen();
        // Each picPBnDn picture shows a button drawn pushed down; 1 means shown, 0 hidden.
        for (const char* name : {"picPB1Dn", "picPB2Dn", "picPB3Dn"})
            o << ' ' << name << '=' << !Find(es, name)->isHidden();
        o << " activity " << Find<QLabel>(es, "lblActivity")->text().toStdString() << "/"
          << Find<QLabel>(program->windows.hsIfOpen(), "lblActivity")->text().toStdString();
        o << " meter " << program->windows.mmIfOpen()->lblVolts()->text().toStdString();
        return {o.str(), program->windows.pbIfOpen()->picPB()->picture().toImage()};
    }

    // Clicks the centre of each region for the button, converting the region's drawing units to
    // pixels through scale(); for a region from 100 to 300 wide, the press lands at PxX(200). A
    // button with no region gets no press.
    void MousePress(StationButton b) {
        for (const ButtonRegion& r : kButtonRegions)
            if (r.button == b) {
                const QPoint at(program->scale().PxX((r.xLo + r.xHi) / 2.0), program->scale().PxY((r.yLo + r.yHi) / 2.0));
                QTest::mousePress(program->windows.pbIfOpen()->picPB(), Qt::LeftButton, Qt::NoModifier, at);
            }
    }
    void MouseRelease() {
        // The release goes to a fixed point, not to where the press went; whatever state that
        // leaves is what the key path must reproduce.
        QTest::mouseRelease(program->windows.pbIfOpen()->picPB(), Qt::LeftButton, Qt::NoModifier, QPoint(16, 21));
    }

    // The controls a key may come to: whichever of them has the focus.
    std::vector<QWidget*> FocusTargets() const {
        // The order matters: the station test picks its target by press index modulo five, so the
        // first press goes to picES, the second to picHS, and the sixth to picES again.
        return {program->windows.esIfOpen()->picES(), program->windows.hsIfOpen()->picHS(),
                program->windows.pbIfOpen()->picPB(), m->txtLogic(), program->windows.mmIfOpen()->widget()};
    }
};

struct StationCase {
    const char* name;
    const char* fault;  // empty: none
    // Each entry is one press and its release, followed by one motion timer tick.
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

// The mouse pass stores two snapshots per press, one after the press and one after the release.
// The key pass must reproduce them in the same order, so NoFault's six presses give twelve
// comparisons.
TEST_P(StationKeyTest, EachKeyDownAndUpLeavesWhatTheMousePressAndReleaseLeave) {
    const StationCase& c = GetParam();
    std::vector<Seen> byMouse;
    // Only rows that name a fault cripple a device, and they do so before the first press.
    if (*c.fault) CrippleDevice(*program, c.fault);
    for (StationButton b : c.presses) {
        MousePress(b);
        byMouse.push_back(Look());
        MouseRelease();
        byMouse.push_back(Look());
        // The tick lets any motion go on between presses, at the same point in both passes, so the
        // snapshots line up.
        program->MotionTimerTick();
    }

    // The key pass must start from the same state the mouse pass started from, so the program is
    // started afresh and the fault applied again.
    Restart();
    if (*c.fault) CrippleDevice(*program, c.fault);
    std::size_t step = 0;
    for (StationButton b : c.presses) {
        // step rises twice per press, so step / 2 is the press's index, and the trace names it in
        // any failure.
        SCOPED_TRACE(step / 2);
        // Each press from another control of the main window.
        QWidget* target = FocusTargets()[(step / 2) % FocusTargets().size()];
        // The snapshot index advances after each comparison, so byMouse[step++] pairs the key-down
        // with the mouse press and the key-up with the mouse release.
        QTest::keyPress(target, KeyOf(b));
        EXPECT_EQ(Look(), byMouse[step++]) << "key down";
        QTest::keyRelease(target, KeyOf(b));
        EXPECT_EQ(Look(), byMouse[step++]) << "key up";
        program->MotionTimerTick();
    }
}

// Each case is named after its row, e.g. Station/StationKeyTest.…/NoFault.
INSTANTIATE_TEST_SUITE_P(Station, StationKeyTest, ::testing::ValuesIn(kStationCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(KeyboardTest, KeysHeldDownRepeatWithoutANewPressOrARelease) {
    // With the spool stuck, one F5 press leaves PB2 closed and held and counts one stuck press;
    // the repeats must leave that count at 1.
    CrippleDevice(*program, "Valve.Spool");
    QWidget* target = program->windows.esIfOpen()->picES();
    QTest::keyPress(target, Qt::Key_F5);
    const Seen held = Look();
    ASSERT_EQ(program->cs.StuckPressCount, 1);
    ASSERT_TRUE(program->cs.PB2Closed && program->cs.PB2Held);
    // Five release/press repeat pairs must change neither the snapshot nor the count; only the
    // real release below lets PB2 go.
    for (int i = 0; i < 5; ++i) SendRepeat(target, Qt::Key_F5);
    EXPECT_EQ(Look(), held);
    EXPECT_EQ(program->cs.StuckPressCount, 1);
    QTest::keyRelease(target, Qt::Key_F5);
    EXPECT_FALSE(program->cs.PB2Closed || program->cs.PB2Held);

    // A repeat of a key let go is no release of a button the mouse holds.
    MousePress(StationButton::Out);
    ASSERT_TRUE(program->cs.PB3Closed);
    // Repeats of keys that are not held must neither release PB3, which the mouse holds, nor
    // replace Out as the last button.
    SendRepeat(target, Qt::Key_F7);
    SendRepeat(target, Qt::Key_F5);
    EXPECT_TRUE(program->cs.PB3Closed);
    EXPECT_EQ(program->cs.LastButton, "Out");
    MouseRelease();
}

// A second station key pressed while one is held is refused, and releasing the refused key does
// nothing.
TEST_F(KeyboardTest, OneButtonAtATimeAndOnlyTheKeyHoldingItLetsGo) {
    QWidget* target = program->windows.esIfOpen()->picES();
    QTest::keyPress(target, Qt::Key_F5);  // In
    QTest::keyPress(target, Qt::Key_F6);  // Stop, while In is held: no press
    EXPECT_EQ(program->cs.LastButton, "In");
    EXPECT_TRUE(program->cs.PB1Closed);
    // F6's press was refused, so its release leaves In held; PB2 opens only on F5's release.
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

// With the station window closed, a station key neither closes PB2 nor records a last button.
TEST_F(KeyboardTest, StationKeysPressNothingWhileTheStationIsClosed) {
    program->windows.pbIfOpen()->close();
    ASSERT_FALSE(program->presence.PBStationShown);
    QWidget* target = program->windows.esIfOpen()->picES();
    QTest::keyPress(target, Qt::Key_F5);
    EXPECT_FALSE(program->cs.PB2Closed);
    EXPECT_EQ(program->cs.LastButton, "");
    QTest::keyRelease(target, Qt::Key_F5);
}

// A state change to inactive sent to qApp must let go of a key-held button, since that key's
// release may then go to another application.
TEST_F(KeyboardTest, AButtonHeldByAKeyLetsGoWhenTheProgramLosesTheKeyboard) {
    QTest::keyPress(program->windows.esIfOpen()->picES(), Qt::Key_F5);
    ASSERT_TRUE(program->cs.PB2Closed);
    // The event is sent straight to the application object rather than by switching windows, so
    // the test does not depend on the window manager.
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &away);
    EXPECT_FALSE(program->cs.PB2Closed);
}

// --- The instrument in use on the arrow keys --------------------------------------------

struct Landing {
    // Every field the mouse and the keys must leave alike: the hot spots' positions, the zone, the
    // port, the meter's text and the lamp labels of both schematics.
    float probeX, probeY, transducerX, transducerY;
    int zone;
    // The wire label's text, its position and whether it shows are compared too, so wire numbering
    // must follow the instrument the same way.
    std::string port, volts, unit, zoneLamp, portLamp, wire;
    QPoint wireAt;
    bool wireShown;

    // The defaulted comparison checks every field, wireAt included.
    bool operator==(const Landing&) const = default;
};

// Prints everything except wireAt, so a failure from the wire label's position shows the other
// fields alike.
void PrintTo(const Landing& l, std::ostream* os) {
    *os << "probe " << l.probeX << "," << l.probeY << " zone " << l.zone << " transducer " << l.transducerX << ","
        << l.transducerY << " port " << l.port << " meter " << l.volts << " " << l.unit << " lamps " << l.zoneLamp
        << "/" << l.portLamp << " wire " << l.wire << (l.wireShown ? " shown" : " hidden");
}

struct LandingCase {
    const char* name;
    const char* instrument;  // "Probes", "AP" or "PT"
    double x, y;             // the hot spot's target, twips in the drawing
    // When set, the row turns on mnuTMOptESNums in both passes before the instrument moves.
    bool wireNumbers;
};

// clang-format off
const LandingCase kLandingCases[] = {
    {"RedProbeOnWire9",        "Probes", 1200, 3870, false},
    {"RedProbeOnWire10",       "Probes", 1740, 3870, true},
    {"RedProbeOnWire5",        "Probes", 1560, 1725, true},
    {"AmpProbeOnWire9",        "AP",     1200, 3870, false},
    {"AmpProbeOnWire5",        "AP",     1560, 1725, true},
    {"TransducerOnP",          "PT",     1515, 2295, false},
    {"TransducerOnB",          "PT",     3300,  690, false},
};
// clang-format on

class InstrumentKeyTest : public KeyboardTest {
protected:
    // Any other name, "Probes" among them, selects nothing and keeps the instrument the program
    // started with.
    void Choose(const std::string& instrument) {
        if (instrument == "AP") SelectAmpProbe(*program);
        if (instrument == "PT") SelectPressureTransducer(*program);
    }
    // Only the transducer lives on the hydraulic drawing; both probe kinds move on picES.
    QWidget* Drawing(const std::string& instrument) const {
        if (instrument == "PT") return program->windows.hsIfOpen()->picHS();
        return program->windows.esIfOpen()->picES();
    }
    DragLayer* Picture(const std::string& instrument) const {
        if (instrument == "PT") return program->windows.hsIfOpen()->imgPT();
        if (instrument == "AP") return program->windows.esIfOpen()->imgAP();
        return program->windows.esIfOpen()->imgRedProbe();
    }
    // The picture's corner for a hot spot at (x, y), pixels.
    QPoint Corner(const std::string& instrument, double x, double y) const {
        // The hot spot sits 195 right of and 315 below the amp probe's corner, and 240 right of
        // the other pictures' corners at the same height. For RedProbeOnWire9, (1200, 3870) gives
        // a corner at (960, 3870) in drawing units, then in pixels.
        const TwipScale& s = program->scale();
        if (instrument == "AP") return {s.PxX(x - 195), s.PxY(y - 315)};
        return {s.PxX(x - 240), s.PxY(y)};
    }

    // The mouse's drag to a corner in pixels.
    void DragTo(DragLayer* w, QPoint corner) {
        // The corner goes back to drawing units because the base DragTo takes them; the pixel
        // round trip makes the mouse aim at the same corner the arrow keys aim at.
        StartedProgramTest::DragTo(w, {program->scale().TwX(corner.x()), program->scale().TwY(corner.y())});
    }
    // Arrow keys on the drawing, ten pixels with Shift while the way is long.
    int ArrowsTo(QWidget* drawing, DragLayer* picture, QPoint corner) {
        // Closes x first, then y, with Shift while 10 or more pixels remain. For a gap of (-23,
        // 4): Shift+Left twice, Left three times, Down four times, 9 presses. The cap of 1000 ends
        // the loop if the picture never reaches the corner.
        int presses = 0;
        while (picture->Corner() != corner && presses < 1000) {
            const QPoint d = corner - picture->Corner();
            const bool alongX = d.x() != 0;
            const int left = alongX ? d.x() : d.y();
            const Qt::Key key = alongX ? (left < 0 ? Qt::Key_Left : Qt::Key_Right) : (left < 0 ? Qt::Key_Up : Qt::Key_Down);
            QTest::keyClick(drawing, key, std::abs(left) >= 10 ? Qt::ShiftModifier : Qt::NoModifier);
            ++presses;
        }
        return presses;
    }

    // Reads the ES, HS and MM windows without checks, so all three must be open.
    Landing Look() const {
        const InstrumentValues& i = program->inst;
        frmES* es = program->windows.esIfOpen();
        QLabel* wire = es->lblWire();
        return {i.ProbeX,
                i.ProbeY,
                i.TransducerX,
                i.TransducerY,
                program->cs.ProbeZone,
                i.TransducerPort,
                program->windows.mmIfOpen()->lblVolts()->text().toStdString(),
                program->windows.mmIfOpen()->lblDesc()->text().toStdString(),
                Find<QLabel>(es, "lblValidTP")->text().toStdString(),
                Find<QLabel>(program->windows.hsIfOpen(), "lblValidTP")->text().toStdString(),
                wire->text().toStdString(),
                wire->pos(),
                !wire->isHidden()};
    }
};

class LandingTest : public InstrumentKeyTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, ArrowKeysLandTheInstrumentWhereTheMouseDragLandsIt) {
    const LandingCase& c = GetParam();
    // The same choice of instrument and wire numbering is applied after each start, so both passes
    // begin alike.
    const auto prepare = [&] {
        Choose(c.instrument);
        if (c.wireNumbers) Trigger("mnuTMOptESNums");
    };
    prepare();
    DragTo(Picture(c.instrument), Corner(c.instrument, c.x, c.y));
    const Landing byMouse = Look();
    // A row whose target hits neither a zone nor a port would compare two empty landings and prove
    // nothing.
    ASSERT_TRUE(byMouse.zone != 0 || !byMouse.port.empty()) << "the row must land on a test point";

    Restart();
    prepare();
    // At least one press is needed, so the start is not already at the target, and the corner must
    // then match exactly before the readings are compared.
    EXPECT_GT(ArrowsTo(Drawing(c.instrument), Picture(c.instrument), Corner(c.instrument, c.x, c.y)), 0);
    EXPECT_EQ(Picture(c.instrument)->Corner(), Corner(c.instrument, c.x, c.y));
    EXPECT_EQ(Look(), byMouse);
}

INSTANTIATE_TEST_SUITE_P(Instruments, LandingTest, ::testing::ValuesIn(kLandingCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstrumentKeyTest, EachArrowIsOneDragStepOfOnePixelOrTenWithShift) {
    QWidget* drawing = Drawing("Probes");
    DragLayer* probe = Picture("Probes");
    const QPoint start = probe->Corner();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QPoint by;
    };
    // The keypad modifier does not change the step: a keypad Left still moves one pixel.
    const Step steps[] = {{Qt::Key_Left, Qt::NoModifier, {-1, 0}}, {Qt::Key_Right, Qt::ShiftModifier, {10, 0}},
                          {Qt::Key_Up, Qt::ShiftModifier, {0, -10}}, {Qt::Key_Down, Qt::NoModifier, {0, 1}},
                          {Qt::Key_Left, Qt::KeypadModifier, {-1, 0}}};
    QPoint at = start;
    for (const Step& s : steps) {
        QTest::keyClick(drawing, s.key, s.mods);
        at += s.by;
        EXPECT_EQ(probe->Corner(), at);
        // The hot spot follows at once, as a mouse move's does.
        EXPECT_EQ(program->inst.ProbeX, static_cast<float>(program->scale().TwX(at.x()) + 240));
        EXPECT_EQ(program->inst.ProbeY, static_cast<float>(program->scale().TwY(at.y())));
    }
    // Other keys, and arrows with Alt, move nothing.
    QTest::keyClick(drawing, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(drawing, Qt::Key_Home);
    EXPECT_EQ(probe->Corner(), at);
}

// Ctrl+arrow goes on to the next test point that way: where single steps
// would first land on another zone or port, with the same readings.
TEST_F(InstrumentKeyTest, CtrlArrowGoesOnToTheNextTestPointAsTheSingleStepsWould) {
    // One instrument and the arrow to jump along; all three rows jump left.
    struct Jump {
        const char* instrument;
        Qt::Key key;
    };
    for (const Jump j : {Jump{"Probes", Qt::Key_Left}, Jump{"AP", Qt::Key_Left},
                         Jump{"PT", Qt::Key_Left}}) {
        SCOPED_TRACE(std::string(j.instrument) + " " + std::to_string(j.key));
        Choose(j.instrument);
        QWidget* drawing = Drawing(j.instrument);
        DragLayer* picture = Picture(j.instrument);
        const bool pt = std::string(j.instrument) == "PT";
        // The transducer down to the pump line's height first.
        if (pt) for (int i = 0; i < 10; ++i) QTest::keyClick(drawing, Qt::Key_Down);
        // The transducer's place is its port name; the probes' place is their zone number as text,
        // "0" when on none.
        const auto place = [&]() -> std::string {
            return pt ? program->inst.TransducerPort : std::to_string(program->cs.ProbeZone);
        };
        const QPoint start = picture->Corner();
        const std::string from = place();
        // By single steps first.
        int steps = 0;
        // Steps on until the place is neither the starting one nor none, i.e. the first new zone
        // or port single steps reach; 2000 steps end the search.
        while ((place() == from || place() == "0" || place().empty()) && steps < 2000) {
            QTest::keyClick(drawing, j.key);
            ++steps;
        }
        ASSERT_LT(steps, 2000) << "no test point that way";
        const QPoint byStep = picture->Corner();
        const std::string reached = place();
        const QString reading = mm()->lblVolts()->text();
        // Back, then one Ctrl+arrow.
        picture->MoveTo(start);
        QTest::keyClick(drawing, j.key, Qt::ControlModifier);
        EXPECT_EQ(picture->Corner(), byStep);
        EXPECT_EQ(place(), reached);
        // The meter must read what it read after the single steps, so the jump sets the readings
        // as the steps did.
        EXPECT_EQ(mm()->lblVolts()->text(), reading);
        // Then on again: the probes to another zone still; past P no port
        // lies that way, and the transducer stays.
        QTest::keyClick(drawing, j.key, Qt::ControlModifier);
        if (pt) {
            EXPECT_EQ(picture->Corner(), byStep);
        } else {
            EXPECT_NE(place(), reached);
            EXPECT_NE(place(), "0");
            // Switches back to the voltage probes so the next row starts from them; after PT no
            // switch is made.
            SelectVoltageProbes(*program);
        }
    }
}

TEST_F(InstrumentKeyTest, TheHotSpotStaysOnTheDrawing) {
    struct Edge {
        const char* instrument;
        Qt::Key key;
    };
    for (const Edge e : {Edge{"Probes", Qt::Key_Left}, Edge{"Probes", Qt::Key_Up}, Edge{"Probes", Qt::Key_Right},
                         Edge{"Probes", Qt::Key_Down}, Edge{"AP", Qt::Key_Up}, Edge{"AP", Qt::Key_Right},
                         Edge{"PT", Qt::Key_Right}, Edge{"PT", Qt::Key_Down}}) {
        SCOPED_TRACE(std::string(e.instrument) + " " + std::to_string(e.key));
        Choose(e.instrument);
        QWidget* drawing = Drawing(e.instrument);
        // Sixty Shift presses push up to 600 pixels, enough here to reach the edge.
        for (int i = 0; i < 60; ++i) QTest::keyClick(drawing, e.key, Qt::ShiftModifier);
        const bool pt = std::string(e.instrument) == "PT";
        const QPointF spot = pt ? QPointF(program->inst.TransducerX, program->inst.TransducerY)
                                : QPointF(program->inst.ProbeX, program->inst.ProbeY);
        // The transducer's drawing is the part of picHS its pictures fill.
        const QSizeF drawingTw = pt ? QSizeF(4530, 2775)
                                    : QSizeF(program->scale().TwX(drawing->width()), program->scale().TwY(drawing->height()));
        // The hot spot must stay at or above zero and below the drawing's size on both axes.
        EXPECT_GE(spot.x(), 0);
        EXPECT_GE(spot.y(), 0);
        EXPECT_LT(spot.x(), drawingTw.width());
        EXPECT_LT(spot.y(), drawingTw.height());
        // Against the edge: one more press stays there, the way back moves again.
        const QPoint against = Picture(e.instrument)->Corner();
        QTest::keyClick(drawing, e.key);
        EXPECT_EQ(Picture(e.instrument)->Corner(), against);
        // The key opposite the one pressed against the edge.
        const Qt::Key back = e.key == Qt::Key_Left ? Qt::Key_Right
                             : e.key == Qt::Key_Right ? Qt::Key_Left
                             : e.key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_Up;
        QTest::keyClick(drawing, back);
        EXPECT_NE(Picture(e.instrument)->Corner(), against);
        // Switches back to the voltage probes before the next row; after PT no switch is made.
        if (!pt) SelectVoltageProbes(*program);
    }
}

TEST_F(InstrumentKeyTest, ArrowsMoveOnlyTheInstrumentInUseOfTheDrawingTheyComeTo) {
    const QPoint red = Picture("Probes")->Corner();
    // The transducer is not in use: the hydraulic drawing has nothing to move.
    QTest::keyClick(Drawing("PT"), Qt::Key_Left);
    QTest::keyClick(m->txtLogic(), Qt::Key_Left);
    EXPECT_EQ(Picture("Probes")->Corner(), red);
    Choose("PT");
    const QPoint transducer = Picture("PT")->Corner();
    // With the transducer chosen, an arrow on the electrical drawing leaves the transducer where
    // it is.
    QTest::keyClick(Drawing("Probes"), Qt::Key_Left);  // no probe on the schematic now
    EXPECT_EQ(Picture("PT")->Corner(), transducer);
    QTest::keyClick(Drawing("PT"), Qt::Key_Left);
    // On its own drawing the transducer moves, one pixel left per arrow.
    EXPECT_EQ(Picture("PT")->Corner(), transducer - QPoint(1, 0));
}

TEST_F(InstrumentKeyTest, TheDrawingShowsAFocusFrameOnceTheKeyboardMovesOrFocusesIt) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // The casts rest on both drawings being SchematicBox controls, which FocusFrameShown needs.
    auto* es = static_cast<SchematicBox*>(Drawing("Probes"));
    auto* hs = static_cast<SchematicBox*>(Drawing("PT"));
    ASSERT_TRUE(es->hasFocus());
    // The ring's outer colour on the white drawing.
    const QColor frame = Qt::black;
    // Samples the pixel one in from the left edge, half way down, where the ring's outer colour
    // lies.
    const auto edge = [](QWidget* w) { return w->grab().toImage().pixelColor(1, w->height() / 2); };
    // Focused by the program at start-up: the drawing as it always was.
    EXPECT_FALSE(es->FocusFrameShown());
    EXPECT_NE(edge(es), frame);
    QTest::keyClick(es, Qt::Key_Right);
    EXPECT_TRUE(es->FocusFrameShown());
    EXPECT_EQ(edge(es), frame);

    // Tab brings the frame with the focus; the mouse brings the focus only.
    hs->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(es->FocusFrameShown());
    EXPECT_NE(edge(es), frame);
    EXPECT_TRUE(hs->FocusFrameShown());
    EXPECT_EQ(edge(hs), frame);
    // Mouse focus brings no frame, and none stays on picHS.
    es->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(es->FocusFrameShown());
    EXPECT_FALSE(hs->FocusFrameShown());
}

// --- The focus ring --------------------------------------------------------------------

// Where the keyboard's focus lands must show plainly: what the focus adds
// to a control is a closed ring of pixels at 3:1 or better against what
// lay there before, on each of its four sides, also under a dark theme.
struct RingCase {
    const char* name;
    bool dark;
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

// The palette is set before the base SetUp, so the program starts under it, and restored only
// after the base TearDown.
class FocusRingTest : public KeyboardTest, public ::testing::WithParamInterface<RingCase> {
protected:
    void SetUp() override {
        saved_ = QApplication::palette();
        if (GetParam().dark) {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            dark.setColor(QPalette::WindowText, Qt::white);
            dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            dark.setColor(QPalette::Text, Qt::white);
            dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
            dark.setColor(QPalette::ButtonText, Qt::white);
            dark.setColor(QPalette::Highlight, QColor(0x26, 0x4f, 0x78));
            dark.setColor(QPalette::HighlightedText, Qt::white);
            QApplication::setPalette(dark);
        }
        KeyboardTest::SetUp();
    }
    void TearDown() override {
        KeyboardTest::TearDown();
        QApplication::setPalette(saved_);
    }

    // The sides of the focus ring of `control` that do not show plainly;
    // empty when all four do.
    std::string FaintSides(QWidget* control, QWidget* elsewhere) {
        elsewhere->setFocus(Qt::ShortcutFocusReason);
        QCoreApplication::processEvents();
        const QImage before = control->grab().toImage();
        control->setFocus(Qt::ShortcutFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(control->hasFocus());
        const QImage after = control->grab().toImage();
        // Different sizes cannot be compared pixel by pixel, so that counts as a failure with its
        // own message.
        if (before.size() != after.size()) return "the grab changed size";
        QRect changed;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        if (changed.isEmpty()) return "no ring at all";
        // On each side, the band two pixels deep where the ring runs.
        const QRect sides[4] = {
            {changed.left(), changed.top(), changed.width(), 2},
            {changed.left(), changed.bottom() - 1, changed.width(), 2},
            {changed.left(), changed.top(), 2, changed.height()},
            {changed.right() - 1, changed.top(), 2, changed.height()},
        };
        const char* names[4] = {"top", "bottom", "left", "right"};
        std::string faint;
        for (int i = 0; i < 4; ++i) {
            int plain = 0, along = 0;
            const QRect& band = sides[i];
            // A band wider than tall runs along x, otherwise along y; each position along it
            // counts as showing if either of its two pixels reaches the ratio.
            const bool across = band.width() > band.height();
            for (int a = 0; a < (across ? band.width() : band.height()); ++a) {
                bool shows = false;
                for (int d = 0; d < 2; ++d) {
                    const QPoint at = across ? QPoint(band.left() + a, band.top() + d) : QPoint(band.left() + d, band.top() + a);
                    if (ContrastRatio(after.pixelColor(at), before.pixelColor(at)) >= 3.0) shows = true;
                }
                ++along;
                if (shows) ++plain;
            }
            // Nearly all of the side: the corners may round off.
            if (plain < along * 9 / 10) faint += std::string(faint.empty() ? "" : ", ") + names[i];
        }
        return faint;
    }

    // The application palette from before SetUp, restored in TearDown so the dark theme does not
    // leak into later tests.
    QPalette saved_;
};

TEST_P(FocusRingTest, ButtonsAnswersAndDrawingsShowARingThatReads) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // A fault uncovers the answer list.
    CrippleDevice(*program, "FU1.Blown");
    QCoreApplication::processEvents();
    // One of each kind: a push button, an answer option and a drawing.
    QWidget* drawing = es()->picES();
    QWidget* button = Find<QPushButton>(es(), "cmdAmpProbe");
    QWidget* answer = Find<QRadioButton>(m, "optAns(0)");
    QWidget* other = Find<QPushButton>(es(), "cmdProbes");
    for (QWidget* control : {button, answer, drawing}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The focus comes to each control from cmdProbes, which is not one of the controls
        // checked.
        EXPECT_EQ(FaintSides(control, control == other ? button : other), "");
    }
}

// The same test runs once under the application's own colours and once under the dark palette set
// in SetUp.
INSTANTIATE_TEST_SUITE_P(Theme, FocusRingTest,
                         ::testing::Values(RingCase{"DesignColours", false}, RingCase{"DarkTheme", true}),
                         [](const ::testing::TestParamInfo<RingCase>& i) { return std::string(i.param.name); });

// --- The way back to the machine's windows -----------------------------------------------

class WindowMenuTest : public KeyboardTest {
protected:
    // Records a failure and returns null when the main window has no action with that name.
    QAction* WindowItem(const char* name) const {
        auto* a = m->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // A key pressed as a user presses it: to the control that has the focus.
    void PressKeys(const char* keys) {
        // Keys go to whichever widget has the focus, so shortcuts resolve as they would for a
        // user. Only the first combination of the sequence is sent, and the ASSERT ends this
        // method early when nothing has the focus.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the focus";
        const QKeyCombination k = QKeySequence(QString::fromLatin1(keys))[0];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
    }
};

struct ReopenCase {
    const char* name;
    const char* item;
    MachineWindow window;
};

// clang-format off
const ReopenCase kReopenCases[] = {
    {"Station",    "mnuWindowPB", MachineWindow::Station},
    {"Shifter",    "mnuWindowHC", MachineWindow::Shifter},
    {"Electrical", "mnuWindowES", MachineWindow::Electrical},
    {"Hydraulic",  "mnuWindowHS", MachineWindow::Hydraulic},
};
// clang-format on

class ReopenTest : public WindowMenuTest, public ::testing::WithParamInterface<ReopenCase> {
protected:
    // Null while the case's window is closed; the null after the switch covers values outside the
    // four cases.
    ChildWindow* Open() const {
        switch (GetParam().window) {
            case MachineWindow::Station: return program->windows.pbIfOpen();
            case MachineWindow::Shifter: return program->windows.hcIfOpen();
            case MachineWindow::Electrical: return program->windows.esIfOpen();
            case MachineWindow::Hydraulic: return program->windows.hsIfOpen();
        }
        return nullptr;
    }
    // The program's own record of whether the case's window is present, checked alongside the
    // window itself.
    bool Present() const {
        const Presence& p = program->presence;
        switch (GetParam().window) {
            case MachineWindow::Station: return p.PBStationShown;
            case MachineWindow::Shifter: return p.ShifterShown;
            case MachineWindow::Electrical: return p.ESOpen;
            case MachineWindow::Hydraulic: return p.HSOpen;
        }
        return false;
    }
};

TEST_P(ReopenTest, ItsWindowItemReopensTheClosedWindowAndBringsTheOpenOneForward) {
    const ReopenCase& c = GetParam();
    ASSERT_NE(Open(), nullptr);
    Open()->close();
    ASSERT_EQ(Open(), nullptr);
    ASSERT_FALSE(Present());
    // With the window closed, triggering its item must create it, record it present, show it and
    // make it the active subwindow.
    WindowItem(c.item)->trigger();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Present());
    EXPECT_TRUE(Open()->isVisible());
    EXPECT_EQ(m->mdiArea()->activeSubWindow(), Open());
    // Another window in front; the item brings this one back without opening a second.
    ChildWindow* again = Open();
    // The window put in front is the station, or the shifter when the case is the station itself;
    // both must be open.
    ChildWindow* other = c.window == MachineWindow::Station ? static_cast<ChildWindow*>(program->windows.hcIfOpen())
                                                            : program->windows.pbIfOpen();
    m->mdiArea()->setActiveSubWindow(other);
    ASSERT_NE(m->mdiArea()->activeSubWindow(), again);
    WindowItem(c.item)->trigger();
    // Still the same window object: the item brought it back instead of opening a second.
    EXPECT_EQ(Open(), again);
    EXPECT_EQ(m->mdiArea()->activeSubWindow(), again);
}

INSTANTIATE_TEST_SUITE_P(Windows, ReopenTest, ::testing::ValuesIn(kReopenCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WindowMenuTest, TheWindowMenuIsTheBarsLastMenuAndOpensFromTheKeyboard) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    auto* menu = m->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Window");
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    // The empty caption is the separator between the window items and the other three.
    EXPECT_EQ(captions, (QStringList{"&Push-Button Station", "&Gear Shifter", "&Electrical Schematic",
                                     "&Hydraulic Schematic", "", "&Zoom", "Hand&out", "&Keys..."}));
    // The bar's last menu, after the menu tree's own, on the same row: the
    // arrows along the bar reach it and the client area keeps its height.
    QMenuBar* bar = m->menuBar();
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->actions().last(), menu->menuAction());
    // The same top edge as the bar's first menu means the Window menu did not wrap onto a second
    // row.
    EXPECT_EQ(bar->actionGeometry(menu->menuAction()).top(), bar->actionGeometry(bar->actions().first()).top());
    QAccessibleInterface* barItem = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(barItem, nullptr);
    ASSERT_GT(barItem->childCount(), 0);
    // The accessible name drops the ampersand, so the last child reads plain "Window".
    EXPECT_EQ(barItem->child(barItem->childCount() - 1)->text(QAccessible::Name), "Window");
    // Its Keys item lists the keys.
    prompter.ExpectStartingWith({"Keys beyond the menus' own shortcuts:", Answer::Ok, Buttons::Ok, Icon::Information,
                                 "Keys", {}});
    m->findChild<QAction*>(QStringLiteral("mnuWindowKeys"))->trigger();
    EXPECT_TRUE(prompter.AllAnswered());
    ASSERT_FALSE(prompter.shown().empty());
    const std::string keys = prompter.shown().back().text;
    // The Keys dialog's text must mention each of these keys.
    for (const char* key : {"F5, F6, F7", "Shift", "Ctrl+arrow", "Tab", "Alt+W"}) EXPECT_NE(keys.find(key), std::string::npos) << key;

    program->windows.esIfOpen()->close();
    ASSERT_FALSE(program->presence.ESOpen);
    // txtLogic gets the focus so Alt+W goes through PressKeys from a control outside the closed
    // schematic.
    QApplication::setActiveWindow(m);
    m->txtLogic()->setFocus();
    PressKeys("Alt+W");
    // qWaitFor polls, as the menu may open only after further events.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_E);
    ASSERT_TRUE(QTest::qWaitFor([this] { return program->presence.ESOpen; }));
    EXPECT_TRUE(program->windows.esIfOpen()->isVisible());
    // Reopened from the menu, the schematic must hand the focus to its drawing.
    EXPECT_EQ(QApplication::focusWidget(), program->windows.esIfOpen()->picES());
}

TEST_F(WindowMenuTest, TheHiddenItemsKeysFireTheirCommands) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    QSignalSpy es(Item("mnuOpenES"), &QAction::triggered);
    QSignalSpy hs(Item("mnuOpenHS"), &QAction::triggered);
    // Ctrl+E: "Hide Electrical Schematic" closes it and the meter.
    PressKeys("Ctrl+E");
    EXPECT_EQ(es.count(), 1);
    EXPECT_FALSE(program->presence.ESOpen);
    EXPECT_FALSE(program->presence.MeterOpen);
    EXPECT_EQ(Item("mnuOpenES")->text(), "Open Electrical Schematic");
    PressKeys("Ctrl+E");
    EXPECT_EQ(es.count(), 2);
    EXPECT_TRUE(program->presence.ESOpen);
    EXPECT_EQ(Item("mnuOpenES")->text(), "Hide Electrical Schematic");
    // Ctrl+Y: the first use only shows the open window; the second hides it.
    m->txtLogic()->setFocus();
    PressKeys("Ctrl+Y");
    EXPECT_EQ(hs.count(), 1);
    EXPECT_EQ(Item("mnuOpenHS")->text(), "Hide Hydraulic Schematic");
    PressKeys("Ctrl+Y");
    EXPECT_EQ(hs.count(), 2);
    ASSERT_TRUE(program->presence.HSOpen);
    // The second Ctrl+Y hides the schematic while the program still records it open.
    EXPECT_TRUE(program->windows.hsIfOpen()->isHidden());
    // The menu entries stay hidden; the hidden schematic comes back through the Window menu.
    EXPECT_FALSE(Item("mnuOpenES")->isVisible());
    EXPECT_FALSE(Item("mnuOpenHS")->isVisible());
    WindowItem("mnuWindowHS")->trigger();
    EXPECT_TRUE(program->windows.hsIfOpen()->isVisible());
}

// --- Tab ----------------------------------------------------------------------------

class TabTest : public KeyboardTest {
protected:
    // The controls Tab (or Shift+Tab) visits from the drawing until it is back there.
    QStringList Round(bool forward) {
        // Starts at picES, which must have the focus, and presses Tab until the focus is back
        // there. It records each control reached, without the start, and stops early after 100
        // presses or when nothing has the focus.
        QStringList seen;
        QWidget* start = es()->picES();
        EXPECT_EQ(QApplication::focusWidget(), start);
        for (int i = 0; i < 100; ++i) {
            QWidget* at = QApplication::focusWidget();
            EXPECT_NE(at, nullptr) << "the focus was lost after " << seen.join(u' ').toStdString();
            if (!at) break;
            QTest::keyClick(at, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (QApplication::focusWidget() == start) break;
            if (QApplication::focusWidget()) seen << QApplication::focusWidget()->objectName();
        }
        return seen;
    }
};

TEST_F(TabTest, TabGoesThroughEveryWindowAndThePanelsAndShiftTabTheOtherWay) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    const QStringList round = Round(true);
    for (const char* control : {"cmdProbes", "cmdAmpProbe", "cmdPT", "picHS", "txtHelp", "txtLogic"})
        EXPECT_TRUE(round.contains(QString::fromLatin1(control))) << control << " in " << round.join(u' ').toStdString();
    // The answer list lies under the logic text: nothing of it is a stop.
    EXPECT_FALSE(round.contains(QStringLiteral("cmdAns")));
    EXPECT_FALSE(round.contains(QStringLiteral("optAns(0)")));
    QStringList back = Round(false);
    // Reversed, the Shift+Tab round must visit the same controls as the Tab round, in the same
    // order.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, round);

    // A fault uncovers the answer list, and Tab reaches it.
    CrippleDevice(*program, "FU1.Blown");
    // The drawing gets the focus again because Round must start on it.
    program->windows.ES()->picES()->setFocus();
    const QStringList uncovered = Round(true);
    EXPECT_TRUE(uncovered.contains(QStringLiteral("cmdAns"))) << uncovered.join(u' ').toStdString();
    // The 26 options are one stop, at the first while none is chosen; the arrows move inside.
    EXPECT_EQ(uncovered.filter(QStringLiteral("optAns(")), QStringList{QStringLiteral("optAns(0)")});
    // Once the answer list is uncovered, txtLogic is no longer a stop.
    EXPECT_FALSE(uncovered.contains(QStringLiteral("txtLogic")));
}

}  // namespace
}  // namespace voltaris::test_support
