// The program for a screen reader, read through Qt's accessibility
// interfaces: the names and descriptions of the machine's controls, and
// the place and reading described as they change. And its labels under a
// dark desktop theme.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <vector>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/picture_box.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/meter.h"
#include "instruments/schematic_box.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/panel_routines.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

QString Text(QWidget* w, QAccessible::Text which) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(i, nullptr) << w->objectName().toStdString();
    return i ? i->text(which) : QString();
}
QString Name(QWidget* w) { return Text(w, QAccessible::Name); }
QString Description(QWidget* w) { return Text(w, QAccessible::Description); }

// A screen reader listens from the first window on.
class AccessibilityTest : public StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        QAccessible::setActive(true);
    }
    void TearDown() override {
        QAccessible::setActive(false);
        StartedProgramTest::TearDown();
    }
};

// No screen reader at first: the refreshes write no texts, and the one
// that starts listening finds them up to date at once.
class LateScreenReaderTest : public StartedProgramTest {
protected:
    void TearDown() override {
        QAccessible::setActive(false);
        StartedProgramTest::TearDown();
    }
};

struct NamedControl {
    const char* window;  // objectName of the child window, or "frmMain"
    const char* control;  // objectName; the window itself when equal
    const char* name;
};

// clang-format off
const NamedControl kNamedControls[] = {
    {"frmPB", "frmPB",        "Push-Button Station"},
    {"frmPB", "picPB",        "Push-button station"},
    {"frmPB", "areaIn",       "In"},
    {"frmPB", "areaStop",     "Stop"},
    {"frmPB", "areaOut",      "Out"},
    {"frmES", "picES",        "Electrical schematic drawing"},
    {"frmES", "imgRedProbe",  "Red voltage probe"},
    {"frmES", "imgBlkProbe",  "Black voltage probe"},
    {"frmES", "imgAP",        "Amp probe"},
    {"frmHS", "picHS",        "Hydraulic schematic drawing"},
    {"frmHS", "imgPT",        "Pressure transducer"},
    {"frmMM", "picDial",      "Dial"},
    {"frmMM", "cmdACDC",      "AC/DC selector"},
    {"frmTextHelp", "frmTextHelp", "Read Me"},
    {"frmTextHelp", "txtHelp", "Read me text"},
    {"frmMain", "picList",    "Answers"},
    {"frmMain", "txtLogic",   "Circuit logic and description"},
};
// clang-format on

TEST_F(AccessibilityTest, TheMachinesControlsCarryNamesAndDescriptions) {
    for (const NamedControl& c : kNamedControls) {
        SCOPED_TRACE(c.control);
        QWidget* root = QString::fromLatin1(c.window) == "frmMain" ? static_cast<QWidget*>(m)
                                                                  : m->findChild<QWidget*>(QString::fromLatin1(c.window));
        ASSERT_NE(root, nullptr);
        QWidget* w = Find(root, QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Name(w), QString::fromLatin1(c.name));
        if (QString::fromLatin1(c.window) != "frmMain") {
            EXPECT_FALSE(Description(w).isEmpty());
        }
    }
    // The meter, a window without a caption, says its reading in its name.
    EXPECT_EQ(Name(mm()), "Multimeter: 000.00 VAC");
    EXPECT_EQ(Name(Find(mm(), "picMeter")), "Multimeter: 000.00 VAC");
    EXPECT_EQ(Description(mm()->picDial()), "Volts AC");
}

