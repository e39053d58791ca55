/*
 * Drives a started simulation program through simulated button presses, instrument drags, menu
 * commands and window closes, then checks what its schematic windows, meter and error log show.
 * InstrumentTest, built on StartedProgramTest, supplies the program, the prompter that answers
 * messages, and short readers for label text, palette colours and dial pictures. The parameterized
 * suites take rows from constant tables, and each row's name becomes its gtest instance name.
 * Readings and captions are compared as exact strings, pictures by pixmap cache key or pixel by
 * pixel, and places in pixels converted from twips through the program's own scale. Later groups
 * render the SVG drawings and check them against the zone and port tables, and compare a window's
 * backing store with a fresh paint after drags, label changes and reopening.
 */
#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <system_error>

#include "app/child_window.h"
#include "app/controls.h"
#include "app/frmMain.h"
#include "app/label_memory.h"
#include "shell/window_menu.h"
#include "app/picture_box.h"
#include "core/activity.h"
#include "core/zone_map.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/meter.h"
#include "instruments/port_map.h"
#include "instruments/schematic_box.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "tests/test_support.h"

// Q_INIT_RESOURCE may not be used inside a namespace, so registering the "assets" resources is
// done in this global function. Render calls it before loading any ":/" drawing.
static void InitDrawings() { Q_INIT_RESOURCE(assets); }

namespace voltaris::test_support {
namespace {

// Exact pure green and red. QColor comparison covers every component, so a lamp or label set to
// any other shade fails these checks.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The station's buttons, pressed at their centres.
void PressIn(Program& p) { PressButton(p, 240, 315); }
// The three station buttons share x 240 and lie 420 apart going down: In at 315, Stop at 735 and
// Out at 1155.
void PressStop(Program& p) { PressButton(p, 240, 735); }
void PressOut(Program& p) { PressButton(p, 240, 1155); }
// Release takes no position, unlike the presses. These free functions take the Program so the
// Operation lambdas in the case tables can call them without a fixture.
void Release(Program& p) { ReleaseButton(p); }
using Operation = std::function<void(Program&)>;

// Fixture for every instrument test. Tests reach the windows only through these helpers and the
// base class, so a renamed widget shows up here and in the tables below.
class InstrumentTest : public StartedProgramTest {
protected:
    // Readings are compared as text, so the format matters: volts carry two decimals as "120.00",
    // amp-probe readings three digits as "050", and an overrange reads "OL".
    QString Volts() const { return mm()->lblVolts()->text(); }
    QString Unit() const { return mm()->lblDesc()->text(); }
    QLabel* Label(QWidget* root, const char* name) const { return Find<QLabel>(root, name); }
    // Back and TextColour read the palette a widget was given, not painted pixels, so they check
    // what the program set even where the widget is hidden or covered.
    QColor Back(QWidget* root, const char* name) const {
        return Find(root, name)->palette().color(QPalette::Window);
    }
    QColor TextColour(QWidget* root, const char* name) const {
        return Find(root, name)->palette().color(QPalette::WindowText);
    }
    // A pixmap copy keeps its cache key, so equal keys mean the dial holds the very picture
    // DialImage gives for that position, not merely one that looks the same.
    bool DialShows(int position) const {
        return mm()->picDial()->picture().cacheKey() == mm()->DialImage(position).cacheKey();
    }
    // Left and top of a control inside its picture box, twips.
    QPointF PlaceTw(const QWidget* w) const { return {program->scale().TwX(w->x()), program->scale().TwY(w->y())}; }
    // A drag layer reports its own twip place, which is the place of its picture on the layer,
    // instead of the widget's x and y scaled.
    static QPointF PlaceTw(const DragLayer* w) { return {w->LeftTw(), w->TopTw()}; }

    // The free functions are named in full because these members hide them; an unqualified
    // PressIn() here would call itself.
    void PressIn() { voltaris::test_support::PressIn(*program); }
    void PressStop() { voltaris::test_support::PressStop(*program); }
    void PressOut() { voltaris::test_support::PressOut(*program); }
    void Release() { voltaris::test_support::Release(*program); }

