// The Service Wizard on the running program: each fault found by its
// symptom's script with the real instruments and station, the assistant
// panel's texts, the checks of a measurement, the value box and the
// switch that turns the wizard off and on.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <sstream>
#include <string>

#include "app/frmMain.h"
#include "app/picture_box.h"
#include "core/fault_catalogue.h"
#include "core/zone_map.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/port_map.h"
#include "instruments/schematic_box.h"
#include "tests/test_support.h"
#include "wizard/symptom_scripts.h"
#include "wizard/wizard_panel.h"
#include "wizard/wizard_routines.h"

namespace voltaris::testing {
namespace {

// Expected colours, compared through palette roles: the value box is red text on black, and the
// probe, wire and button boxes are red while highlighted and black after the timer's tick.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Compared verbatim, including the \r\n breaks, with the box raised when OK is clicked while the
// instrument touches no test point or port; a change of wording or breaks in the program must be
// mirrored here.
constexpr const char* kGreenLight =
    "The testing device is not located within the confines of \r\n"
    "a valid test point. A green light will appear at the \r\n"
    "bottom of the schematic to indicate valid test areas.";
// The box for a reading that matches no branch of the symptom's script; after it the tests expect
// the step kept and the entry cleared.
constexpr const char* kWrongSymptom =
    "You've either selected the wrong symptom from the menu or have \r\n"
    "entered an incorrect reading. Please review the menu \r\n"
    "choices carefully.";

// Rows name the component by its code and ComponentText turns it into the words the diagnosis box
// shows, so the expected box text follows the catalogue's wording.
std::string Found(std::string_view component) {
    return "Bad Component Found: " + std::string(ComponentText(component));
}

// "2.1" for step 2.1, "1" for step 1.
std::string StepLabel(float step) {
    // The default stream formatting of a float drops trailing zeros, so 1.0f prints "1" and 2.2f
    // prints "2.2", the forms used in the rows' path strings.
    std::ostringstream s;
    s << step;
    return s.str();
}

// A point inside the zone, twips: the middle of a band's or strip's range
// that the map gives to this zone.
QPointF PointIn(int zone) {
    // Bands are searched first: each range's midpoint is taken, and ZoneAt must agree, since the
    // map may give that midpoint to another zone; the first midpoint that passes is used.
    for (const ZoneBand& b : ZoneBands())
        for (const ZoneRange& r : b.ranges) {
            const QPointF p((r.lo + r.hi) / 2.0, (b.lo + b.hi) / 2.0);
            if (r.zone == zone && ZoneAt(p.x(), p.y()) == zone) return p;
        }
    // Strips run the other way: x comes from the strip's own span and y from the range, the
    // reverse of bands.
    for (const ZoneBand& s : ZoneStrips())
        for (const ZoneRange& r : s.ranges) {
            const QPointF p((s.lo + s.hi) / 2.0, (r.lo + r.hi) / 2.0);
            if (r.zone == zone && ZoneAt(p.x(), p.y()) == zone) return p;
        }
    // With no point found, the test is marked failed but goes on with the origin, so the caller's
    // own zone check fails as well.
    ADD_FAILURE() << "no point of zone " << zone;
    return {};
}

// Exact string match of the wire label, such as "1" or "5A", against the zone table; an unknown
// wire marks the test failed and gives 0.
int ZoneOfWire(const QString& wire) {
    for (const TestZone& z : TestZones())
        if (wire.toStdString() == z.wire) return z.zone;
    ADD_FAILURE() << "no wire " << wire.toStdString();
    return 0;
}

// The centre of the port's rectangle; an unknown port marks the test failed and gives the origin.
QPointF PointOnPort(const QString& port) {
    for (const TestPort& p : TestPorts())
        if (port.toStdString() == p.port) return {(p.xLo + p.xHi) / 2.0, (p.yLo + p.yHi) / 2.0};
    ADD_FAILURE() << "no port " << port.toStdString();
    return {};
}

// Helpers that work the panel, the station and the instruments through their widgets, the way a
// trainee does, so each test exercises the program's own event handling.
class WizardTest : public StartedProgramTest {
protected:
    // The panel is looked up from picSW on every call rather than kept, so each helper reads the
    // live widgets.
    WizardPanel* Panel() const { return WizardPanel::Of(m->picSW()); }
    QLabel* Label(const char* name) const { return Find<QLabel>(m->picSW(), name); }
    QString Text(const char* name) const { return Label(name)->text(); }
    // The highlight is read from the WindowText role of the label's palette, which is where the
    // panel sets it.
    QColor TextColour(const char* name) const { return Label(name)->palette().color(QPalette::WindowText); }
    QLineEdit* Value() const { return Panel()->txtValue(); }
    // The meter's display text as shown, for example "050"; Reading turns it into what a trainee
    // would type.
    QString Volts() const { return mm()->lblVolts()->text(); }

    // Triggers a menu action found by its object name, as a click on the menu would.
    void Choose(std::string_view item) { Trigger(item); }
    // keyClicks sends one key event per character, so the value box's input rules apply, unlike
    // setText.
    void Type(const QString& keys) { QTest::keyClicks(Value(), keys); }
    void ClickOK() { QTest::mouseClick(Panel()->cmdOK(), Qt::LeftButton); }
    // "NoIn"'s first step: the amp probe on wire 1, In pressed and released.
    void ExpectFirstStepOfNoIn() const {
        // WizardStep is a float; whole steps compare equal to ints, but fractional ones such as
        // 2.2 must be compared with a float literal.
        EXPECT_EQ(program->sw.WizardStep, 1);
        EXPECT_EQ(Text("lblProbe"), "Current");
        EXPECT_EQ(Text("lblProbe1"), "Probe on Wire");
        EXPECT_EQ(Text("lblWire"), "1");
        EXPECT_EQ(Text("lblPress"), "Press and RELEASE the");
        EXPECT_EQ(Text("lblButton"), "In");
        // A wire step names a zone and leaves the port empty; a pressure step does the opposite,
        // as the transducer test shows.
        EXPECT_EQ(program->sw.ExpectedTestPoint.zone, 40);
        EXPECT_EQ(program->sw.ExpectedTestPoint.port, "");
        EXPECT_EQ(program->sw.ExpectedButton, "In");
    }