TEST_F(AccessibilityTest, EachStationButtonIsAButtonOverItsRegionThatTheMouseGoesThrough) {
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(station()->picPB());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->childCount(), 3);
    const char* const names[3] = {"In", "Stop", "Out"};
    const char* const keys[3] = {"F5", "F6", "F7"};
    const QRect face(station()->picPB()->mapToGlobal(QPoint(0, 0)), station()->picPB()->size());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        QAccessibleInterface* b = picture->child(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->role(), QAccessible::Button);
        EXPECT_EQ(b->text(QAccessible::Name), QString::fromLatin1(names[i]));
        EXPECT_TRUE(b->text(QAccessible::Description).contains(QString::fromLatin1(keys[i])));
        EXPECT_TRUE(face.contains(b->rect()));
        // A press in the middle of the button still reaches the station's picture.
        QWidget* area = Find(station()->picPB(), QStringLiteral("area") + QString::fromLatin1(names[i]));
        const QPoint middle = station()->picPB()->mapFromGlobal(b->rect().center());
        EXPECT_EQ(station()->picPB()->childAt(middle), nullptr);
        QTest::mousePress(station()->picPB(), Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_EQ(program->cs.LastButton, names[i]);
        QTest::mouseRelease(station()->picPB(), Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_TRUE(area->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

// An instrument is painted on a layer over its whole drawing: a screen
// reader finds it where its picture is, and nowhere while it is put away.
TEST_F(AccessibilityTest, AnInstrumentIsWhereItsPictureIs) {
    DragLayer* red = es()->imgRedProbe();
    DragRedProbe(1740, 3870);
    QAccessibleInterface* probe = QAccessible::queryAccessibleInterface(red);
    ASSERT_NE(probe, nullptr);
    const QRect place(red->mapToGlobal(red->Place().topLeft()), red->Place().size());
    EXPECT_EQ(probe->rect(), place);
    QAccessibleInterface* drawing = QAccessible::queryAccessibleInterface(es()->picES());
    ASSERT_NE(drawing, nullptr);
    QAccessibleInterface* found = drawing->childAt(place.center().x(), place.center().y());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(QAccessible::Name), "Red voltage probe");
    SelectAmpProbe(*program);
    EXPECT_FALSE(probe->rect().isValid());
    EXPECT_TRUE(probe->state().invisible);
}

TEST_F(AccessibilityTest, TheDrawingDescribesWhereTheProbeIsAndWhatTheMeterReads) {
    QWidget* drawing = es()->picES();
    EXPECT_EQ(Description(drawing), "Red probe on no wire, Invalid Test Zone. Multimeter: 000.00 VAC.");
    DragRedProbe(1200, 3870);  // wire 9, live
    EXPECT_EQ(Description(drawing), "Red probe on the wire between FU2 and R1.3, Valid Test Zone. Multimeter: 120.00 VAC.");
    EXPECT_EQ(Name(mm()), "Multimeter: 120.00 VAC");
    // The wire's number only while the drawing shows the numbers.
    Trigger("mnuTMOptESNums");
    DragRedProbe(1200, 3880);
    EXPECT_EQ(Description(drawing), "Red probe on the wire between FU2 and R1.3, wire 9, Valid Test Zone. Multimeter: 120.00 VAC.");
    SelectAmpProbe(*program);
    EXPECT_TRUE(Description(drawing).startsWith("Amp probe on no wire, Invalid Test Zone. Multimeter: "));
    EXPECT_TRUE(Description(drawing).endsWith(" mVAC."));
}

// The place is said as the drawing shows it, whether or not the wire
// numbers are on it: a wire between two devices, or a stretch of a rail.
TEST_F(AccessibilityTest, TheProbesPlaceIsSaidInTheDrawingsWords) {
    struct Row {
        double x, y;  // hot spot, twips
        int zone;
        const char* place;
    };
    const Row rows[] = {
        {1200, 3870, 24, "the wire between FU2 and R1.3"},
        {600, 2085, 10, "the wire between the rung 1 split and R1.1"},
        {2700, 1725, 41, "the wire between the R1 coil and the common rail"},
        {2895, 2000, 42, "the common rail, between rung 1 and rung 2"},
    };
    for (const Row& r : rows) {
        DragRedProbe(r.x, r.y);
        ASSERT_EQ(program->cs.ProbeZone, r.zone) << r.place;
        EXPECT_TRUE(Description(es()->picES()).startsWith(QStringLiteral("Red probe on ") + QString::fromLatin1(r.place) +
                                                          QStringLiteral(", Valid Test Zone.")))
            << Description(es()->picES()).toStdString();
    }
}

TEST_F(LateScreenReaderTest, TheTextsAreWrittenWhenAScreenReaderStartsListening) {
    ASSERT_FALSE(QAccessible::isActive());
    QWidget* drawing = es()->picES();
    const QString before = drawing->accessibleDescription();
    DragRedProbe(1200, 3870);  // wire 9, live
    ASSERT_EQ(program->cs.ProbeZone, 24);
    EXPECT_EQ(drawing->accessibleDescription(), before);
    QAccessible::setActive(true);
    EXPECT_EQ(Description(drawing), "Red probe on the wire between FU2 and R1.3, Valid Test Zone. Multimeter: 120.00 VAC.");
    EXPECT_EQ(Name(mm()), "Multimeter: 120.00 VAC");
    // From then on each refresh writes them.
    DragRedProbe(3150, 2000);
    EXPECT_EQ(Description(drawing), "Red probe on no wire, Invalid Test Zone. Multimeter: 000.00 VAC.");
}

// The shifter's window says how the shifter moves: the symptom a trainee
// looks for. (The end of a stroke is also raised as an alert, which the
// offscreen platform, with no accessibility bridge, does not pass on.)
// Under the logic text the answers are hidden from a screen reader, as
// from the eye; uncovered, they are there to read and choose.
TEST_F(AccessibilityTest, TheAnswersUnderTheLogicTextAreHiddenFromAScreenReader) {
    const bool logicShown = m->txtLogic()->isVisible(), listShown = m->picList()->isVisible();
    m->picList()->show();
    m->txtLogic()->show();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m->picList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), "Answers");
    EXPECT_TRUE(list->state().invisible);
    EXPECT_EQ(list->childCount(), 0);
    m->txtLogic()->hide();
    EXPECT_FALSE(list->state().invisible);
    EXPECT_GT(list->childCount(), 0);
    m->txtLogic()->setVisible(logicShown);
    m->picList()->setVisible(listShown);
}