    // Reads the whole Error.log in the program's folder(). A file that cannot be opened gives an
    // empty string, so comparing it with an expected entry fails instead of stopping the test.
    std::string Log() const {
        QFile f(QString::fromStdString(folder() + "Error.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
};

// --- Start-up ---------------------------------------------------------------

TEST_F(InstrumentTest, StartUpEndsWithTheVoltageProbesOnVoltsAC) {
    // Asserted first because every later check dereferences these three windows.
    ASSERT_TRUE(es() && hs() && mm());
    EXPECT_TRUE(program->presence.ESOpen && program->presence.HSOpen && program->presence.MeterOpen);
    EXPECT_EQ(program->inst.ActiveInstrument, Instrument::VoltageProbes);
    EXPECT_TRUE(es()->imgRedProbe()->isVisible());
    EXPECT_TRUE(es()->imgBlkProbe()->isVisible());
    EXPECT_FALSE(es()->imgAP()->isVisible());
    EXPECT_FALSE(hs()->imgPT()->isVisible());
    // The corner is compared in pixels. The park place of 3150, 2000 twips goes through the same
    // scale the program uses, so rounding agrees on both sides.
    EXPECT_EQ(es()->imgRedProbe()->Corner(), QPoint(program->scale().PxX(3150), program->scale().PxY(2000)));
    EXPECT_EQ(program->inst.ProbeX, 3150);
    EXPECT_EQ(program->inst.ProbeY, 2000);
    // Zone 0 is off every wire, so the lamp shows the invalid caption in red, as the OffEveryWire
    // probe case also expects.
    EXPECT_EQ(program->cs.ProbeZone, 0);
    EXPECT_EQ(Label(es(), "lblValidTP")->text(), "Invalid Test Zone");
    EXPECT_EQ(TextColour(es(), "lblValidTP"), kRed);
    EXPECT_EQ(Back(es(), "shpON"), kRed);
    EXPECT_EQ(Volts(), "000.00");
    EXPECT_EQ(Unit(), "VAC");
    EXPECT_TRUE(mm()->lblVolts()->isVisible() && mm()->lblDesc()->isVisible());
    // Position 1 is the one that shows "VAC", and the dial must hold that position's own picture.
    EXPECT_EQ(program->inst.DialPosition, 1);
    EXPECT_TRUE(DialShows(1));
    EXPECT_TRUE(Find(mm(), "picRedPlug")->isVisible());
    EXPECT_TRUE(Find(mm(), "picBlkPlug")->isVisible());
    EXPECT_FALSE(Find(mm(), "picAmpPlug")->isVisible());
    EXPECT_FALSE(Find(mm(), "picMAmpPlug")->isVisible());
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit Ready");
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), "Circuit Ready");
    // The electrical item offers Hide because that window is shown. The hydraulic item still
    // offers Open although its window is open; its first use only shows it, as
    // HiddenHydraulicSchematicKeepsFollowingThePressure checks.
    EXPECT_EQ(Item("mnuOpenES")->text(), "Hide Electrical Schematic");
    EXPECT_EQ(Item("mnuOpenHS")->text(), "Open Hydraulic Schematic");
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Show Wire Numbers");
    EXPECT_EQ(Item("mnuToolsProbes")->text(), "Hide Voltage Probes");
}

TEST_F(InstrumentTest, WindowsStandWhereTheirLoadsPutThem) {
    // The main window's pixel width is converted to twips and rounded, because the placements are
    // checked in whole twips.
    const int mainWidth = qRound(program->scale().TwX(program->mainWindow()->width()));
    EXPECT_EQ(es()->WidthTw(), 4110);
    EXPECT_EQ(es()->TopTw(), 0);
    // The electrical window stands 180 twips inside the main window's right edge. With a main
    // width of 12000 twips its left would be 12000 − 4110 − 180 = 7710.
    EXPECT_EQ(es()->LeftTw(), mainWidth - (4110 + 180));
    EXPECT_EQ(mm()->WidthTw(), 2250);
    EXPECT_EQ(mm()->HeightTw(), 4500);
    EXPECT_EQ(mm()->TopTw(), 0);
    // The meter stands right of the windows from hcIfOpen and pbIfOpen, with a 120-twip gap.
    EXPECT_EQ(mm()->LeftTw(), program->windows.hcIfOpen()->WidthTw() + program->windows.pbIfOpen()->WidthTw() + 120);
    EXPECT_EQ(hs()->LeftTw(), 0);
    // The hydraulic window starts directly under the bottom edge of the window hcIfOpen returns.
    EXPECT_EQ(hs()->TopTw(), program->windows.hcIfOpen()->TopTw() + program->windows.hcIfOpen()->HeightTw());
    EXPECT_EQ(hs()->windowTitle(), "Hydraulic Schematic");
    EXPECT_EQ(es()->windowTitle(), "Electrical Schematic");
    // The whole drawing and the label under it fit in the hydraulic window.
    QWidget* label1 = Find(hs(), "Label1");
    // Both geometries are relative to hs()->widget(), which must contain them whole, so neither
    // the drawing nor its caption is clipped at the right or bottom.
    EXPECT_TRUE(hs()->widget()->rect().contains(label1->geometry()));
    EXPECT_TRUE(hs()->widget()->rect().contains(hs()->picHS()->geometry()));
}

// One expected control: its object name, its caption and its place. The place is in twips and is
// converted to pixels by the program's scale when checked.
struct ControlPlace {
    const char* name;
    const char* caption;  // nullptr: not a text control
    double left, top, width, height;  // twips in its parent; width 0: sizes itself
};

// clang-format off
const ControlPlace kESControls[] = {
    {"cmdProbes",   "Check Voltage",    0,    0,    1305,  255},
    {"lblActivity", nullptr,            1320, 0,    1425,  255},
    {"cmdAmpProbe", "Check Current",    2760, 0,    1305,  255},
    {"picES",       nullptr,            0,    240,  4050, 5400},
    {"imgBlkProbe", nullptr,            3150, 840,  480,   480},
    {"imgAP",       nullptr,            3600, 480,  420,  1050},
    {"shpON",       nullptr,            120,  5100, 180,   180},
    {"lblValidTP",  nullptr,            360,  5100, 0,       0},
    {"lblCyl(0)",   "CYLINDER IN",      2940, 1620, 1035,  150},
    {"lblCyl(1)",   "CYLINDER OUT",     2940, 2740, 1035,  150},
    {"lblCyl(2)",   "CYLINDER IN",      2940, 3780, 1035,  150},
    {"lblCyl(3)",   "CYLINDER OUT",     2940, 4365, 1035,  150},
    {"Label1(0)",   "X2",               90,   0,    0,       0},
    {"Label1(1)",   "X1-Common",        2520, 0,    0,       0},
    {"picPB1Dn",    nullptr,            1395, 900,  345,   345},
    {"picPB2Dn",    nullptr,            780,  1395, 345,   360},
    {"picPB3Dn",    nullptr,            780,  2550, 345,   360},
};
// Rows of width 0, such as the lamp caption, size themselves to their text, so only their corner
// is checked.
const ControlPlace kHSControls[] = {
    {"cmdPT",       "Check Pressure",   960,  0,    1455,  255},
    {"lblActivity", nullptr,            2400, 0,    1425,  255},
    {"picHS",       nullptr,            150,  270,  4635, 2805},
    {"imgPT",       nullptr,            4080, 2160, 480,   480},
    {"shpON",       nullptr,            120,  2520, 180,   180},
    {"lblValidTP",  nullptr,            360,  2520, 0,       0},
    {"Label1",      "Normal System Pressure = 200 PSI", 120, 3120, 4695, 255},
};
// The meter's picture covers its whole 2250 by 4500 twip face, the window size
// WindowsStandWhereTheirLoadsPutThem checks. The dial, readouts, buttons and the four jack plugs
// lie on it.
const ControlPlace kMMControls[] = {
    {"picMeter",    nullptr,            0,    0,    2250, 4500},
    {"picDial",     nullptr,            0,    1740, 2250, 1500},
    {"lblVolts",    nullptr,            300,  840,  1680,  450},
    {"lblDesc",     nullptr,            360,  600,  1620,  255},
    {"cmdMinus",    "-",                120,  1500, 255,   255},
    {"cmdPlus",     "+",                1920, 1500, 255,   255},
    {"cmdACDC",     "A/D",              120,  3300, 345,   195},
    {"picAmpPlug",  nullptr,            90,   3720, 360,   660},
    {"picMAmpPlug", nullptr,            660,  3720, 360,   660},
    {"picBlkPlug",  nullptr,            1230, 3720, 360,   660},
    {"picRedPlug",  nullptr,            1770, 3720, 360,   660},
};
// clang-format on

TEST_F(InstrumentTest, ControlsAreLaidOutWithTheirNames) {
    // Generic lambda. Taking the table by const auto& keeps its array length, so the range loop
    // runs over any of the three tables.
    const auto check = [this](QWidget* root, const auto& table) {
        for (const ControlPlace& c : table) {
            // Puts the row's name into every failure message from this iteration.
            SCOPED_TRACE(c.name);
            QWidget* w = Find(root, c.name);
            // An ASSERT inside a lambda returns only from the lambda. A missing control therefore
            // ends that table's check, and the next table still runs.
            ASSERT_NE(w, nullptr);
            // An instrument's place is its picture's on the layer over the drawing.
            auto* layer = qobject_cast<DragLayer*>(w);
            // A drag layer covers the drawing, so its widget geometry would be the layer's own;
            // Place gives where its picture stands.
            const QRect place = layer ? layer->Place() : w->geometry();
            EXPECT_EQ(place.topLeft(), QPoint(program->scale().PxX(c.left), program->scale().PxY(c.top)));
            // Width 0 marks a self-sizing control whose size depends on its caption and font.
            if (c.width > 0) {
                EXPECT_EQ(place.size(), QSize(program->scale().PxX(c.width), program->scale().PxY(c.height)));
            }
            // A caption is compared only on a button or a label. Any other widget with a caption
            // in the table passes unchecked.
            if (!c.caption) continue;
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                EXPECT_EQ(b->text(), c.caption);
            }
            if (auto* l = qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(l->text(), c.caption);
            }
        }
    };
    check(es(), kESControls);
    check(hs(), kHSControls);
    check(mm(), kMMControls);
}

// --- Multimeter ---------------------------------------------------------------

TEST_F(InstrumentTest, MeterDisplayIsRedArialRightAlignedOnTheCase) {
    // The two readouts with their point sizes. EXPECT_DOUBLE_EQ allows only a few units of
    // rounding, so 20.25 and 9.75 must be kept as set.
    const struct {
        QLabel* label;
        double points;
    } readouts[] = {{mm()->lblVolts(), 20.25}, {mm()->lblDesc(), 9.75}};
    for (const auto& r : readouts) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        EXPECT_EQ(r.label->font().family(), "Arial");
        EXPECT_DOUBLE_EQ(r.label->font().pointSizeF(), r.points);
        // Only the horizontal flag is tested; any vertical alignment passes.
        EXPECT_TRUE(r.label->alignment() & Qt::AlignRight);
        EXPECT_EQ(r.label->palette().color(QPalette::WindowText), kRed);
        // Without a background fill of their own, the readouts let the meter's picture show behind
        // the digits.
        EXPECT_FALSE(r.label->autoFillBackground());
    }
    EXPECT_TRUE(mm()->windowFlags() & Qt::FramelessWindowHint);
}

// All three dial buttons raise the same message and change nothing. Only the AC/DC button has an
// empty tooltip.
TEST_F(InstrumentTest, DialButtonsOnlySayTheFunctionIsDisabled) {
    const struct {
        const char* name;
        const char* tip;
    } buttons[] = {{"cmdMinus", "Turn the Dial Counter-clockwise"},
                   {"cmdPlus", "Turn the Dial Clockwise"},
                   {"cmdACDC", ""}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = Find<QPushButton>(mm(), b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), b.tip);
        // The message is expected before the click so the prompter can answer it while the click
        // runs. AllAnswered then proves the message appeared.
        prompter.Expect("This function disabled in this application");
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(prompter.AllAnswered());
        EXPECT_EQ(program->inst.DialPosition, 1);
        EXPECT_TRUE(DialShows(1));
        EXPECT_EQ(Volts(), "000.00");
        EXPECT_EQ(Unit(), "VAC");
    }
}

// The meter closes with the electrical window only when the hydraulic one is already closed. A
// later reading must build it again on the remembered dial position.
TEST_F(InstrumentTest, MeterOpenedAgainByAReadingShowsItsFunctionAtOnce) {
    hs()->close();
    es()->close();  // no hydraulic schematic: the meter goes too
    EXPECT_FALSE(program->presence.MeterOpen);
    EXPECT_EQ(mm(), nullptr);
    EXPECT_EQ(program->inst.DialPosition, 1);
    // A press of In makes the circuit send a reading, which opens the meter again.
    PressIn();  // a reading arrives
    ASSERT_NE(mm(), nullptr);
    EXPECT_TRUE(program->presence.MeterOpen);
    EXPECT_TRUE(DialShows(1));
    EXPECT_EQ(Unit(), "VAC");
    EXPECT_EQ(Volts(), "000.00");
    EXPECT_TRUE(mm()->lblVolts()->isVisible());
    EXPECT_TRUE(Find(mm(), "picRedPlug")->isVisible());
}

// Each of the kDialPositionCount pictures must be drawn, sized to the dial in device pixels, and
// differ from every picture before it.
TEST_F(InstrumentTest, EveryDialPositionHasAPictureOfItsOwn) {
    std::vector<QImage> dials;
    for (int p = 0; p < kDialPositionCount; ++p) {
        SCOPED_TRACE(p);
        const QImage image = mm()->DialImage(p).toImage();
        ASSERT_FALSE(image.isNull());
        // Pixmaps hold device pixels, so a dial 100 pixels wide at a ratio of 2 needs a 200-pixel
        // image. QSize times a ratio rounds each side.
        EXPECT_EQ(image.size(), mm()->picDial()->size() * mm()->devicePixelRatioF());
        // Something is drawn: not one colour all over.
        const QRgb first = image.pixel(0, 0);
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x) drawn = image.pixel(x, y) != first;
        EXPECT_TRUE(drawn);
        // Compares with every earlier position; the message names the position the picture
        // repeats.
        for (std::size_t other = 0; other < dials.size(); ++other)
            EXPECT_NE(image, dials[other]) << "same picture as position " << other;
        dials.push_back(image);
    }
}

// The dial position is written directly and SetDialPosition applies it. On wire 9, which reads
// 120.00, position 4 reads "OL" in Ohms, position 7 moves the plug to the mA jack, and position 0
// hides both readouts and every plug.
TEST_F(InstrumentTest, DialPositionsOffAndOhmsOnALiveWire) {
    DragRedProbe(1200, 3870);  // wire 9, live
    ASSERT_EQ(Volts(), "120.00");
    program->inst.DialPosition = 4;
    SetDialPosition(*program);
    EXPECT_EQ(Volts(), "OL");
    EXPECT_EQ(Unit(), "Ohms");
    EXPECT_TRUE(DialShows(4));
    program->inst.DialPosition = 7;
    SetDialPosition(*program);
    EXPECT_EQ(Unit(), "mA DC");
    EXPECT_TRUE(Find(mm(), "picMAmpPlug")->isVisible());
    EXPECT_FALSE(Find(mm(), "picRedPlug")->isVisible());
    program->inst.DialPosition = 0;
    SetDialPosition(*program);
    EXPECT_TRUE(DialShows(0));
    for (const char* hidden : {"lblVolts", "lblDesc", "picRedPlug", "picBlkPlug", "picAmpPlug", "picMAmpPlug"})
        EXPECT_FALSE(Find(mm(), hidden)->isVisible()) << hidden;
}