    // The station's buttons, pressed at their centres.
    void Press(const QString& button) {
        // Both spellings of Stop are accepted because the panel can show "STOP" while the expected
        // button is "Stop"; any other name presses nothing.
        if (button == "In") PressButton(*program, 240, 315);
        if (button == "Stop" || button == "STOP") PressButton(*program, 240, 735);
        if (button == "Out") PressButton(*program, 240, 1155);
    }
    void Release() { ReleaseButton(*program); }
    // "In up run Stop up": presses, releases, and the shifter's motion run out.
    void Operate(const std::string& actions) {
        // Words are split on whitespace and done in order: "up" releases, "run" runs out the
        // motion, and anything else is passed to Press, which ignores names it does not know.
        std::istringstream words(actions);
        for (std::string w; words >> w;) {
            if (w == "up") {
                Release();
            } else if (w == "run") {
                RunMotion();
            } else {
                Press(QString::fromStdString(w));
            }
        }
    }

    void ProbeOnWire(const QString& wire) {
        // The amp probe is dragged when it is active and the red probe otherwise, so with no
        // instrument or the transducer active the red probe is moved; the zone check then confirms
        // the drag landed on the wire.
        const int zone = ZoneOfWire(wire);
        const QPointF at = PointIn(zone);
        if (program->inst.ActiveInstrument == Instrument::AmpProbe)
            DragAmpProbe(at.x(), at.y());
        else
            DragRedProbe(at.x(), at.y());
        EXPECT_EQ(program->cs.ProbeZone, zone) << "wire " << wire.toStdString();
    }
    // The check compares the port the program records, so a drag that misses the port's rectangle
    // fails here rather than at OK.
    void TransducerOnPort(const QString& port) {
        const QPointF at = PointOnPort(port);
        DragTransducer(at.x(), at.y());
        EXPECT_EQ(QString::fromStdString(program->inst.TransducerPort), port);
    }
    // The three instrument buttons are clicked on their own forms, so es() or hs() must be open
    // when these are called.
    void UseVoltageProbes() { QTest::mouseClick(Find<QPushButton>(es(), "cmdProbes"), Qt::LeftButton); }
    void UseAmpProbe() { QTest::mouseClick(Find<QPushButton>(es(), "cmdAmpProbe"), Qt::LeftButton); }
    void UseTransducer() { QTest::mouseClick(Find<QPushButton>(hs(), "cmdPT"), Qt::LeftButton); }

    // The whole number the meter shows, as a trainee types it.
    QString Reading() const {
        // Only the part before the decimal point is kept, and the int round trip drops leading
        // zeros: "050" gives "50", "120.5" gives "120"; text that is not a number fails the test.
        bool ok = false;
        const int value = Volts().section('.', 0, 0).toInt(&ok);
        EXPECT_TRUE(ok) << Volts().toStdString();
        return QString::number(value);
    }

    // Does what the panel asks: the instrument onto the test point, the
    // button pressed and held or released; answers the meter's reading.
    QString FollowStep() {
        // The instrument is chosen from the panel's own words, so FollowStep tests that the texts
        // and the expected device agree.
        const QString device = Text("lblProbe");
        if (device == "Voltage") UseVoltageProbes();
        if (device == "Current") UseAmpProbe();
        // The wizard hands over the transducer itself at the first pressure step.
        if (device == "Pressure" && program->inst.ActiveInstrument != Instrument::Transducer) UseTransducer();
        // lblWire holds either a wire label or a port letter, depending on the phrase in
        // lblProbe1.
        if (Text("lblProbe1") == "Transducer on Port")
            TransducerOnPort(Text("lblWire"));
        else
            ProbeOnWire(Text("lblWire"));
        const QString button = Text("lblButton");
        // Case is ignored because the panel writes both "Hold" and "RELEASE"; any text without
        // HOLD counts as press and release.
        const bool hold = Text("lblPress").contains("HOLD", Qt::CaseInsensitive);
        // "NA" means no button is pressed at all, so the meter is read as it stands.
        if (button != "NA") {
            Press(button);
            if (!hold) Release();
            // The motion is run after the press, so the reading reflects the station once it has
            // settled, whether the button is still held or not.
            RunMotion();
        }
        // For a held button the reading is taken while the button is still down, which is when the
        // box asks for the value.
        const QString reading = Reading();
        if (button != "NA" && hold) Release();  // let go before typing
        return reading;
    }

    // Follows every step of the script until a box answers; "step=reading" per step.
    std::string FollowScript() {
        // At most eight steps, so a script that never reaches its diagnosis ends the loop instead
        // of hanging; it stops early once every expected box has been answered or the symptom has
        // been cleared.
        std::string path;
        for (int i = 0; i < 8 && !prompter.AllAnswered() && !program->sw.SymptomCode.empty(); ++i) {
            // The label is taken before OK, because a correct answer moves WizardStep on; a path
            // reads, for example, "1=100 2.2=0".
            const std::string step = StepLabel(program->sw.WizardStep);
            const QString reading = FollowStep();
            path += (path.empty() ? "" : " ") + step + "=" + reading.toStdString();
            // The reading is typed as shown, so a value the box refuses would leave an entry that
            // differs from the path.
            Type(reading);
            ClickOK();
        }
        return path;
    }