TEST_F(AccessibilityTest, AboutIsADialog) {
    Trigger("mnuHelpAbout");
    QWidget* about = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmAbout" && w->isVisible()) about = w;
    ASSERT_NE(about, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(about);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Dialog);
    EXPECT_EQ(a->text(QAccessible::Name), about->windowTitle());
    about->close();
}

TEST_F(AccessibilityTest, TheShifterSaysHowItMoves) {
    EXPECT_EQ(Description(hc()), "The shifter is stopped at the centre.");
    PressButton(*program, 240, 315);  // In
    ReleaseButton(*program);
    program->MotionTimer()->stop();
    EXPECT_EQ(Description(hc()), "The shifter is moving in.");
    RunMotion();
    EXPECT_EQ(Description(hc()), "The shifter is stopped at the In end.");
    // Stopped by Stop on the way out: part way.
    PressButton(*program, 240, 735);
    ReleaseButton(*program);
    PressButton(*program, 240, 1155);  // Out
    ReleaseButton(*program);
    program->MotionTimer()->stop();
    for (int i = 0; i < 3; ++i) program->MotionTimerTick();
    EXPECT_EQ(Description(hc()), "The shifter is moving out.");
    PressButton(*program, 240, 735);
    ReleaseButton(*program);
    RunMotion();
    EXPECT_EQ(Description(hc()), "The shifter is stopped part way.");
}

TEST_F(AccessibilityTest, TheHydraulicDrawingDescribesThePortAndThePressure) {
    EXPECT_EQ(Description(hs()->picHS()), "Pressure transducer not in use. Multimeter: 000.00 VAC.");
    SelectPressureTransducer(*program);
    EXPECT_EQ(Description(hs()->picHS()), "Pressure transducer on no port, Invalid Test Point. Multimeter: 000.00 mVDC.");
    EXPECT_EQ(Description(es()->picES()), "No electrical probe in use. Multimeter: 000.00 mVDC.");
    DragTransducer(1515, 2295);  // P, 200 PSI
    EXPECT_EQ(Description(hs()->picHS()), "Pressure transducer on port P (the pump line below the valve), Valid Test Point. Multimeter: 200.00 mVDC.");
    EXPECT_EQ(Description(mm()->picDial()), "Millivolts DC");
}

TEST_F(AccessibilityTest, TheMeterSwitchedOffSaysSo) {
    mm()->ShowDial(kDialOff, DialViewFor(kDialOff, program->inst.ActiveInstrument, 0));
    EXPECT_EQ(Name(mm()), "Multimeter: off");
    // Closed, it is gone from the drawing's description.
    program->inst.DialPosition = kDialVoltsAC;
    program->windows.mmIfOpen()->close();
    program->windows.esIfOpen()->ShowZoneLamp(false);
    EXPECT_EQ(Description(es()->picES()), "Red probe on no wire, Invalid Test Zone.");
}

// --- A dark desktop theme ----------------------------------------------------------------