// --- Error log ------------------------------------------------------------------

constexpr const char* kDialError =
    "An error occurred in SetDialPosition.\r\nError Number: 0\r\nError Description: Dial position 8 does not exist\r\n\r\n";
// Each entry gives the routine, the error number and the error text, with CRLF line ends and a
// closing blank line, and must match what is written byte for byte. The load entry must match what
// the load writes for the io_error that the menu hook throws in
// FailingLoadIsLoggedAndTheWindowStaysOpen.
constexpr const char* kLoadError =
    "An error occurred in ESLoad.\r\nError Number: 5\r\nError Description: Input/output error\r\n\r\n";

// Position 8 makes SetDialPosition fail. The failure must appear as a "Program Error" message and
// as the log's only entry, the meter keeps its picture and readings, and the program still answers
// a later instrument change.
TEST_F(InstrumentTest, FailingDialIsLoggedAndLeavesTheMeterAsItWas) {
    prompter.ExpectProgramError(kDialError);
    program->inst.DialPosition = 8;  // a knob position the meter does not have
    SetDialPosition(*program);
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_EQ(prompter.shown().back().title, "Program Error");
    EXPECT_EQ(Log(), kDialError);
    // The rest of the routine was skipped; the program went on.
    EXPECT_TRUE(DialShows(1));
    EXPECT_EQ(Unit(), "VAC");
    EXPECT_EQ(Volts(), "000.00");
    // The failed call left the field at 8, so it is set back to where the knob stayed before the
    // next instrument change reads it.
    program->inst.DialPosition = 1;  // where the knob stayed
    SelectPressureTransducer(*program);  // wants millivolts DC
    // The transducer needs millivolts DC, which is position 3, so the dial turns there.
    EXPECT_TRUE(DialShows(3));
    EXPECT_TRUE(hs()->imgPT()->isVisible());
}

// The electrical window is opened while its first menu item is gone and menu lookups throw. The
// load logs the error and stops, but the window it made stays shown and is the one es() returns.
TEST_F(InstrumentTest, FailingLoadIsLoggedAndTheWindowStaysOpen) {
    es()->close();
    // The first menu item the load turns is gone, and the menu commands fail.
    delete Item("mnuOpenES");
    program->menus.onMissing = [](std::string_view) {
        throw std::system_error(std::make_error_code(std::errc::io_error));
    };
    prompter.ExpectProgramError(kLoadError);
    frmES* opened = program->windows.ES();
    EXPECT_EQ(Log(), kLoadError);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(es(), opened);
    EXPECT_TRUE(opened->isVisible());
    // The load stopped before it could announce the window.
    EXPECT_FALSE(program->presence.ESOpen);
    // Clearing the hook lets later menu updates work, so the press below is handled normally.
    program->menus.onMissing = nullptr;
    PressIn();
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), "Circuit In");
}

// --- Voltage probe ----------------------------------------------------------------

struct ProbeCase {
    // One probe placement: the hot spot to drag to, the zone expected there (0 for none) and the
    // reading it gives.
    const char* name;
    double x, y;  // hot spot, twips
    int zone;
    const char* volts;
};

// clang-format off
const ProbeCase kProbeCases[] = {
    {"Wire9",      1200, 3870, 24, "120.00"},
    {"Wire2",       165,  300,  1, "120.00"},
    {"Wire10",     1740, 3870, 25, "000.00"},
    {"Wire4A2",     525, 1890, 10, "120.00"},
    {"CommonRail", 2895,  990, 40, "000.00"},
    {"OffEveryWire",3000, 2700, 0, "000.00"},
};
// clang-format on

class ProbeDragTest : public InstrumentTest, public ::testing::WithParamInterface<ProbeCase> {};

// Readings are checked twice. The first check comes while the probe is still held, so readings
// must update during the drag. The second comes after release, when the stored hot spot must equal
// the case's coordinates exactly.
TEST_P(ProbeDragTest, ReadsTheWireUnderTheTipWhileHeldAndAfterRelease) {
    const ProbeCase& c = GetParam();
    const bool valid = c.zone != 0;
    DragRedProbe(c.x, c.y, /*release=*/false);
    EXPECT_EQ(program->cs.ProbeZone, c.zone);
    EXPECT_EQ(Volts(), c.volts);
    EXPECT_EQ(Label(es(), "lblValidTP")->text(), valid ? "Valid Test Zone" : "Invalid Test Zone");
    EXPECT_EQ(Back(es(), "shpON"), valid ? kGreen : kRed);
    EXPECT_EQ(TextColour(es(), "lblValidTP"), valid ? kGreen : kRed);
    // Releasing at the probe's own centre keeps it where the drag put it.
    ReleaseAt(es()->imgRedProbe(), es()->imgRedProbe()->Place().center());
    EXPECT_EQ(program->inst.ProbeX, c.x);
    EXPECT_EQ(program->inst.ProbeY, c.y);
    EXPECT_EQ(program->cs.ProbeZone, c.zone);
    EXPECT_EQ(Volts(), c.volts);
    EXPECT_EQ(Unit(), "VAC");
}

// gtest names each instance from its row, for example Wire9. Such names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Wires, ProbeDragTest, ::testing::ValuesIn(kProbeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The grab point is 5 by 7 pixels inside the corner. The corner must move by the pointer's change
// rather than jump to the pointer. The right button drags the red probe just as the left does.
TEST_F(InstrumentTest, ProbeFollowsThePointerFromTheGrabPoint) {
    DragLayer* probe = es()->imgRedProbe();
    const QPoint start = probe->Corner();
    const QPoint grab = start + QPoint(5, 7);
    PressAt(probe, grab, Qt::RightButton);  // any button drags
    MoveAt(probe, grab + QPoint(-40, 30));
    EXPECT_EQ(probe->Corner(), start + QPoint(-40, 30));
    MoveAt(probe, grab + QPoint(-60, 10));
    EXPECT_EQ(probe->Corner(), start + QPoint(-60, 10));
    ReleaseAt(probe, grab + QPoint(-60, 10), Qt::RightButton);
    EXPECT_EQ(probe->Corner(), start + QPoint(-60, 10));
    // The stored hot spot is 240 twips right of the probe's left edge, level with its top.
    EXPECT_EQ(program->inst.ProbeX, probe->LeftTw() + 240);
    EXPECT_EQ(program->inst.ProbeY, probe->TopTw());
}

// A label that sizes itself fits each caption it is given, also one it had
// before under another font (the sizes of captions seen are kept).
TEST(SelfSizingLabel, FitsEachCaptionInTheFontItHasNow) {
    QLabel label;
    label.setFrameShape(QFrame::Box);
    const QString captions[] = {QStringLiteral("Valid Test Zone"), QStringLiteral("Invalid Test Zone"),
                                QStringLiteral("5A"), QStringLiteral("Valid Test Zone")};
    // Each caption is set at 8 and then at 14 points, and "Valid Test Zone" comes twice at each
    // size, so a size kept from an earlier caption or font would be caught.
    for (const double points : {8.0, 14.0}) {
        QFont f = label.font();
        f.setPointSizeF(points);
        label.setFont(f);
        for (const QString& c : captions) {
            SCOPED_TRACE(c.toStdString() + " at " + std::to_string(points));
            // The caption is cleared first so each sizing starts from an empty label. Only the
            // call that passes true is checked against sizeHint, and the hint includes the box
            // frame.
            SetCaption(&label, QString());
            SetCaption(&label, c, true);
            EXPECT_EQ(label.size(), label.sizeHint());
        }
    }
}

// Wire 10 feeds Sol A. It reads 0 at rest, 120 while In is held, still 120 once the seal-in holds
// after release, and 0 after Stop.
TEST_F(InstrumentTest, LiveWireReadingFollowsTheButtons) {
    DragRedProbe(1740, 3870);  // wire 10, to Sol A
    EXPECT_EQ(Volts(), "000.00");
    PressIn();
    EXPECT_EQ(Volts(), "120.00");
    Release();  // sealed in through R1.1
    EXPECT_EQ(Volts(), "120.00");
    PressStop();
    EXPECT_EQ(Volts(), "000.00");
}

TEST_F(InstrumentTest, WireNumbersLabelFollowsTheProbe) {
    // The command toggles. The first call shows the numbered drawing and turns the item to Hide;
    // the second call turns everything back.
    ShowWireNumbersCommand(*program);
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Hide Wire Numbers");
    EXPECT_TRUE(program->inst.WireNumbersShown);
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgESNums().cacheKey());
    QLabel* wire = es()->lblWire();
    EXPECT_FALSE(wire->isVisible());  // until the next probe movement
    DragRedProbe(1560, 1725);         // wire 5
    EXPECT_TRUE(wire->isVisible());
    EXPECT_EQ(wire->text(), " Wire # 5 ");
    // The wire label stands 150 twips right of and 600 below the hot spot. With the hot spot at
    // 1560, 1725, its corner is at 1710, 2325.
    EXPECT_EQ(PlaceTw(wire), QPointF(1560 + 150, 1725 + 600));
    EXPECT_EQ(Back(es(), "lblWire"), kGreen);
    // The next refresh paints the plain drawing again; the label stays.
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgES().cacheKey());
    // Off every wire the label hides but keeps its last text.
    DragRedProbe(3000, 2700);  // off every wire
    EXPECT_FALSE(wire->isVisible());
    EXPECT_EQ(wire->text(), " Wire # 5 ");
    DragRedProbe(1200, 3870);
    EXPECT_EQ(wire->text(), " Wire # 9 ");
    ShowWireNumbersCommand(*program);
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Show Wire Numbers");
    EXPECT_FALSE(program->inst.WireNumbersShown);
    EXPECT_FALSE(wire->isVisible());
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgES().cacheKey());
    // With numbers turned off, the label stays hidden even with the probe on a wire.
    DragRedProbe(1560, 1725);
    EXPECT_FALSE(wire->isVisible());
}