    // Amp probe on wire 1 with In, or Stop, pressed and released.
    void CurrentOnWire1(const QString& button) {
        // The amp probe is chosen before the drag, so ProbeOnWire moves the amp probe rather than
        // the red probe.
        UseAmpProbe();
        ProbeOnWire("1");
        Press(button);
        Release();
    }
};

// --- Every fault found through its symptom -------------------------------------------

struct FaultRow {
    // fault is the catalogue code passed to CrippleDevice; its row must sit at the same index as
    // in kFaultCatalogue.
    const char* fault;      // put into the circuit
    const char* operate;    // what the trainee does to see the symptom
    const char* symptom;    // the menu item chosen
    // An empty path means choosing the symptom names the component at once, with no step followed.
    const char* path;       // step=reading, as the meter showed them
    const char* component;  // the component named at the end
};

// clang-format off
const FaultRow kFaultRows[] = {
    {"FU1",         "In up run",                  "mnuSWFaultNoInOrOut",      "1=0",               "FU1"},
    {"FU2",         "In up run",                  "mnuSWFaultNoIn",           "1=100 2.2=0",       "FU2"},
    {"FU3",         "Out up run",                 "mnuSWFaultNoOut",          "1=100 2.2=0",       "FU3"},
    {"PB1.WS",      "In up run Stop up run",      "mnuSWFaultNoStopInOrOut",  "1=120",             "PB1WS"},
    {"PB1.PC",      "In up run",                  "mnuSWFaultNoInOrOut",      "1=120",             "PB1PC"},
    {"PB2.WS",      "run Out up run",             "mnuSWFaultINNoButton",     "1=300 2=50",        "PB2WS"},
    {"PB2.PC",      "In up run",                  "mnuSWFaultNoIn",           "1=0 2.1=0",         "PB2PC"},
    {"PB3.WS",      "run In up run",              "mnuSWFaultOutNoButton",    "1=300 2=50",        "PB3WS"},
    {"PB3.PC",      "Out up run",                 "mnuSWFaultNoOut",          "1=0 2.1=0",         "PB3PC"},
    {"R1.1.WS",     "run Out up run",             "mnuSWFaultINNoButton",     "1=300 2=0",         "R11WS"},
    {"R1.1.PC",     "In run up run",              "mnuSWFaultInWithButton",   "1=120",             "R11PC"},
    {"R1.2.WS",     "In up run Out up run",       "mnuSWFaultOutWithoutStop", "",                  "R12WS"},
    {"R1.2.PC",     "Out up run",                 "mnuSWFaultNoOut",          "1=0 2.1=120 3.1=0", "R12PC"},
    {"R1.3.WS",     "run Out up run",             "mnuSWFaultINNoButton",     "1=200",             "R13WS"},
    {"R1.3.PC",     "In up run",                  "mnuSWFaultNoIn",           "1=100 2.2=120 3.2=0", "R13PC"},
    {"R2.1.WS",     "run In up run",              "mnuSWFaultOutNoButton",    "1=300 2=0",         "R21WS"},
    {"R2.1.PC",     "Out run up run",             "mnuSWFaultOutWithButton",  "1=120",             "R21PC"},
    {"R2.2.WS",     "Out up run In up run",       "mnuSWFaultInWithoutStop",  "",                  "R22WS"},
    {"R2.2.PC",     "In up run",                  "mnuSWFaultNoIn",           "1=0 2.1=120 3.1=0", "R22PC"},
    {"R2.3.WS",     "run In up run",              "mnuSWFaultOutNoButton",    "1=200",             "R23WS"},
    {"R2.3.PC",     "Out up run",                 "mnuSWFaultNoOut",          "1=100 2.2=120 3.2=0", "R23PC"},
    {"R1.Coil",     "In up run",                  "mnuSWFaultNoIn",           "1=0 2.1=120 3.1=120", "R1Coil"},
    {"R2.Coil",     "Out up run",                 "mnuSWFaultNoOut",          "1=0 2.1=120 3.1=120", "R2Coil"},
    {"SolA.Coil",   "In up run",                  "mnuSWFaultNoIn",           "1=100 2.2=120 3.2=120", "SolACoil"},
    {"SolB.Coil",   "Out up run",                 "mnuSWFaultNoOut",          "1=100 2.2=120 3.2=120", "SolBCoil"},
    // The spool only sticks once the shifter has moved.
    {"Valve.Spool", "In up run Stop up run Out up run Stop up run In up run",
                                                  "mnuSWFaultInOutOnce",      "1=0 2=200 3=200",   "Valve"},
};
// clang-format on

class FaultFoundTest : public WizardTest, public ::testing::WithParamInterface<FaultRow> {};

// The fault goes in first, then Operate shows its symptom on the station, and only then is the
// symptom chosen, because the script's readings depend on that state.
TEST_P(FaultFoundTest, ScriptOfItsSymptomNamesTheFault) {
    const FaultRow& r = GetParam();
    CrippleDevice(*program, r.fault);
    Operate(r.operate);
    // Any other box on the way (a check, a bad reading, a wrong symptom) fails here.
    prompter.Expect(Found(r.component));
    Choose(r.symptom);
    EXPECT_EQ(FollowScript(), r.path);
    EXPECT_TRUE(prompter.AllAnswered());
    // A correct diagnosis removes the fault and resets the symptom and the step, as the last three
    // checks show.
    EXPECT_EQ(program->cs.FaultCode, "") << "the diagnosis clears the fault";
    EXPECT_EQ(program->sw.SymptomCode, "");
    EXPECT_EQ(program->sw.WizardStep, 0);
}

// Dots are removed because test names must be identifiers: "R1.1.WS" becomes "R11WS".
INSTANTIATE_TEST_SUITE_P(Faults, FaultFoundTest, ::testing::ValuesIn(kFaultRows), [](const auto& row) {
    std::string name(row.param.fault);
    std::erase(name, '.');
    return name;
});

TEST_F(WizardTest, EveryFaultHasItsRow) {
    // The two tables must match one for one and in order, so a fault added to the catalogue needs
    // a row at the same index.
    ASSERT_EQ(std::size(kFaultRows), kFaultCatalogue.size());
    for (std::size_t i = 0; i < kFaultCatalogue.size(); ++i)
        EXPECT_EQ(kFaultRows[i].fault, kFaultCatalogue[i].code);
}

// --- The panel --------------------------------------------------------------------

TEST_F(WizardTest, PanelStartsHiddenAndEmptyBelowTheBottomPanel) {
    QWidget* sw = m->picSW();
    EXPECT_FALSE(sw->isVisible());
    // The height is given in twips and turned into pixels through the program's scale, so it holds
    // at any screen scale.
    EXPECT_EQ(sw->height(), program->scale().PxY(1815));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Text("lblSW"), "Service Wizard Assistant");
    EXPECT_TRUE(Label("lblSW")->font().bold());
    EXPECT_EQ(Text("Label1"), "Place the");
    EXPECT_EQ(Text("lblProbe"), "");
    EXPECT_EQ(Text("lblProbe1"), "Probe on Wire");
    EXPECT_EQ(Text("lblWire"), "");
    EXPECT_EQ(Text("lblPress"), "Press and RELEASE the");
    EXPECT_EQ(Text("lblButton"), "");
    EXPECT_EQ(Text("lblButtonInd"), "BUTTON");
    EXPECT_EQ(Text("lblBox"),
              "Enter the Value that was displayed on the meter (when the button was pressed) to the right. "
              "WHOLE NUMERIC VALUES ONLY. No decimal points.");
    EXPECT_EQ(Text("Label5"),
              "When you are sure you are on the correct wire with the proper Test Device and have entered "
              "the Value, click OK");
    EXPECT_EQ(Panel()->cmdOK()->text(), "OK");
    EXPECT_EQ(Value()->text(), "");
    EXPECT_EQ(Value()->palette().color(QPalette::Base), kBlack);
    EXPECT_EQ(Value()->palette().color(QPalette::Text), kRed);
    EXPECT_TRUE(Value()->font().bold());
    EXPECT_TRUE(Value()->alignment() & Qt::AlignRight);
    // The three boxes a step fills are framed and grey, which sets them apart from the fixed words
    // around them.
    for (const char* box : {"lblProbe", "lblWire", "lblButton"}) {
        EXPECT_EQ(Label(box)->frameShape(), QFrame::Box) << box;
        EXPECT_EQ(Label(box)->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0)) << box;
    }
    // The highlight timer is idle until a step is shown; it fires once after 5000 ms.
    EXPECT_FALSE(Panel()->tmrSW()->isActive());
    EXPECT_EQ(Panel()->tmrSW()->interval(), 5000);
    EXPECT_EQ(program->sw.SymptomCode, "");
    EXPECT_EQ(program->sw.WizardStep, 0);
    EXPECT_FALSE(program->sw.ValueEntered);
    // The sentence reads left to right; the value box stands right of its instruction.
    EXPECT_LT(Label("Label1")->x(), Label("lblProbe")->x());
    EXPECT_LT(Label("lblProbe")->x(), Label("lblProbe1")->x());
    EXPECT_LT(Label("lblProbe1")->x(), Label("lblWire")->x());
    EXPECT_LT(Label("lblWire")->x(), Label("lblPress")->x());
    EXPECT_LT(Label("lblPress")->x(), Label("lblButton")->x());
    EXPECT_LT(Label("lblButton")->x(), Label("lblButtonInd")->x());
    EXPECT_LT(Label("lblBox")->geometry().right(), Value()->x());
}