TEST(Contrast, RatiosAreTheGuidelinesOnes) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(ContrastRatio(Qt::black, QColor(255, 0, 0)), 5.25, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_EQ(ReadableTextOn(QColor(0xC0, 0xC0, 0xC0)), QColor(Qt::black));
    EXPECT_EQ(ReadableTextOn(QColor(0, 0, 0x80)), QColor(Qt::white));
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

class DarkThemeTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        saved_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        StartProgram();
        m = program->mainWindow();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        QApplication::setPalette(saved_);
    }

    // Every visible text control that sets its own background, with its contrast.
    struct Reading {
        QString name;
        double contrast;
    };
    std::vector<Reading> OwnBackgrounds() const {
        std::vector<Reading> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QWidget* w : top->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                const QPalette& p = w->palette();
                const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                                  qobject_cast<QRadioButton*>(w) || qobject_cast<QPushButton*>(w);
                if (!text) continue;
                if (p.isBrushSet(QPalette::Active, QPalette::Window))
                    found.push_back({w->objectName(), ContrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window))});
                if (qobject_cast<QPushButton*>(w) && p.isBrushSet(QPalette::Active, QPalette::Button))
                    found.push_back({w->objectName(), ContrastRatio(p.color(QPalette::ButtonText), p.color(QPalette::Button))});
            }
        }
        return found;
    }
    // Every visible label whose text colour comes from its window, against
    // the nearest background painted under it.
    std::vector<Reading> InheritedText() const {
        std::vector<Reading> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QLabel* l : top->findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().isEmpty()) continue;
                // A colour the design gives the text itself is the design's.
                if (l->palette().isBrushSet(QPalette::Active, QPalette::WindowText)) continue;
                QColor back = l->palette().color(QPalette::Window);
                for (QWidget* w = l; w; w = w->isWindow() ? nullptr : w->parentWidget())
                    if (w->autoFillBackground() && w->palette().isBrushSet(QPalette::Active, QPalette::Window)) {
                        back = w->palette().color(QPalette::Window);
                        break;
                    }
                found.push_back({l->objectName(), ContrastRatio(l->palette().color(QPalette::WindowText), back)});
            }
        }
        return found;
    }
    // Every text box, shown or not, whose background the program sets.
    std::vector<Reading> TextBoxes() const {
        std::vector<Reading> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QPlainTextEdit* box : top->findChildren<QPlainTextEdit*>()) {
                const QPalette& p = box->palette();
                if (p.isBrushSet(QPalette::Active, QPalette::Base))
                    found.push_back({box->objectName(), ContrastRatio(p.color(QPalette::Text), p.color(QPalette::Base))});
            }
        return found;
    }
    void ExpectReadable() const {
        const std::vector<Reading> boxes = TextBoxes();
        EXPECT_GE(boxes.size(), 2u) << "the logic text and the read-me panel";
        for (const Reading& r : boxes) EXPECT_GE(r.contrast, 4.5) << r.name.toStdString();
        const std::vector<Reading> own = OwnBackgrounds();
        EXPECT_GE(own.size(), 7u);
        for (const Reading& r : own) EXPECT_GE(r.contrast, 4.5) << r.name.toStdString();
        for (const Reading& r : InheritedText()) EXPECT_GE(r.contrast, 4.5) << r.name.toStdString();
    }

    QPalette saved_;
    frmMain* m = nullptr;
};

TEST_F(DarkThemeTest, EveryLabelReadsOnItsBackgroundAtStartUp) {
    ASSERT_EQ(QApplication::palette().color(QPalette::Window), DarkPalette().color(QPalette::Window));
    ExpectReadable();
}

TEST_F(DarkThemeTest, TheHelpWindowsTextReadsOnItsGrey) {
    program->windows.Help();
    const std::vector<Reading> boxes = TextBoxes();
    ASSERT_GE(boxes.size(), 3u);
    for (const Reading& r : boxes) EXPECT_GE(r.contrast, 4.5) << r.name.toStdString();
}

TEST_F(DarkThemeTest, EveryLabelStillReadsWhileTheCircuitRunsAndWithTheWireLabel) {
    Trigger("mnuTMOptESNums");
    program->inst.ProbeX = 1200;  // the red probe's tip on wire 9
    program->inst.ProbeY = 3870;
    PressButton(*program, 240, 315);  // In, held: the activity colours change
    ASSERT_TRUE(program->windows.esIfOpen()->lblWire()->isVisible());
    ExpectReadable();
    ReleaseButton(*program);
    PressButton(*program, 240, 735);  // Stop
    ExpectReadable();
    ReleaseButton(*program);
}

}  // namespace
}  // namespace voltaris::test_support