// Without the electrical window the command only shows the message. It neither opens the window
// nor changes the caption.
TEST_F(InstrumentTest, WireNumbersNeedTheSchematic) {
    es()->close();
    prompter.Expect("Electrical Schematic isn't open.");
    Item("mnuTMOptESNums")->trigger();
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Show Wire Numbers");
    EXPECT_EQ(es(), nullptr);
}

// --- Choosing an instrument -----------------------------------------------------

struct ReselectCase;

// ReselectCase is first declared by name only, because this class names it as its parameter type
// while the case holds a pointer to one of this class's members.
class ReselectTest : public InstrumentTest, public ::testing::WithParamInterface<ReselectCase> {
public:
    void OnWire9Red() { DragRedProbe(1200, 3870); }
    // The amp probe must be chosen before it can be dragged.
    void OnWire9Amp() {
        QTest::mouseClick(Find<QPushButton>(es(), "cmdAmpProbe"), Qt::LeftButton);
        DragAmpProbe(1200, 3870);
    }
    // 1190, 690 lies on port A, as does 1200, 690 in the pressure cases.
    void OnPortA() {
        SelectPressureTransducer(*program);
        DragTransducer(1190, 690);
    }
    // An electrical instrument counts as on a test point when its zone is non-zero; the transducer
    // counts as on one when it has a port name.
    bool OnATestPoint(bool electrical) const {
        return electrical ? program->cs.ProbeZone != 0 : !program->inst.TransducerPort.empty();
    }
};

struct ReselectCase {
    const char* name;
    const char* button;  // on the schematic
    bool electrical;     // else hydraulic
    // The member that places the instrument; the test calls it on itself through ->*.
    void (ReselectTest::*place)();
};

// clang-format off
const ReselectCase kReselectCases[] = {
    {"VoltageProbes",      "cmdProbes",   true,  &ReselectTest::OnWire9Red},
    {"AmpProbe",           "cmdAmpProbe", true,  &ReselectTest::OnWire9Amp},
    {"PressureTransducer", "cmdPT",       false, &ReselectTest::OnPortA},
};
// clang-format on