TEST_F(WizardTest, SymptomShowsItsFirstStepHighlightedAndHidesTheAnswerList) {
    CrippleDevice(*program, "FU2");
    // The answer list is shown and LastButton is set beforehand, so the test can see that choosing
    // a symptom hides one and clears the other.
    m->picList()->show();
    program->cs.LastButton = "In";
    Choose("mnuSWFaultNoIn");
    EXPECT_TRUE(m->picSW()->isVisible());
    EXPECT_TRUE(m->picList()->isHidden());
    EXPECT_EQ(program->sw.SymptomCode, "NoIn");
    ExpectFirstStepOfNoIn();
    EXPECT_EQ(program->cs.LastButton, "") << "only a press after the instruction counts";
    for (const char* box : {"lblProbe", "lblWire", "lblButton"}) EXPECT_EQ(TextColour(box), kRed) << box;
    EXPECT_TRUE(Panel()->tmrSW()->isActive());
    // The open schematic gets its numbers, the wire label keeps its mode.
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgESNums().cacheKey());
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Hide Wire Numbers");
    // The schematic shows its numbers and the menu item reads "Hide Wire Numbers" even though
    // WireNumbersShown stays false, since the wizard sets the picture but not that mode.
    EXPECT_FALSE(program->inst.WireNumbersShown);
}

TEST_F(WizardTest, HighlightTurnsBlackWhenTheTimerTicks) {
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoInOrOut");
    QTimer* timer = Panel()->tmrSW();
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    // The tick is called directly first, then the real timer is tested below.
    WizardHighlightTick(*program);
    for (const char* box : {"lblProbe", "lblWire", "lblButton"}) EXPECT_EQ(TextColour(box), kBlack) << box;
    EXPECT_FALSE(timer->isActive());
    // The tick only changes colours; the step's texts stay as they were.
    EXPECT_EQ(Text("lblWire"), "3");
    // The real timer is wired to the tick.
    Choose("mnuSWFaultNoInOrOut");
    EXPECT_EQ(TextColour("lblWire"), kRed);
    // A 1 ms interval makes the wait short; qWaitFor polls for up to 5000 ms until the colour
    // turns black.
    timer->setInterval(1);
    timer->start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return TextColour("lblWire") == kBlack; }, 5000));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(WizardTest, NoFaultShowsOnlyItsMessage) {
    // Closing both schematics closes the meter too, so the test can check that with no fault the
    // wizard opens none of them.
    hs()->close();
    es()->close();  // the meter goes with the last schematic
    ASSERT_EQ(es(), nullptr);
    ASSERT_EQ(hs(), nullptr);
    ASSERT_EQ(mm(), nullptr);
    m->picList()->show();
    prompter.Expect("No fault has been generated.");
    Choose("mnuSWFaultNoIn");
    EXPECT_TRUE(m->picList()->isHidden());
    EXPECT_EQ(es(), nullptr);
    EXPECT_EQ(hs(), nullptr);
    EXPECT_EQ(mm(), nullptr);
    EXPECT_TRUE(m->picSW()->isHidden());
    EXPECT_EQ(Text("lblProbe"), "");
    EXPECT_EQ(Text("lblPress"), "Press and RELEASE the");
    // With no fault the symptom and step 1 are still recorded while the panel stays hidden, so
    // enabling later can show that step.
    EXPECT_EQ(program->sw.SymptomCode, "NoIn");
    EXPECT_EQ(program->sw.WizardStep, 1);
}