TEST_P(ReselectTest, ChoosingTheInstrumentInUseParksItAgainOffEveryTestPoint) {
    const ReselectCase& c = GetParam();
    (this->*c.place)();
    // Asserted so the click below is known to start from a test point.
    ASSERT_TRUE(OnATestPoint(c.electrical));
    // Both operands are cast to QWidget* because a conditional expression needs one common type.
    QWidget* window = c.electrical ? static_cast<QWidget*>(es()) : static_cast<QWidget*>(hs());
    // Clicks the button of the instrument already in use.
    QTest::mouseClick(Find<QPushButton>(window, c.button), Qt::LeftButton);
    EXPECT_FALSE(OnATestPoint(c.electrical));
    if (c.electrical) {
        EXPECT_EQ(program->cs.ProbeZone, 0);
        EXPECT_EQ(Label(es(), "lblValidTP")->text(), "Invalid Test Zone");
    } else {
        EXPECT_EQ(program->inst.TransducerPort, "");
        EXPECT_EQ(Label(hs(), "lblValidTP")->text(), "Invalid Test Point");
        // The transducer is back at its park place of 4080, 2160 twips.
        EXPECT_EQ(PlaceTw(hs()->imgPT()), QPointF(4080, 2160));
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, ReselectTest, ::testing::ValuesIn(kReselectCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Amp probe -------------------------------------------------------------------

TEST_F(InstrumentTest, CheckCurrentSwapsTheProbesAndTheUnit) {
    // The amp probe replaces both voltage probes. Its hot spot is 195 twips right of and 315 below
    // its corner: 3600 + 195 = 3795 and 480 + 315 = 795. The reading turns to three digits in mVAC
    // while the dial stays at 1.
    QTest::mouseClick(Find<QPushButton>(es(), "cmdAmpProbe"), Qt::LeftButton);
    EXPECT_EQ(program->inst.ActiveInstrument, Instrument::AmpProbe);
    EXPECT_FALSE(es()->imgRedProbe()->isVisible());
    EXPECT_FALSE(es()->imgBlkProbe()->isVisible());
    EXPECT_TRUE(es()->imgAP()->isVisible());
    EXPECT_EQ(PlaceTw(es()->imgAP()), QPointF(3600, 480));
    EXPECT_EQ(program->inst.ProbeX, 3795);
    EXPECT_EQ(program->inst.ProbeY, 795);
    EXPECT_EQ(Unit(), "mVAC");
    EXPECT_EQ(Volts(), "000");
    EXPECT_TRUE(DialShows(1));
    EXPECT_EQ(Item("mnuToolsAP")->text(), "Hide Amp Probe");
    EXPECT_EQ(Item("mnuToolsProbes")->text(), "Show Voltage Probes");
    // Check Voltage brings the probes, the unit and the two-decimal reading back.
    QTest::mouseClick(Find<QPushButton>(es(), "cmdProbes"), Qt::LeftButton);
    EXPECT_FALSE(es()->imgAP()->isVisible());
    EXPECT_TRUE(es()->imgRedProbe()->isVisible());
    EXPECT_EQ(Unit(), "VAC");
    EXPECT_EQ(Volts(), "000.00");
    EXPECT_EQ(Item("mnuToolsAP")->text(), "Show Amp Probe");
}

// One amp-probe case: the device to cripple (empty for none), whether In is released before the
// jaws go on, the jaws' place and the reading.
struct CurrentCase {
    const char* name;
    const char* fault;
    bool releaseIn;
    double x, y;  // the jaws, twips
    const char* reading;
};

// clang-format off
const CurrentCase kCurrentCases[] = {
    {"InHeldBothFeedsOfR1",  "",        false, 1230, 1725, "050"},  // 5A, beside the seal-in
    {"InHeldSealInBranch",   "",        false, 1185, 2085, "050"},  // 5B
    {"SealedInRelayCoil",    "",        true,  2040, 1725, "100"},  // 6
    {"SealedInSolenoidA",    "",        true,  1740, 3870, "200"},  // 10
    {"SealedInSupply",       "",        true,   990, 1110, "300"},  // 4, relay and solenoid
    {"WeldedR23Supply",      "R2.3.WS", true,   990, 1110, "500"},  // both solenoids and R1
    {"SealedInOtherRung",    "",        true,  2040, 2880, "000"},  // 8
};
// clang-format on

class CurrentTest : public InstrumentTest, public ::testing::WithParamInterface<CurrentCase> {};

// The order is instrument, fault, circuit operation, then drag, so the reading is taken on the
// circuit as the operation left it.
TEST_P(CurrentTest, AmpProbeReadsTheCurrentOfTheWire) {
    const CurrentCase& c = GetParam();
    SelectAmpProbe(*program);
    if (*c.fault) CrippleDevice(*program, c.fault);
    PressIn();
    if (c.releaseIn) Release();
    DragAmpProbe(c.x, c.y);
    EXPECT_EQ(program->inst.ProbeX, c.x);
    EXPECT_EQ(program->inst.ProbeY, c.y);
    EXPECT_EQ(Volts(), c.reading);
    EXPECT_EQ(Unit(), "mVAC");
}

INSTANTIATE_TEST_SUITE_P(Wires, CurrentTest, ::testing::ValuesIn(kCurrentCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstrumentTest, AmpProbeOpensItsJawsOnlyForALeftDrag) {
    SelectAmpProbe(*program);
    DragLayer* ap = es()->imgAP();
    const QPoint start = ap->Corner();
    const QPoint grab = ap->Place().center();
    // A right press refreshes the zone and the activity but drags nothing.
    es()->SetActivity("Circuit Dormant");
    mm()->SetReading("999");
    PressAt(ap, grab, Qt::RightButton);
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit Ready");
    EXPECT_EQ(Volts(), "000");
    EXPECT_EQ(es()->imgAP()->picture().cacheKey(), es()->imgAPClosed().cacheKey());
    MoveAt(ap, grab + QPoint(-100, 40));
    ReleaseAt(ap, grab + QPoint(-100, 40), Qt::RightButton);
    // The right press and move left the corner where it was.
    EXPECT_EQ(ap->Corner(), start);
    // A left press opens the jaws for the drag; the release closes them.
    PressAt(ap, grab);
    EXPECT_EQ(es()->imgAP()->picture().cacheKey(), es()->imgAPOpen().cacheKey());
    MoveAt(ap, grab + QPoint(-100, 40));
    EXPECT_EQ(ap->Corner(), start + QPoint(-100, 40));
    ReleaseAt(ap, grab + QPoint(-100, 40));
    EXPECT_EQ(es()->imgAP()->picture().cacheKey(), es()->imgAPClosed().cacheKey());
    // The jaws' hot spot keeps the same 195 and 315 twip offsets from the corner as when the probe
    // was parked.
    EXPECT_EQ(program->inst.ProbeX, ap->LeftTw() + 195);
    EXPECT_EQ(program->inst.ProbeY, ap->TopTw() + 315);
}

// --- Pressure transducer ----------------------------------------------------------

TEST_F(InstrumentTest, CheckPressureParksTheTransducerOnMillivoltsDC) {
    // The transducer parks at 4080, 2160 with its hot spot at 4320, 2160, the same 240-twip offset
    // the red probe has. The dial turns to 3 for mVDC and the voltage probes hide.
    QTest::mouseClick(Find<QPushButton>(hs(), "cmdPT"), Qt::LeftButton);
    EXPECT_EQ(program->inst.ActiveInstrument, Instrument::Transducer);
    EXPECT_TRUE(hs()->imgPT()->isVisible());
    EXPECT_EQ(PlaceTw(hs()->imgPT()), QPointF(4080, 2160));
    EXPECT_EQ(program->inst.TransducerX, 4080 + 240);
    EXPECT_EQ(program->inst.TransducerY, 2160);
    EXPECT_EQ(program->inst.TransducerPort, "");
    EXPECT_EQ(Label(hs(), "lblValidTP")->text(), "Invalid Test Point");
    EXPECT_EQ(TextColour(hs(), "lblValidTP"), kRed);
    EXPECT_EQ(Back(hs(), "shpON"), kRed);
    EXPECT_EQ(program->inst.DialPosition, 3);
    EXPECT_TRUE(DialShows(3));
    EXPECT_EQ(Volts(), "000.00");
    EXPECT_EQ(Unit(), "mVDC");
    EXPECT_FALSE(es()->imgRedProbe()->isVisible());
    EXPECT_FALSE(es()->imgBlkProbe()->isVisible());
    EXPECT_EQ(Item("mnuToolsPT")->text(), "Hide Pressure Transducer");
    EXPECT_EQ(Item("mnuToolsProbes")->text(), "Show Voltage Probes");
    // Back to the voltage probes: the transducer goes, the dial returns.
    SelectVoltageProbes(*program);
    EXPECT_FALSE(hs()->imgPT()->isVisible());
    EXPECT_EQ(Item("mnuToolsPT")->text(), "Show Pressure Transducer");
    EXPECT_TRUE(DialShows(1));
    EXPECT_EQ(Unit(), "VAC");
}

// a, b and p are the expected readings at ports A, B and P after operate has run.
struct PressureCase {
    const char* name;
    const char* fault;
    Operation operate;
    const char *a, *b, *p;
};

const PressureCase kPressureCases[] = {
    {"AtRest", "", [](Program&) {}, "000.00", "000.00", "200.00"},
    {"MovingIn", "", [](Program& t) { PressIn(t); Release(t); }, "000.00", "200.00", "200.00"},
    {"MovingOut", "", [](Program& t) { PressOut(t); Release(t); }, "200.00", "000.00", "200.00"},
    {"PoorSealInInReleased", "R1.1.PC", [](Program& t) { PressIn(t); Release(t); },
     "000.00", "000.00", "200.00"},
    {"StuckSpoolAfterOut", "Valve.Spool",
     [](Program& t) {
         // Out runs first, so the spool is already in the Out position when Stop comes.
         PressOut(t);
         Release(t);
         PressStop(t);
         Release(t);
     },
     "200.00", "000.00", "200.00"},
};

class PressureTest : public InstrumentTest, public ::testing::WithParamInterface<PressureCase> {};

// Visits the ports in turn, A, B then P, on the circuit operate left.
TEST_P(PressureTest, TransducerReadsEachPort) {
    const PressureCase& c = GetParam();
    SelectPressureTransducer(*program);
    if (*c.fault) CrippleDevice(*program, c.fault);
    c.operate(*program);
    const struct {
        const char* port;
        double x, y;
        const char* reading;
    } ports[] = {{"A", 1200, 690, c.a}, {"B", 3300, 690, c.b}, {"P", 1515, 2295, c.p}};
    for (const auto& port : ports) {
        SCOPED_TRACE(port.port);
        // Held and not released, so the reading is also checked during the drag.
        DragTransducer(port.x, port.y, /*release=*/false);
        EXPECT_EQ(program->inst.TransducerPort, port.port);
        EXPECT_EQ(Volts(), port.reading);  // while held
        ReleaseAt(hs()->imgPT(), hs()->imgPT()->Place().center());
        EXPECT_EQ(Volts(), port.reading);
        EXPECT_EQ(Label(hs(), "lblValidTP")->text(), "Valid Test Point");
        EXPECT_EQ(Back(hs(), "shpON"), kGreen);
        EXPECT_EQ(Unit(), "mVDC");
    }
}

INSTANTIATE_TEST_SUITE_P(Circuit, PressureTest, ::testing::ValuesIn(kPressureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// 2400 is 105 twips below P's point and outside the port's Y range. That clears the port and drops
// the reading to zero.
TEST_F(InstrumentTest, TransducerBesideAPortReadsNothing) {
    SelectPressureTransducer(*program);
    DragTransducer(1515, 2295);  // P, 200 PSI
    ASSERT_EQ(Volts(), "200.00");
    DragTransducer(1515, 2400);  // under P, outside its Y range
    EXPECT_EQ(program->inst.TransducerPort, "");
    EXPECT_EQ(Label(hs(), "lblValidTP")->text(), "Invalid Test Point");
    EXPECT_EQ(TextColour(hs(), "lblValidTP"), kRed);
    EXPECT_EQ(Volts(), "000.00");
}

// After In runs and is released, port B reads 200. The meter is first set to "999" so that only
// the right press can put 200.00 back, while the transducer stays where it was.
TEST_F(InstrumentTest, RightPressOnTheTransducerReadsButDoesNotDrag) {
    SelectPressureTransducer(*program);
    DragTransducer(3300, 690);  // B
    DragLayer* pt = hs()->imgPT();
    const QPoint start = pt->Corner();
    PressIn();
    Release();
    mm()->SetReading("999");
    const QPoint grab = pt->Place().center();
    PressAt(pt, grab, Qt::RightButton);
    EXPECT_EQ(Volts(), "200.00");
    MoveAt(pt, grab + QPoint(30, 30));
    ReleaseAt(pt, grab + QPoint(30, 30), Qt::RightButton);
    EXPECT_EQ(pt->Corner(), start);
}

TEST_F(InstrumentTest, HiddenHydraulicSchematicKeepsFollowingThePressure) {
    SelectPressureTransducer(*program);
    DragTransducer(3300, 690);  // B, 0 at rest
    ASSERT_EQ(Volts(), "000.00");
    QAction* item = Item("mnuOpenHS");
    item->trigger();  // the first use finds "Open" and only shows the open window
    EXPECT_EQ(item->text(), "Hide Hydraulic Schematic");
    EXPECT_TRUE(hs()->isVisible());
    // The second use hides the window, but the window object and HSOpen remain.
    item->trigger();
    EXPECT_EQ(item->text(), "Open Hydraulic Schematic");
    ASSERT_NE(hs(), nullptr);
    EXPECT_FALSE(hs()->isVisible());
    EXPECT_TRUE(program->presence.HSOpen);
    const QPoint where = hs()->imgPT()->Corner();
    // The circuit runs In while the window is hidden, and port B's reading follows to 200.
    PressIn();
    Release();
    EXPECT_EQ(Volts(), "200.00");
    item->trigger();
    EXPECT_TRUE(hs()->isVisible());
    EXPECT_TRUE(hs()->imgPT()->isVisible());
    EXPECT_EQ(hs()->imgPT()->Corner(), where);
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), "Circuit In");
}

// Closing the window drops HSOpen but the program keeps the port and its pressure of 200. The
// meter stays because the electrical window is open. Reopened through windows.HS(), the window
// shows no transducer but shows the current activity.
TEST_F(InstrumentTest, ClosedHydraulicSchematicOpensAgainWithoutTheTransducer) {
    SelectPressureTransducer(*program);
    DragTransducer(1515, 2295);
    // The first use only shows the open window; the close that follows removes it.
    Item("mnuOpenHS")->trigger();
    hs()->close();
    EXPECT_FALSE(program->presence.HSOpen);
    EXPECT_EQ(Item("mnuOpenHS")->text(), "Open Hydraulic Schematic");
    EXPECT_EQ(program->inst.TransducerPort, "P");
    EXPECT_EQ(program->inst.PortPressure, 200);
    EXPECT_TRUE(program->presence.MeterOpen);  // the electrical schematic is open
    PressIn();  // the circuit runs in while the window is closed
    EXPECT_EQ(hs(), nullptr);
    program->windows.HS();
    ASSERT_NE(hs(), nullptr);
    EXPECT_FALSE(hs()->imgPT()->isVisible());
    // Opened while the circuit runs in, it shows the activity at once.
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), "Circuit In");
    EXPECT_EQ(hs()->picHS()->picture().cacheKey(), hs()->StatePicture(HydraulicPicture::In).cacheKey());
}

// --- Opening and closing the electrical schematic -------------------------------------

TEST_F(InstrumentTest, ClosingTheSchematicKeepsTheMeterWhileTheHydraulicOneIsOpen) {
    // With the hydraulic window open, closing the electrical one keeps the meter, the remembered
    // zone 24 and the active instrument. Reopening it shows the plain drawing, no probes and
    // "Circuit Dormant".
    DragRedProbe(1200, 3870);
    ShowWireNumbersCommand(*program);
    es()->close();
    EXPECT_FALSE(program->presence.ESOpen);
    EXPECT_EQ(Item("mnuOpenES")->text(), "Open Electrical Schematic");
    EXPECT_TRUE(program->presence.MeterOpen);
    EXPECT_EQ(program->cs.ProbeZone, 24);
    EXPECT_EQ(program->inst.ActiveInstrument, Instrument::VoltageProbes);
    // Opened again: probes hidden, the plain drawing, no wire numbers.
    Item("mnuOpenES")->trigger();
    ASSERT_NE(es(), nullptr);
    EXPECT_TRUE(es()->isVisible());
    EXPECT_EQ(Item("mnuOpenES")->text(), "Hide Electrical Schematic");
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), "Show Wire Numbers");
    EXPECT_FALSE(program->inst.WireNumbersShown);
    EXPECT_FALSE(es()->imgRedProbe()->isVisible());
    EXPECT_FALSE(es()->imgAP()->isVisible());
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgES().cacheKey());
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit Dormant");
}

// The menu's Hide closes the meter too, even though the hydraulic window is still open. Showing
// the schematic again does not bring the meter back; only a reading does.
TEST_F(InstrumentTest, HideCommandClosesTheSchematicAndTheMeter) {
    QAction* item = Item("mnuOpenES");
    item->trigger();
    EXPECT_EQ(item->text(), "Open Electrical Schematic");
    EXPECT_EQ(es(), nullptr);
    EXPECT_EQ(mm(), nullptr);
    EXPECT_FALSE(program->presence.ESOpen);
    EXPECT_FALSE(program->presence.MeterOpen);
    EXPECT_TRUE(program->presence.HSOpen);
    item->trigger();
    EXPECT_EQ(item->text(), "Hide Electrical Schematic");
    ASSERT_NE(es(), nullptr);
    EXPECT_TRUE(es()->isVisible());
    EXPECT_EQ(mm(), nullptr);  // until a reading arrives
    SelectVoltageProbes(*program);
    ASSERT_NE(mm(), nullptr);
    EXPECT_EQ(Volts(), "000.00");
    EXPECT_EQ(Unit(), "VAC");
}

// --- Circuit activity -------------------------------------------------------------------

std::vector<QLine> Pixels(const Program& p, const std::array<Segment, kPathSegmentCount>& path) {
    // Scales each segment's twip ends to pixels with the program's scale, one QLine per segment,
    // so the list can equal what picES holds exactly.
    std::vector<QLine> lines;
    for (const Segment& s : path) lines.emplace_back(p.scale().PxX(s.x1), p.scale().PxY(s.y1), p.scale().PxX(s.x2), p.scale().PxY(s.y2));
    return lines;
}

// One activity case: the operation, the caption both windows share and its background, green flags
// for the four cylinder labels, which path is drawn, the hydraulic picture and the line width.
struct ActivityCase {
    const char* name;
    Operation operate;
    const char* text;
    QColor back;
    std::array<bool, 4> cylGreen;
    int path;  // 0 none, 1 In held, 2 In released, 3 Out released
    HydraulicPicture hydraulic;
    int drawWidth;  // pixels
};

const QColor kLightGreen(0xC0, 0xFF, 0xC0), kLightGrey(0xC0, 0xC0, 0xC0);

// The two fault rows draw no path and use width 1; the others use width 2.
const ActivityCase kActivityCases[] = {
    {"InHeld", [](Program& t) { PressIn(t); }, "Circuit In", kLightGreen,
     {true, false, true, false}, 1, HydraulicPicture::In, 2},
    {"InReleased", [](Program& t) { PressIn(t); Release(t); }, "Circuit In", kLightGreen,
     {true, false, true, false}, 2, HydraulicPicture::In, 2},
    {"Out", [](Program& t) { PressOut(t); Release(t); }, "Circuit Out", kLightGreen,
     {false, true, false, true}, 3, HydraulicPicture::Out, 2},
    {"Stop", [](Program& t) { PressIn(t); Release(t); PressStop(t); }, "Circuit Stopped",
     kLightGrey, {false, false, false, false}, 0, HydraulicPicture::Stop, 2},
    {"FaultWhileInHeld",
     [](Program& t) {
         // Here the fault comes before In. In the next row it comes after In has sealed in.
         CrippleDevice(t, "R2.1.PC");
         PressIn(t);
     },
     "Fault in Circuit", kLightGrey, {false, false, false, false}, 0, HydraulicPicture::Stop, 1},
    {"FaultAfterIn",
     [](Program& t) {
         PressIn(t);
         Release(t);
         CrippleDevice(t, "FU3");
     },
     "Fault in Circuit", kLightGrey, {false, false, false, false}, 0, HydraulicPicture::Stop, 1},
};

class ActivityWindowTest : public InstrumentTest, public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(ActivityWindowTest, BothSchematicsShowOneState) {
    const ActivityCase& c = GetParam();
    c.operate(*program);
    EXPECT_EQ(Label(es(), "lblActivity")->text(), c.text);
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), c.text);
    EXPECT_EQ(Back(es(), "lblActivity"), c.back);
    EXPECT_EQ(Back(hs(), "lblActivity"), c.back);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "lblCyl(" + std::to_string(i) + ")";
        EXPECT_EQ(Back(es(), name.c_str()), c.cylGreen[i] ? kLightGreen : QColor(Qt::white)) << name;
    }
    std::vector<QLine> path;
    // kInRows with true is the path while In is held through the button, and with false the
    // sealed-in path.
    if (c.path == 1) path = Pixels(*program, CurrentPath(kInRows, true));
    if (c.path == 2) path = Pixels(*program, CurrentPath(kInRows, false));
    if (c.path == 3) path = Pixels(*program, CurrentPath(kOutRows, false));
    // Path 0 leaves the vector empty, so no line may be drawn.
    EXPECT_EQ(es()->picES()->lines(), path);
    EXPECT_EQ(es()->picES()->drawWidth(), c.drawWidth);
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgES().cacheKey());
    EXPECT_EQ(hs()->picHS()->picture().cacheKey(), hs()->StatePicture(c.hydraulic).cacheKey());
}

INSTANTIATE_TEST_SUITE_P(Circuit, ActivityWindowTest, ::testing::ValuesIn(kActivityCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Green within a pixel of a point of the schematic, twips.
bool GreenAt(const Program& p, const QImage& image, double x, double y) {
    // Checks the 3 by 3 pixels around the scaled point, so a line drawn one pixel off still
    // counts. Only exact green matches.
    const QPoint c(p.scale().PxX(x), p.scale().PxY(y));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(c + QPoint(dx, dy)) == kGreen) return true;
    return false;
}

TEST_F(InstrumentTest, PathIsPaintedThroughTheHeldButtonThenThroughTheSealInOnly) {
    // Grabs picES afresh at each call, so each image is the drawing as it is at that moment.
    const auto shot = [this] { return es()->picES()->grab().toImage(); };
    EXPECT_FALSE(GreenAt(*program, shot(), 300, 1710));
    PressIn();
    QImage held = shot();
    EXPECT_TRUE(GreenAt(*program, held, 300, 1710));   // 4A
    EXPECT_TRUE(GreenAt(*program, held, 650, 1710));   // 4A1, to PB2
    EXPECT_TRUE(GreenAt(*program, held, 1200, 1710));  // 5A, from PB2
    EXPECT_TRUE(GreenAt(*program, held, 700, 2070));   // 4A2, to R1.1
    EXPECT_TRUE(GreenAt(*program, held, 1200, 3870));  // 9
    EXPECT_TRUE(GreenAt(*program, held, 2880, 800));   // common rail
    EXPECT_FALSE(GreenAt(*program, held, 300, 2865));  // nothing on the Out rung
    // After release the PB2 branch goes dark, while the seal-in branch through R1.1 and the 4A
    // feed stay green.
    Release();
    QImage released = shot();
    EXPECT_TRUE(GreenAt(*program, released, 300, 1710));
    EXPECT_FALSE(GreenAt(*program, released, 650, 1710));
    EXPECT_FALSE(GreenAt(*program, released, 1200, 1710));
    EXPECT_TRUE(GreenAt(*program, released, 700, 2070));
    // Stop clears everything, including the common rail.
    PressStop();
    QImage stopped = shot();
    EXPECT_FALSE(GreenAt(*program, stopped, 300, 1710));
    EXPECT_FALSE(GreenAt(*program, stopped, 2880, 800));
}

// Both captions are first made stale; picking up the probe must refresh both windows to "Circuit
// In".
TEST_F(InstrumentTest, ProbePickedUpShowsTheActivity) {
    PressIn();
    Release();
    es()->SetActivity("Circuit Dormant");
    hs()->SetActivity("Circuit Dormant");
    DragLayer* probe = es()->imgRedProbe();
    PressAt(probe, probe->Corner() + QPoint(3, 3));
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit In");
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), "Circuit In");
    // Released so no drag is left open when the test ends.
    ReleaseAt(probe, probe->Corner() + QPoint(3, 3));
}

TEST_F(InstrumentTest, OnlyTheHydraulicSchematicIsUpdatedWhenItIsAloneOpen) {
    es()->close();
    // With only the hydraulic window open, a press of Out updates it and must not create the
    // electrical window, neither on the press nor on the release.
    PressOut();
    EXPECT_EQ(es(), nullptr);
    EXPECT_FALSE(program->presence.ESOpen);
    EXPECT_EQ(Label(hs(), "lblActivity")->text(), "Circuit Out");
    EXPECT_EQ(hs()->picHS()->picture().cacheKey(), hs()->StatePicture(HydraulicPicture::Out).cacheKey());
    Release();
    EXPECT_EQ(es(), nullptr);
}