// A step already on the panel stays as it was when the next symptom finds no fault, though
// SymptomCode moves to the new symptom.
TEST_F(WizardTest, NoFaultLeavesAShownStepAsItWas) {
    CrippleDevice(*program, "PB1.WS");
    Choose("mnuSWFaultNoStopInOrOut");
    ClearFaults(*program);
    prompter.Expect("No fault has been generated.");
    Choose("mnuSWFaultInOutOnce");
    EXPECT_TRUE(m->picSW()->isVisible());
    EXPECT_EQ(Text("lblProbe"), "Voltage");
    EXPECT_EQ(Text("lblWire"), "4");
    EXPECT_EQ(Text("lblPress"), "Press and Hold the");
    EXPECT_EQ(Text("lblButton"), "Stop");
    EXPECT_EQ(program->sw.ExpectedTestPoint.zone, 3);
    EXPECT_EQ(program->sw.SymptomCode, "InOutOnce");
    EXPECT_EQ(program->sw.WizardStep, 1);
}

// Both "without Stop" items name their component at once, whatever fault is crippled; the panel is
// emptied and step 0 is set even from 3.2.
TEST_F(WizardTest, GoingWithoutStopOpensEverythingAndNamesTheInterlockAtOnce) {
    const struct {
        const char* item;
        const char* component;
    } rows[] = {{"mnuSWFaultInWithoutStop", "R22WS"}, {"mnuSWFaultOutWithoutStop", "R12WS"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        hs()->close();
        es()->close();  // the meter goes with the last schematic
        ASSERT_EQ(mm(), nullptr);
        CrippleDevice(*program, "SolB.Coil");  // whatever the fault is
        // A step mid-script is set by hand to show that the immediate diagnosis resets it to 0.
        program->sw.WizardStep = 3.2f;
        prompter.Expect(Found(r.component));
        Choose(r.item);
        EXPECT_TRUE(prompter.AllAnswered());
        EXPECT_NE(mm(), nullptr);
        EXPECT_NE(es(), nullptr);
        EXPECT_NE(hs(), nullptr);
        EXPECT_TRUE(m->picSW()->isVisible());
        EXPECT_EQ(program->cs.FaultCode, "");
        EXPECT_EQ(m->lbl(2)->text(), "All Devices Functioning Normally");
        EXPECT_EQ(program->sw.SymptomCode, "");
        EXPECT_EQ(program->sw.WizardStep, 0);
        EXPECT_EQ(Text("lblProbe"), "");
        EXPECT_EQ(Text("lblWire"), "");
        EXPECT_EQ(Text("lblButton"), "");
        EXPECT_EQ(Text("lblProbe1"), "Probe on Wire");
    }
}

TEST_F(WizardTest, ClosedSchematicOpensNumberedWithTheMeterOnVoltsAC) {
    // The transducer puts the dial at position 3, and closing the electrical schematic keeps the
    // meter, so the test can watch the wizard reopen one and turn the other.
    SelectPressureTransducer(*program);
    ASSERT_EQ(program->inst.DialPosition, 3);
    es()->close();
    ASSERT_NE(mm(), nullptr) << "the hydraulic schematic keeps the meter";
    CrippleDevice(*program, "FU2");
    Choose("mnuSWFaultNoIn");
    ASSERT_NE(es(), nullptr);
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgESNums().cacheKey());
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Hide Wire Numbers");
    EXPECT_FALSE(program->inst.WireNumbersShown);
    // The wizard puts the dial on position 1, VAC, with its picture, as its voltage and current
    // steps need.
    EXPECT_EQ(program->inst.DialPosition, 1);
    EXPECT_EQ(mm()->picDial()->picture().cacheKey(), mm()->DialImage(1).cacheKey());
    EXPECT_EQ(mm()->lblDesc()->text(), "VAC");
    EXPECT_TRUE(m->picSW()->isVisible());
}

TEST_F(WizardTest, StepTwoTwoOfNoInNeedsNoButton) {
    // The window must be active, or the focus check on the value box below cannot pass.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    CrippleDevice(*program, "FU2");
    Operate("In up run");
    Choose("mnuSWFaultNoIn");
    CurrentOnWire1("In");
    ASSERT_EQ(Reading(), "100");
    Type("100");
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 2.2f);
    EXPECT_EQ(Text("lblProbe"), "Voltage");
    EXPECT_EQ(Text("lblProbe1"), "Probe on Wire");
    EXPECT_EQ(Text("lblWire"), "9");
    EXPECT_EQ(Text("lblPress"), "No Button Necessary");
    EXPECT_EQ(Text("lblButton"), "NA");
    EXPECT_EQ(program->sw.ExpectedButton, "NA");
    EXPECT_EQ(Value()->text(), "");
    EXPECT_FALSE(program->sw.ValueEntered);
    // Entering a step clears the box, resets ValueEntered and puts the keyboard in the box.
    EXPECT_TRUE(Value()->hasFocus());
    // No push button pressed since the step was shown.
    UseVoltageProbes();
    ProbeOnWire("9");
    // LastButton is still empty because no button has been pressed since the step was shown; an NA
    // step accepts that.
    ASSERT_EQ(program->cs.LastButton, "");
    prompter.Expect(Found("FU2"));
    Type(Reading());
    ClickOK();
}