TEST_F(InstrumentTest, SchematicOpenedWhileTheCircuitRunsShowsItAtOnce) {
    es()->close();
    PressIn();
    Release();
    program->windows.ES();
    ASSERT_NE(es(), nullptr);
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit In");
    // The full path of kPathSegmentCount lines must be drawn at once, with no later circuit change
    // needed.
    EXPECT_EQ(es()->picES()->lines().size(), std::size_t{kPathSegmentCount});
}

// A motion tick after each change must leave the reading, the activity and the path as the circuit
// stands.
TEST_F(InstrumentTest, MotionStepsKeepTheReadingsFollowingTheCircuit) {
    DragRedProbe(1740, 3870);  // wire 10
    PressIn();
    Release();
    // Ticked after In is released: wire 10 stays live through the seal-in.
    program->MotionTimerTick();
    EXPECT_EQ(Volts(), "120.00");
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit In");
    PressStop();
    Release();
    program->MotionTimerTick();
    EXPECT_EQ(Volts(), "000.00");
    EXPECT_EQ(Label(es(), "lblActivity")->text(), "Circuit Stopped");
    EXPECT_TRUE(es()->picES()->lines().empty());
}

// --- The drawings against the tables ------------------------------------------------------

QImage Render(const char* resource, QSize size) {
    // Registers the resources before the ":/" path is read.
    InitDrawings();
    QImage image(size, QImage::Format_ARGB32);
    // Filled white, so transparent parts of the drawing read as light.
    image.fill(Qt::white);
    QSvgRenderer svg(QString::fromLatin1(resource));
    // EXPECT, not ASSERT, because an ASSERT needs a function that returns void.
    EXPECT_TRUE(svg.isValid()) << resource;
    QPainter p(&image);
    // Stretches the drawing over the whole image, so the size passed in sets the pixels per
    // drawing unit.
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Both are false outside the image, so a sample past an edge counts as neither dark nor light.
// Gray below 96 is dark, above 200 light, and the shades between are neither.
bool Dark(const QImage& image, QPoint p) { return image.rect().contains(p) && qGray(image.pixel(p)) < 96; }
bool Light(const QImage& image, QPoint p) { return image.rect().contains(p) && qGray(image.pixel(p)) > 200; }

class ElectricalDrawingTest : public ::testing::TestWithParam<const char*> {};

// Every test zone is a rectangle around a wire: the wire runs along its
// longer centre line.
TEST_P(ElectricalDrawingTest, WiresRunAlongEveryZone) {
    // Rendered at the 4050 by 5400 twips picES has in the table, one pixel per twip, so zone
    // coordinates index pixels directly.
    const QImage image = Render(GetParam(), QSize(4050, 5400));
    const auto check = [&](int xLo, int xHi, int yLo, int yHi, int zone) {
        // A zone at least as wide as it is tall has its wire running across it; otherwise the wire
        // runs down it.
        const bool across = xHi - xLo >= yHi - yLo;
        constexpr int kSamples = 5;
        // Five samples at 1/6 to 5/6 along the long centre line. A zone from x 300 to 900 and y
        // 1700 to 1740 is sampled at x 400, 500, 600, 700 and 800, at y 1720.
        for (int k = 1; k <= kSamples; ++k) {
            const double t = static_cast<double>(k) / (kSamples + 1);
            const QPoint p = across ? QPoint(qRound(xLo + t * (xHi - xLo)), (yLo + yHi) / 2)
                                    : QPoint((xLo + xHi) / 2, qRound(yLo + t * (yHi - yLo)));
            EXPECT_TRUE(Dark(image, p)) << "zone " << zone << " at " << p.x() << ", " << p.y();
        }
    };
    // A band gives the y range and each of its ranges an x range. A strip is the other way round,
    // with its own x range and y ranges.
    for (const ZoneBand& band : ZoneBands())
        for (const ZoneRange& r : band.ranges) check(r.lo, r.hi, band.lo, band.hi, r.zone);
    for (const ZoneBand& strip : ZoneStrips())
        for (const ZoneRange& r : strip.ranges) check(strip.lo, strip.hi, r.lo, r.hi, r.zone);
}

// Names the two instances Plain and Numbered.
INSTANTIATE_TEST_SUITE_P(Drawings, ElectricalDrawingTest, ::testing::Values(":/es.svg", ":/es_nums.svg"),
                         [](const auto& row) {
                             return std::string(row.param) == ":/es.svg" ? "Plain" : "Numbered";
                         });

class HydraulicDrawingTest : public ::testing::TestWithParam<const char*> {};

// A test port is a dark nipple in a light ring.
TEST_P(HydraulicDrawingTest, EachTestPortLiesInsideItsRectangle) {
    // Each port's rectangle is searched point by point until one matches.
    const QImage image = Render(GetParam(), QSize(4530, 2775));
    for (const TestPort& port : TestPorts()) {
        bool found = false;
        for (int x = port.xLo; x <= port.xHi && !found; ++x)
            for (int y = port.yLo; y <= port.yHi && !found; ++y) {
                const QPoint c(x, y);
                // The ring is tested 20 pixels out in each of the four directions from a dark
                // centre.
                found = Dark(image, c) && Light(image, c + QPoint(20, 0)) && Light(image, c - QPoint(20, 0)) &&
                        Light(image, c + QPoint(0, 20)) && Light(image, c - QPoint(0, 20));
            }
        EXPECT_TRUE(found) << "port " << port.port;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, HydraulicDrawingTest,
                         ::testing::Values(":/hs_stop.svg", ":/hs_in.svg", ":/hs_out.svg"), [](const auto& row) {
                             const std::string s(row.param);
                             // Drops ":/hs_" and ".svg". ":/hs_stop.svg" has 13 characters, so
                             // substr(5, 4) gives "stop", and ":/hs_in.svg" gives "in".
                             return s.substr(5, s.size() - 9);
                         });

// --- Windows opened again --------------------------------------------------------------

// What a window shows, pixel for pixel, inside its frame.
QImage Shows(ChildWindow* w) {
    // Handles pending events, so updates already queued are painted before the grab.
    QApplication::processEvents();
    // Converted to RGB32 so two grabs compare without alpha.
    return w->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures differ, for the failure message; "none" when they do
// not. Shades a few levels apart are one colour: the text's smoothing may
// differ from one rendering to the next.
std::string Differ(const QImage& a, const QImage& b) {
    // Pictures of different sizes are reported without a pixel scan.
    if (a.size() != b.size()) return "in size";
    // Each channel may differ by up to 24 levels before two pixels count as different.
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= 24 && std::abs(qGreen(p) - qGreen(q)) <= 24 &&
               std::abs(qBlue(p) - qBlue(q)) <= 24;
    };
    // Unites every differing pixel into one box. A null QRect united with another gives the other,
    // so the first difference starts the box.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(a.pixel(x, y), b.pixel(x, y))) box |= QRect(x, y, 1, 1);
    if (box.isNull()) return "none";
    // Pixels differing at 3,4 and at 10,6 give "at 3,4 8x3 px".
    return "at " + std::to_string(box.x()) + "," + std::to_string(box.y()) + " " + std::to_string(box.width()) +
           "x" + std::to_string(box.height()) + " px";
}

// What the window shows of a drawing, from its backing store, and the
// drawing painted afresh: after each drag step they must agree, or a step
// left a picture behind or failed to show it.
QImage OnScreen(QWidget* w) {
    // The cast gives null unless the backing store paints into a QImage, and the empty image then
    // fails the callers' non-null checks.
    auto* store = dynamic_cast<QImage*>(w->window()->backingStore()->paintDevice());
    if (!store) return {};
    const qreal dpr = store->devicePixelRatio();
    const QRect seen = w->visibleRegion().boundingRect();
    // The visible part is mapped into window coordinates and scaled by the device ratio, because
    // the store holds device pixels.
    const QRect r((w->mapTo(w->window(), seen.topLeft())) * dpr, seen.size() * dpr);
    return store->copy(r).convertToFormat(QImage::Format_RGB32);
}
QImage Painted(QWidget* w) {
    // Paints only the visible part of the widget afresh, the same area OnScreen copies.
    return w->grab(w->visibleRegion().boundingRect()).toImage().convertToFormat(QImage::Format_RGB32);
}
// Put away in the middle of a drag, the probe's drag ends: shown again, it
// does not follow a pointer that passes beside it.
TEST_F(InstrumentTest, AProbePutAwayMidDragIsNotDraggedWhenShownAgain) {
    DragLayer* red = es()->imgRedProbe();
    PressAt(red, red->Place().center());
    MoveAt(red, red->Place().center() + QPoint(-10, 10));
    // Choosing the amp probe mid-drag hides the red probe, so the release lands on the drawing
    // instead.
    SelectAmpProbe(*program);
    ReleaseAt(es()->picES(), QPoint(5, 5));
    SelectVoltageProbes(*program);
    const QPoint parked = red->Corner();
    // Beside it, and then over it.
    MoveAt(red, parked + QPoint(-20, red->Place().height() / 2));
    MoveAt(red, parked + QPoint(-40, red->Place().height() / 2));
    MoveAt(red, red->Place().center());
    MoveAt(red, red->Place().center() + QPoint(7, 7));
    EXPECT_EQ(red->Corner(), parked);
    // The stored hot spot is the park place again, not a point from the abandoned drag.
    EXPECT_EQ(program->inst.ProbeX, 3150);
    EXPECT_EQ(program->inst.ProbeY, 2000);
}

TEST_F(InstrumentTest, ADragRepaintsWhereThePictureWasAndIsWhateverLiesOverIt) {
    // The lamp, brought to the front when the window loaded, lies over a
    // probe that was not brought up since, and takes the mouse there.
    {
        DragLayer* red = es()->imgRedProbe();
        // Moves the red probe to 0, 4900 twips, where it overlaps the lamp at 120, 5100.
        red->MoveTw(0, 4900);
        QWidget* lamp = Find(es(), "shpON");
        const QPoint onLamp = lamp->geometry().center();
        ASSERT_TRUE(red->Place().contains(onLamp));
        // The lamp takes this press, so the moves that follow leave the probe's corner at 0, 4900.
        PressAt(red, onLamp);
        MoveAt(red, onLamp + QPoint(20, -20));
        ReleaseAt(red, onLamp + QPoint(20, -20));
        EXPECT_EQ(red->Corner(), QPoint(program->scale().PxX(0), program->scale().PxY(4900)));
        // A point 4 pixels inside the probe's right edge, beside the lamp, is on the probe, which
        // takes the drag.
        const QPoint beside = red->Corner() + QPoint(red->Place().width() - 4, 4);
        PressAt(red, beside);
        MoveAt(red, beside + QPoint(20, -20));
        ReleaseAt(red, beside + QPoint(20, -20));
        EXPECT_EQ(red->Corner(), QPoint(program->scale().PxX(0), program->scale().PxY(4900)) + QPoint(20, -20));
    }
    for (const char* device : {"Probes", "AP", "PT"}) {
        SCOPED_TRACE(device);
        const std::string d = device;
        if (d == "AP") SelectAmpProbe(*program);
        if (d == "PT") SelectPressureTransducer(*program);
        DragLayer* layer = d == "Probes" ? es()->imgRedProbe() : d == "AP" ? es()->imgAP() : hs()->imgPT();
        QWidget* drawing = layer->parentWidget();
        QApplication::processEvents();
        ASSERT_FALSE(OnScreen(drawing).isNull());
        const QPoint start = layer->Corner();
        QPoint grab = layer->Place().center();
        PressAt(layer, grab);
        EXPECT_EQ(layer->cursor().shape(), Qt::PointingHandCursor);
        // The three steps add up to −23 − 9 + 40 = 8 across and 17 − 31 + 4 = −10 down, the shift
        // checked after release.
        for (const QPoint by : {QPoint(-23, 17), QPoint(-9, -31), QPoint(40, 4)}) {
            grab += by;
            MoveAt(layer, grab);
            QApplication::processEvents();
            EXPECT_EQ(Differ(OnScreen(drawing), Painted(drawing)), "none");
        }
        ReleaseAt(layer, grab);
        EXPECT_EQ(layer->Corner(), start + QPoint(8, -10));
        // Off the picture the mouse is the drawing's: the press gives it
        // the focus and drags nothing.
        Find(es(), "cmdAmpProbe")->setFocus();
        // A point 5 pixels left of the picture, halfway down it.
        const QPoint off = layer->Corner() + QPoint(-5, layer->Place().height() / 2);
        MoveAt(layer, off);
        EXPECT_NE(layer->cursor().shape(), Qt::PointingHandCursor);
        PressAt(layer, off);
        MoveAt(layer, off + QPoint(-30, 10));
        ReleaseAt(layer, off + QPoint(-30, 10));
        EXPECT_EQ(layer->Corner(), start + QPoint(8, -10));
        EXPECT_EQ(QApplication::focusWidget(), drawing);
    }
}

// The lamp's text and the meter's digits, changing at every step on and off
// a wire, are painted again from what they left the times before: the
// window shows what a fresh paint of the labels shows, also once the digits
// have another font and the unit another colour.
TEST_F(InstrumentTest, LabelsPaintedFromMemoryShowWhatAFreshPaintShows) {
    PressIn();
    Release();  // sealed in: wire 10 is live
    DragRedProbe(1740, 3870, false);
    DragLayer* red = es()->imgRedProbe();
    QLabel* lamp = Label(es(), "lblValidTP");
    QLabel* volts = mm()->lblVolts();
    QLabel* unit = mm()->lblDesc();
    const std::vector<QLabel*> remembered = {lamp, Label(hs(), "lblValidTP"), volts, unit};
    // The probe's centre is on wire 10; a point 6 pixels lower is off the zone, as the asserts
    // below confirm.
    const QPoint on = red->Place().center();
    const auto stepOnAndOff = [&] {
        // Twelve round trips, each ending back on the wire.
        for (int i = 0; i < 12; ++i) {
            for (const QPoint at : {on + QPoint(0, 6), on}) {
                QTest::mouseMove(red, at);
                QApplication::processEvents();
            }
        }
    };
    // What the window shows, and what it shows once every label painted
    // itself afresh; what was kept goes with it.
    const auto showsAFreshPaint = [&](const char* when) {
        SCOPED_TRACE(when);
        for (QWidget* w : {static_cast<QWidget*>(es()->picES()), volts->parentWidget()}) {
            const QImage shown = OnScreen(w);
            ASSERT_FALSE(shown.isNull());
            // The stored looks are dropped so the repaint draws every label from scratch, and they
            // are stored again before the next steps.
            for (QLabel* l : remembered) ForgetPaintedLooks(l);
            w->repaint();
            const QImage fresh = OnScreen(w);
            for (QLabel* l : remembered) RememberPaintedLooks(l);
            EXPECT_TRUE(shown == fresh)
                << w->objectName().toStdString() << " differs " << Differ(shown, fresh);
        }
    };
    const QString onText = lamp->text(), onVolts = volts->text();
    QTest::mouseMove(red, on + QPoint(0, 6));
    QApplication::processEvents();
    // Both texts must change off the wire, so each step repaints the labels.
    ASSERT_NE(lamp->text(), onText);
    ASSERT_NE(volts->text(), onVolts);
    stepOnAndOff();
    showsAFreshPaint("on and off");
    // The looks of before are kept again, then the labels change theirs.
    stepOnAndOff();
    // The digits change font and the unit changes colour, so looks stored under the old font and
    // colour must no longer be used.
    QFont bold = volts->font();
    bold.setBold(true);
    volts->setFont(bold);
    SetTextColour(unit, QColor(0, 0, 160));
    stepOnAndOff();
    showsAFreshPaint("in another font and colour");
    // Ends the drag the held DragRedProbe left open.
    QTest::mouseRelease(red, Qt::LeftButton, Qt::NoModifier, on);
}

// A schematic closed and opened again from the Window menu shows what it
// showed before: the same device where it was, the same lamp, readings
// and activity, also with a fault in the circuit after a press of In.
class ReopenTest : public InstrumentTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the program exists before the fault and the run In, after
        // which the tests expect "Fault in Circuit".
        InstrumentTest::SetUp();
        CrippleDevice(*program, "FU3");  // Sol B's fuse: In still works
        PressIn();
        voltaris::test_support::Release(*program);
        RunMotion();
    }
};