TEST_F(WizardTest, StopOnThePanelWhileTheCheckExpectsStop) {
    CrippleDevice(*program, "PB2.WS");
    Choose("mnuSWFaultINNoButton");
    // The panel writes "STOP" in capitals and "Release" in mixed case here, while ExpectedButton
    // keeps "Stop"; Press maps both spellings to the same button.
    EXPECT_EQ(Text("lblButton"), "STOP");
    EXPECT_EQ(Text("lblPress"), "Press and Release the");
    EXPECT_EQ(program->sw.ExpectedButton, "Stop");
    CurrentOnWire1("Stop");
    Type(Reading());
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 2);
    EXPECT_EQ(Text("lblProbe"), "Current");
    // The next step keeps the amp probe and names wire "5A", a label that is not a bare number.
    EXPECT_EQ(Text("lblWire"), "5A");
    EXPECT_EQ(Text("lblButton"), "STOP");
}

TEST_F(WizardTest, PressureStepHandsOverTheTransducerAndTheNextSymptomTheWireAgain) {
    CrippleDevice(*program, "FU2");
    Choose("mnuSWFaultInOutOnce");
    CurrentOnWire1("Stop");
    ASSERT_EQ(Reading(), "0");
    Type("0");
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 2);
    EXPECT_EQ(Text("lblProbe"), "Pressure");
    EXPECT_EQ(Text("lblProbe1"), "Transducer on Port");
    EXPECT_EQ(Text("lblWire"), "P");
    EXPECT_EQ(program->sw.ExpectedTestPoint.port, "P");
    EXPECT_EQ(program->sw.ExpectedTestPoint.zone, 0);
    // At the first pressure step the wizard itself makes the transducer active, shows it on the
    // hydraulic form, hides the amp probe and puts the dial at 3.
    EXPECT_EQ(program->inst.ActiveInstrument, Instrument::Transducer);
    EXPECT_TRUE(hs()->imgPT()->isVisible());
    EXPECT_FALSE(es()->imgAP()->isVisible());
    EXPECT_EQ(program->inst.DialPosition, 3);
    // Abandoned for another symptom: every text and expectation anew.
    Choose("mnuSWFaultNoIn");
    // A new symptom drops the pressure step's port and device and shows the first step afresh.
    ExpectFirstStepOfNoIn();
}

TEST_F(WizardTest, SwitchedOffAndOnShowsTheStepThatWasShowing) {
    QAction* item = Item("mnuTMOptEnableSW");
    // The one item toggles the wizard and its text always names the next action.
    EXPECT_EQ(item->text(), "Disable Service Wizard");
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoInOrOut");
    // The digits are typed before the switch, so the test can see that the box and ValueEntered
    // survive being disabled and enabled again.
    Type("12");
    item->trigger();
    EXPECT_EQ(item->text(), "Enable Service Wizard");
    EXPECT_TRUE(m->picSW()->isHidden());
    EXPECT_FALSE(Item("mnuSWFaultList")->isEnabled());
    EXPECT_EQ(program->sw.SymptomCode, "NoInOrOut");
    EXPECT_EQ(program->sw.WizardStep, 1);
    // Disabling hides the panel and greys the symptom list but keeps the symptom, the step, its
    // test point and the entry.
    EXPECT_EQ(program->sw.ExpectedTestPoint.zone, 2);
    EXPECT_TRUE(program->sw.ValueEntered);

    // With no fault, enabling is refused with this box, and the item, the panel and the list stay
    // disabled.
    ClearFaults(*program);
    prompter.Expect(
        "No Fault has been Generated. Simulate a Fault condition either by \r\n"
        "\"Crippling\" a device from the Menu \"Options\" or by \r\n"
        "Generating a Random Fault from the Menu \"Test Master\".");
    item->trigger();
    EXPECT_EQ(item->text(), "Enable Service Wizard");
    EXPECT_TRUE(m->picSW()->isHidden());
    EXPECT_FALSE(Item("mnuSWFaultList")->isEnabled());

    // Enabling with a fault in place shows the kept step of NoInOrOut again, not a fresh one for
    // the new fault.
    CrippleDevice(*program, "FU3");
    item->trigger();
    EXPECT_EQ(item->text(), "Disable Service Wizard");
    EXPECT_TRUE(m->picSW()->isVisible());
    EXPECT_TRUE(Item("mnuSWFaultList")->isEnabled());
    EXPECT_EQ(Text("lblProbe"), "Voltage");
    EXPECT_EQ(Text("lblWire"), "3");
    EXPECT_EQ(Text("lblPress"), "No Button Necessary");
    EXPECT_EQ(Text("lblButton"), "NA");
    EXPECT_EQ(Value()->text(), "12");
}

// --- The checks of a measurement -------------------------------------------------------

TEST_F(WizardTest, EachCheckAnswersItsFailureAndChangesNothing) {
    // The checks run in this order: a test point, an instrument, the right wire, a press since the
    // step was shown, the right button, the right kind of device, then a value; each failure keeps
    // the step.
    CrippleDevice(*program, "FU2");
    Operate("In up run");
    Choose("mnuSWFaultNoIn");  // current on wire 1, In pressed and released
    const auto expectKept = [this](const char* lastButton) {
        EXPECT_EQ(program->sw.WizardStep, 1);
        EXPECT_EQ(program->cs.LastButton, lastButton);
        EXPECT_EQ(Text("lblWire"), "1");
    };
    ASSERT_EQ(program->cs.ProbeZone, 0);  // the voltage probes parked off every wire
    prompter.Expect(kGreenLight);
    ClickOK();
    expectKept("");
    // Set directly, because no button can return to having no instrument.
    program->inst.ActiveInstrument = Instrument::None;  // as before the first choice
    prompter.Expect("Please select the proper Testing Device as Instructed");
    ClickOK();
    program->inst.ActiveInstrument = Instrument::VoltageProbes;
    ProbeOnWire("5");
    prompter.Expect("You are not on the correct wire.");
    ClickOK();
    ProbeOnWire("1");
    prompter.Expect("Press the indicated Push Button");  // the button comes before the device
    ClickOK();
    // Only the last press counts: In followed by Stop is a wrong button, even though In was
    // pressed.
    Press("In");
    Release();
    Press("Stop");
    Release();
    prompter.Expect("Wrong Push Button");
    ClickOK();
    expectKept("Stop");
    Press("In");
    Release();
    // The button check passes before the device check, so the voltage probes on the right wire
    // with In pressed still get this box.
    prompter.Expect(
        "Wrong Test Device: Press \"Check Current\" Button on the \r\nElectrical Schematic Form.");
    ClickOK();
    UseAmpProbe();
    ProbeOnWire("1");
    prompter.Expect("You didn't enter a value in the black box.");
    ClickOK();
    expectKept("In");
    // After every check has passed, 100 at step 1 leads to 2.2, as in the FU2 row.
    Type("100");
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 2.2f);
    EXPECT_TRUE(prompter.AllAnswered());
}