TEST_F(ReopenTest, TheElectricalSchematicAndTheMeterShowTheProbeTheLampAndTheReadingAgain) {
    for (const char* device : {"Probes", "AP"}) {
        SCOPED_TRACE(device);
        if (std::string(device) == "AP") {
            SelectAmpProbe(*program);
            DragAmpProbe(1200, 3870);  // wire 9, Sol A's rung
        } else {
            DragRedProbe(1200, 3870);
        }
        // The device must sit on a wire, so the lamp to be restored is the valid one.
        ASSERT_NE(program->cs.ProbeZone, 0);
        // Pictures taken before the windows close, for comparison after reopening.
        const QImage schematic = Shows(es()), meter = Shows(mm());
        const QString activity = Label(es(), "lblActivity")->text();
        EXPECT_EQ(activity, QStringLiteral("Fault in Circuit"));
        // With the hydraulic schematic closed the meter goes with the electrical one.
        hs()->close();
        es()->close();
        ASSERT_FALSE(program->presence.MeterOpen);
        // Reopening the electrical window must also reopen the meter.
        BringForward(*program, MachineWindow::Electrical);
        ASSERT_TRUE(program->presence.ESOpen);
        EXPECT_EQ(Label(es(), "lblActivity")->text(), activity);
        EXPECT_EQ(Label(es(), "lblValidTP")->text(), QStringLiteral("Valid Test Zone"));
        EXPECT_EQ(Differ(Shows(es()), schematic), "none") << "the electrical schematic";
        ASSERT_TRUE(program->presence.MeterOpen);
        EXPECT_EQ(Differ(Shows(mm()), meter), "none") << "the meter";
        // Brings the hydraulic window back so the next round can close it again.
        BringForward(*program, MachineWindow::Hydraulic);
    }
}

TEST_F(ReopenTest, TheHydraulicSchematicShowsTheTransducerOnItsPortAgain) {
    SelectPressureTransducer(*program);
    DragTransducer(1190, 690);  // port A
    ASSERT_EQ(program->inst.TransducerPort, "A");
    // Taken with the transducer on port A, for comparison after the window reopens.
    const QImage schematic = Shows(hs()), meter = Shows(mm());
    hs()->close();
    BringForward(*program, MachineWindow::Hydraulic);
    ASSERT_TRUE(program->presence.HSOpen);
    EXPECT_EQ(program->inst.TransducerPort, "A");
    EXPECT_EQ(Differ(Shows(hs()), schematic), "none") << "the hydraulic schematic";
    EXPECT_EQ(Differ(Shows(mm()), meter), "none") << "the meter";
}

// The shifter opens at the centre, which puts the shifter there; the
// station shows no button held once the press is over.
TEST_F(ReopenTest, TheStationShowsWhatItShowedBefore) {
    // The station is compared pixel for pixel with itself before the close.
    const QImage before = Shows(station());
    station()->close();
    BringForward(*program, MachineWindow::Station);
    ASSERT_NE(station(), nullptr);
    EXPECT_EQ(Differ(Shows(station()), before), "none");
}

}  // namespace
}  // namespace voltaris::test_support