TEST_F(WizardTest, VoltageStepWithTheAmpProbeAsksForCheckVoltage) {
    CrippleDevice(*program, "R1.1.PC");
    Choose("mnuSWFaultInWithButton");  // voltage on wire 5, In held
    UseAmpProbe();
    ProbeOnWire("5");
    Press("In");
    // The value is typed while In is held, then OK is clicked with the wrong device.
    Type("120");
    prompter.Expect(
        "Wrong Test Device: Press \"Check Voltage\" Button on the \r\nElectrical Schematic Form.");
    ClickOK();
    // A failed check keeps the typed value and ValueEntered, unlike a reading that leads nowhere.
    EXPECT_EQ(Value()->text(), "120");
    EXPECT_TRUE(program->sw.ValueEntered);
    Release();
}

TEST_F(WizardTest, PressureStepWantsTheTransducerOnItsPort) {
    CrippleDevice(*program, "FU2");
    Choose("mnuSWFaultInOutOnce");
    CurrentOnWire1("Stop");
    Type("0");
    ClickOK();
    ASSERT_EQ(program->sw.WizardStep, 2);
    // The transducer, handed over at this step, touches no port yet, so the first check fails as
    // it does for a wire.
    prompter.Expect(kGreenLight);  // the transducer parked off every port
    ClickOK();
    // The voltage probes on a wire are reported as the wrong wire, not as the wrong device.
    UseVoltageProbes();
    ProbeOnWire("1");
    prompter.Expect("You are not on the correct wire.");
    ClickOK();
    UseTransducer();
    TransducerOnPort("A");
    // A port other than the step's is refused before the button is checked.
    prompter.Expect("You are not on the correct Port.");
    ClickOK();
    TransducerOnPort("P");
    Press("Stop");
    Release();
    Type(Reading());
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 3);
    EXPECT_EQ(Text("lblWire"), "A");
}

TEST_F(WizardTest, ReadingsThatLeadNowhereKeepTheStepAndClearTheEntry) {
    CrippleDevice(*program, "PB2.PC");
    Choose("mnuSWFaultNoIn");
    CurrentOnWire1("In");
    prompter.Expect(kWrongSymptom);
    // For PB2.PC, 300 matches no branch of step 1.
    Type("300");
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 1);
    EXPECT_EQ(Value()->text(), "");
    EXPECT_FALSE(program->sw.ValueEntered);
    // The entry, ValueEntered and LastButton are all cleared, so the same measurement must be made
    // again from the press.
    EXPECT_EQ(program->cs.LastButton, "");
    // The same measurement again, from the press.
    Press("In");
    Release();
    Type(Reading());
    ClickOK();
    ASSERT_EQ(program->sw.WizardStep, 2.1f);
    UseVoltageProbes();
    ProbeOnWire("5");
    Press("In");
    // At step 2.1 a value of 50 gets a different box from a wrong-symptom reading, but the step,
    // the entry and LastButton are handled in the same way.
    prompter.Expect("Bad reading. Check again.");
    Type("50");
    ClickOK();
    Release();
    EXPECT_EQ(program->sw.WizardStep, 2.1f);
    EXPECT_EQ(Text("lblWire"), "5");
    EXPECT_EQ(Value()->text(), "");
    EXPECT_FALSE(program->sw.ValueEntered);
    EXPECT_EQ(program->cs.LastButton, "");
}

TEST_F(WizardTest, DiagnosisClearsTheFaultAndLeavesThePanelWithEmptyBoxes) {
    CrippleDevice(*program, "PB1.WS");
    Choose("mnuSWFaultNoStopInOrOut");
    UseVoltageProbes();
    ProbeOnWire("4");
    Press("Stop");
    ASSERT_EQ(Reading(), "120");
    // The diagnosis box appears while Stop is still held, so OK is clicked before the release.
    prompter.Expect("Bad Component Found: PB1 contacts welded shut");
    Type("120");
    ClickOK();
    Release();
    EXPECT_TRUE(prompter.AllAnswered()) << "nothing follows the diagnosis";
    EXPECT_EQ(program->cs.FaultCode, "");
    EXPECT_EQ(m->lbl(2)->text(), "All Devices Functioning Normally");
    EXPECT_TRUE(m->picSW()->isVisible());
    EXPECT_EQ(Text("lblProbe"), "");
    EXPECT_EQ(Text("lblWire"), "");
    EXPECT_EQ(Text("lblButton"), "");
    EXPECT_EQ(Text("lblProbe1"), "Probe on Wire");
    EXPECT_EQ(Value()->text(), "");
    EXPECT_FALSE(program->sw.ValueEntered);
    EXPECT_EQ(program->sw.SymptomCode, "");
    EXPECT_EQ(program->sw.WizardStep, 0);
    // After the diagnosis the step and symptom are reset, but the expected point and button keep
    // the last step's values.
    EXPECT_EQ(program->sw.ExpectedTestPoint.zone, 3);
    EXPECT_EQ(program->sw.ExpectedButton, "Stop");
}

// --- The value box -------------------------------------------------------------------

TEST_F(WizardTest, ValueBoxTakesOnlyTheDigitsOfAReading) {
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoInOrOut");  // voltage on wire 3, no button
    Value()->setFocus();
    // None of these keys enters anything into an empty box: the digits 6 to 9, a letter, the
    // point, the minus sign, Return, Enter and Space.
    for (Qt::Key key : {Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_A, Qt::Key_Period, Qt::Key_Minus,
                        Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(Value(), key);
        EXPECT_EQ(Value()->text(), "") << key;
    }
    EXPECT_FALSE(program->sw.ValueEntered);
    // 1 and backspace: an empty box that counts as entered and reads 0.
    QTest::keyClick(Value(), Qt::Key_1);
    QTest::keyClick(Value(), Qt::Key_Backspace);
    EXPECT_EQ(Value()->text(), "");
    EXPECT_TRUE(program->sw.ValueEntered);
    UseVoltageProbes();
    ProbeOnWire("3");
    // The meter also shows 0 on wire 3 for FU1, so the empty entry is accepted as 0 and FU1 is
    // named.
    ASSERT_EQ(Reading(), "0");
    prompter.Expect(Found("FU1"));
    ClickOK();
}

TEST_F(WizardTest, ValueBoxHoldsFiveDigitsUpTo32767) {
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoInOrOut");
    // clang-format off
    const struct { const char* typed; const char* held; } rows[] = {
        {"3333" "3",   "3333"},   // 33333 does not fit
        {"5555" "5",   "5555"},
        {"32555",      "32555"},
        {"00000" "0",  "00000"},  // a sixth digit
        {"0050",       "0050"},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        Value()->clear();
        Type(r.typed);
        EXPECT_EQ(Value()->text(), r.held);
    }
    // A digit put in front counts as much as one at the end.
    Value()->setText("2555");
    Value()->setCursorPosition(0);
    // 42555 is above 32767 and is refused, while 3 in front makes 32555, which is allowed; the
    // cursor stays in front between the two keys.
    QTest::keyClick(Value(), Qt::Key_4);
    EXPECT_EQ(Value()->text(), "2555");
    QTest::keyClick(Value(), Qt::Key_3);
    EXPECT_EQ(Value()->text(), "32555");
    // The largest entry is only a reading that matches no row.
    UseVoltageProbes();
    ProbeOnWire("3");
    // 32555 is held but matches no branch of step 1, so it is answered as a wrong symptom.
    prompter.Expect(kWrongSymptom);
    ClickOK();
    EXPECT_EQ(program->sw.WizardStep, 1);
}

TEST_F(WizardTest, PastedTextIsHeldToTheRuleOfTypedKeys) {
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoInOrOut");
    Value()->setFocus();
    // clang-format off
    const struct { const char* pasted; const char* held; } rows[] = {
        {"12a",    ""},
        {"-1",     ""},
        {"678",    ""},
        {"123456", ""},       // six digits
        {"33333",  ""},       // past 32767
        {"1 2",    ""},
        {"\u0663", ""},       // a digit of another script
        {"3255",   "3255"},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pasted);
        Value()->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(r.pasted));
        // Shift+Insert, Ctrl+V and insert() must all give the same result, so the rule holds
        // whichever way text arrives.
        QTest::keyClick(Value(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(Value()->text(), QString::fromLatin1(r.held)) << "Shift+Insert";
        QTest::keyClick(Value(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Value()->text(), QString::fromLatin1(r.held)) << "Ctrl+V";
        Value()->clear();
        Value()->insert(QString::fromUtf8(r.pasted));  // what the middle button's paste does
        EXPECT_EQ(Value()->text(), QString::fromLatin1(r.held)) << "insert";
    }
}

TEST_F(WizardTest, LeadingZerosDoNotMatter) {
    CrippleDevice(*program, "PB2.WS");
    Choose("mnuSWFaultINNoButton");
    CurrentOnWire1("Stop");
    Type(Reading());
    ClickOK();
    ASSERT_EQ(program->sw.WizardStep, 2);
    ProbeOnWire("5A");
    Press("Stop");
    Release();
    // The meter pads the reading to "050"; Reading would give "50".
    ASSERT_EQ(Volts(), "050");
    prompter.Expect(Found("PB2WS"));
    // "0050" is taken as 50 and matches the reading.
    Type("0050");
    ClickOK();
}

TEST_F(WizardTest, ValueOfAnAbandonedScriptCountsForTheNextSymptom) {
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoIn");
    // The value typed for the first symptom is kept when the next symptom is chosen and counts as
    // entered.
    Type("12");
    Choose("mnuSWFaultNoInOrOut");
    EXPECT_EQ(Value()->text(), "12");
    EXPECT_TRUE(program->sw.ValueEntered);
    UseVoltageProbes();
    ProbeOnWire("3");
    // For NoInOrOut at step 1, 12 matches no branch, so the kept value is judged as if it had been
    // typed for this step.
    prompter.Expect(kWrongSymptom);
    ClickOK();
}

TEST_F(WizardTest, PointerOverThePanelPutsTheKeyboardInTheValueBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    CrippleDevice(*program, "FU1");
    Choose("mnuSWFaultNoInOrOut");
    QWidget* sw = m->picSW();
    // Points are mapped into the panel's coordinates, because the mouse move is sent to the panel
    // itself.
    const auto over = [sw](QWidget* w) { return w->mapTo(sw, w->rect().center()); };
    // Over the title, a box inside a frame, the closing instruction, and bare panel.
    const QPoint places[] = {over(Label("lblSW")), over(Label("lblProbe")), over(Label("Label5")),
                             QPoint(sw->width() - 5, sw->height() - 5)};
    for (const QPoint& at : places) {
        // Focus is moved away before each move, so each place proves on its own that hovering
        // gives the value box the keyboard.
        es()->picES()->setFocus();
        ASSERT_FALSE(Value()->hasFocus());
        QTest::mouseMove(sw, at);
        EXPECT_TRUE(Value()->hasFocus()) << at.x() << ", " << at.y();
    }
}

}  // namespace
}  // namespace voltaris::testing
