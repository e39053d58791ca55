/*
 * Drives the running program's push-button station and gear shifter through real Qt mouse and menu
 * events, then checks the circuit state, status text, pictures and shifter pieces that follow.
 * PanelTest starts the program for each test and turns station points in twips into picPB pixels,
 * so presses land where the model's button regions are. Motion tests either tick the motion timer
 * by hand or let the real timer run, and a paint-recording event filter checks that each shifter
 * step repaints one rectangle. A last test renders the station's SVG drawings and checks that each
 * button face lies inside its region.
 */
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include <deque>

#include "app/frmMain.h"
#include "app/picture_box.h"
#include "instruments/frmES.h"
#include "instruments/frmMM.h"
#include "panel/circuit_routines.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/station.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

class PanelTest : public StartedProgramTest {
protected:
    // Every test here works on the station window; a null one stops the test before any press.
    void SetUp() override {
        StartedProgramTest::SetUp();
        pb = station();
        ASSERT_NE(pb, nullptr);
    }
    // A point of the station picture, in twips, as a pixel of picPB.
    QPoint Pixel(double x, double y) const { return {program->scale().PxX(x), program->scale().PxY(y)}; }
    // Events go straight to picPB with the point in its own coordinates, so where the window sits
    // on screen does not matter.
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(pb->picPB(), b, Qt::NoModifier, p);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(pb->picPB(), b, Qt::NoModifier, p);
    }
    void Click(double x, double y) {
        Press(Pixel(x, y));
        Release(Pixel(x, y));
    }
    // Left edges of the shifter's three pieces; it dereferences the shifter window, so it is only
    // for tests where that window is open.
    std::array<int, 3> Pieces() const {
        frmHC* hc = program->windows.hcIfOpen();
        return {hc->PieceLeft(0), hc->PieceLeft(1), hc->PieceLeft(2)};
    }
    QString Status() const { return program->mainWindow()->lbl(0)->text(); }

    frmPB* pb = nullptr;
};

// Centres of In, Stop and Out in twips; at 15 twips a pixel they are the press table's centre
// rows, e.g. 240 / 15 = 16 and 315 / 15 = 21.
constexpr double kIn[] = {240, 315}, kStop[] = {240, 735}, kOut[] = {240, 1155};

struct PressCase {
    const char* name;
    int px, py;  // pixels in picPB (15 twips each)
    const char* lastButton;
};

// The regions' every bound is the model's to test; these rows prove the
// pixels reach it as twips.
// clang-format off
const PressCase kPressCases[] = {
    {"InCentre",             16, 21, "In"},
    {"StopCentre",           16, 49, "Stop"},
    {"OutCentre",            16, 77, "Out"},
    {"InJustInsideLeft",     12, 21, "In"},    // 180 twips
    {"InOnLeftBound",        11, 21, ""},      // 165 twips: excluded
    {"OutJustInsideBottom",  16, 82, "Out"},   // 1230 twips
    {"OutOnBottomBound",     16, 83, ""},      // 1245 twips
};
// clang-format on

class StationPressTest : public PanelTest, public ::testing::WithParamInterface<PressCase> {};

// During the press only the button under the pointer acts: In closes PB2, Stop opens PB1, Out
// closes PB3, and a press off the buttons leaves all at rest with Circuit Dormant. After the
// release PB1 is closed and PB2 and PB3 open, whatever was pressed.
TEST_P(StationPressTest, LeftPressRecordsTheButtonUnderThePointerOnly) {
    const PressCase& c = GetParam();
    Press({c.px, c.py});
    EXPECT_EQ(program->cs.LastButton, c.lastButton);
    // Copied to std::string so the comparisons below compare text, not the char pointer.
    const std::string b = c.lastButton;
    EXPECT_EQ(program->cs.PB2Closed, b == "In");
    EXPECT_EQ(program->cs.PB1Closed, b != "Stop");
    EXPECT_EQ(program->cs.PB3Closed, b == "Out");
    EXPECT_EQ(Status(), b.empty() ? QStringLiteral("Circuit Dormant")
                                  : QStringLiteral("Last Button Pressed: ") + QString::fromStdString(b));
    Release({c.px, c.py});
    EXPECT_TRUE(program->cs.PB1Closed);
    EXPECT_FALSE(program->cs.PB2Closed || program->cs.PB3Closed);
}

INSTANTIATE_TEST_SUITE_P(Station, StationPressTest, ::testing::ValuesIn(kPressCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every picture is compared with the all-out one taken before any press, so a release must restore
// it pixel for pixel.
TEST_F(PanelTest, PressShowsTheButtonPushedInAndReleaseShowsAllOut) {
    const QImage allOut = pb->picPB()->picture().toImage();
    Press(Pixel(kStop[0], kStop[1]));
    const QImage stopDown = pb->picPB()->picture().toImage();
    EXPECT_NE(stopDown, allOut);
    Release(Pixel(kStop[0], kStop[1]));
    EXPECT_EQ(pb->picPB()->picture().toImage(), allOut);
    // Holding In keeps it pushed in and closed until the release.
    Press(Pixel(kIn[0], kIn[1]));
    EXPECT_NE(pb->picPB()->picture().toImage(), allOut);
    // In's pushed picture also differs from Stop's, so each button has its own drawing.
    EXPECT_NE(pb->picPB()->picture().toImage(), stopDown);
    EXPECT_TRUE(program->cs.PB2Closed);
    EXPECT_TRUE(program->cs.PB2Held);
    Release(Pixel(kIn[0], kIn[1]));
    EXPECT_EQ(Status(), QStringLiteral("Last Button Pressed: In"));  // kept after release
}

TEST_F(PanelTest, PressOutsideTheButtonsStillEvaluatesTheCircuit) {
    // The probe's hot spot moved onto wire 9 without a reading yet.
    program->inst.ProbeX = 1200;
    program->inst.ProbeY = 3870;
    // Zone 0 shows the new probe place has not been evaluated yet, so the 24 after the press comes
    // from the press itself, and the meter then shows that zone's volts.
    ASSERT_EQ(program->cs.ProbeZone, 0);
    Press(Pixel(240, 500));  // between In and Stop
    EXPECT_EQ(program->cs.LastButton, "");
    EXPECT_EQ(program->cs.ProbeZone, 24);
    EXPECT_EQ(program->windows.mmIfOpen()->lblVolts()->text(), QStringLiteral("120.00"));
    Release(Pixel(240, 500));
}

// With PB2's contacts crippled the push is still drawn and reported, and picPB2Dn shows in the ES
// window, but PB2 never closes, so R1 is not energised.
TEST_F(PanelTest, InWithPoorContactsStillShowsThePushAndTheLastButton) {
    CrippleDevice(*program, "PB2.PC");
    const QImage allOut = pb->picPB()->picture().toImage();
    Press(Pixel(kIn[0], kIn[1]));
    EXPECT_NE(pb->picPB()->picture().toImage(), allOut);
    EXPECT_TRUE(Find(program->windows.esIfOpen(), "picPB2Dn")->isVisible());
    EXPECT_EQ(Status(), QStringLiteral("Last Button Pressed: In"));
    EXPECT_EQ(program->cs.LastButton, "In");
    EXPECT_FALSE(program->cs.PB2Closed);
    EXPECT_FALSE(program->cs.R1Energised);
    Release(Pixel(kIn[0], kIn[1]));
    EXPECT_EQ(pb->picPB()->picture().toImage(), allOut);
}

// The right press changes neither the last button, PB1 nor the picture, yet its release opens the
// PB2 held by the left button and redraws, so a release acts whichever button makes it.
TEST_F(PanelTest, RightPressDoesNothingButItsReleasePutsTheContactsToRest) {
    Press(Pixel(kIn[0], kIn[1]));  // In held with the left button
    const QImage inDown = pb->picPB()->picture().toImage();
    Press(Pixel(kStop[0], kStop[1]), Qt::RightButton);
    EXPECT_EQ(program->cs.LastButton, "In");
    EXPECT_TRUE(program->cs.PB1Closed);
    EXPECT_EQ(pb->picPB()->picture().toImage(), inDown);

    Release(Pixel(kStop[0], kStop[1]), Qt::RightButton);
    EXPECT_FALSE(program->cs.PB2Closed);
    EXPECT_NE(pb->picPB()->picture().toImage(), inDown);
}

// Tooltip and cursor follow the pointer only over a region: between In and Stop, left of Stop and
// at 645 twips, 90 above Stop's centre, they fall back to none and the arrow.
TEST_F(PanelTest, HoverShowsTheHandAndTooltipOnlyOverAButton) {
    struct HoverCase {
        double x, y;
        const char* tooltip;
    };
    const HoverCase cases[] = {{240, 315, "PB2"}, {240, 735, "PB1"}, {240, 1155, "PB3"},
                               {240, 500, ""},    {100, 735, ""},    {240, 645, ""}};
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.tooltip);
        // A move without a button held, as the pointer passes over the station.
        QMouseEvent move(QEvent::MouseMove, QPointF(c.x / 15.0, c.y / 15.0),
                         pb->picPB()->mapToGlobal(QPointF(c.x / 15.0, c.y / 15.0)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent handles the move at once, so tooltip and cursor are already set when checked.
        QApplication::sendEvent(pb->picPB(), &move);
        EXPECT_EQ(pb->picPB()->toolTip(), QString::fromLatin1(c.tooltip));
        EXPECT_EQ(pb->picPB()->cursor().shape(),
                  *c.tooltip ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

// At the normal step of 60 In runs the first piece to 630 and Out to 1950, the other two following
// 1320 and 1545 behind it, as 1950 and 2175 and then 3270 and 3495 show.
TEST_F(PanelTest, InDrivesTheShifterToItsInnerLimitAndOutToItsOuterLimit) {
    EXPECT_EQ(program->cs.ShifterStep, 60);
    Click(kIn[0], kIn[1]);
    EXPECT_TRUE(program->cs.R1Energised);  // sealed in after the release
    RunMotion();
    EXPECT_EQ(Pieces(), (std::array<int, 3>{630, 1950, 2175}));
    EXPECT_EQ(program->cs.ShifterLeft[0], 630);

    // Stop comes first, as In stays sealed in after its release.
    Click(kStop[0], kStop[1]);
    Click(kOut[0], kOut[1]);
    RunMotion();
    EXPECT_EQ(Pieces(), (std::array<int, 3>{1950, 3270, 3495}));
}

// What the widgets of the main window paint, in its coordinates.
class PaintedRegion : public QObject {
public:
    // Filters the whole application so every child widget's paints are seen; only widgets in the
    // watched window count.
    explicit PaintedRegion(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintedRegion() override { qApp->removeEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && w && w->window() == window_)
            painted += static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(window_, QPoint(0, 0)));
        // Returning false lets every event go on to its widget; the filter only watches.
        return false;
    }

private:
    QWidget* window_;
};

// All that one step of the shifter paints lies in one rectangle, so the
// screen takes one update for the step, however long the stroke.
TEST_F(PanelTest, EachShifterStepPaintsOneRectangle) {
    // A fast and the slowest speed, since a slower speed makes more steps in a stroke and each
    // must still paint one rectangle.
    for (const char* speed : {"mnuOptSpeedNormal", "mnuOptSpeedVerySlow"}) {
        SCOPED_TRACE(speed);
        ResetShifter(*program);
        Trigger(speed);
        Click(kIn[0], kIn[1]);
        // With the timer stopped, steps happen only on the ticks below, each inside its own
        // recording.
        program->MotionTimer()->stop();
        // What the press itself changed (the logic text, the help's) is
        // painted first: until the window has been quiet for a while.
        for (int i = 0; i < 100; ++i) {
            PaintedRegion quiet(program->mainWindow());
            QTest::qWait(50);
            if (quiet.painted.isEmpty()) break;
        }
        for (int step = 0; step < 5; ++step) {
            PaintedRegion region(program->mainWindow());
            // One tick is one step; processEvents lets the repaint it asked for happen while
            // region is still recording.
            program->MotionTimerTick();
            QApplication::processEvents();
            // rectCount is 1 only when the painted region is a single rectangle.
            EXPECT_EQ(region.painted.rectCount(), 1) << "step " << step;
        }
        // Stop ends the stroke before the next speed is tried.
        Click(kStop[0], kStop[1]);
    }
}

TEST_F(PanelTest, TheMotionTimerItselfRunsTheShifterToItsLimitAndStops) {
    Click(kIn[0], kIn[1]);
    ASSERT_TRUE(program->MotionTimer()->isActive());
    // No tick is called here: the real 50 ms timer steps the shifter.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->MotionTimer()->isActive(); }, 20000));
    // The timer stopping and the ladder's motion flag must agree.
    EXPECT_FALSE(program->ladder.MotionInProgress());
    EXPECT_EQ(Pieces(), (std::array<int, 3>{630, 1950, 2175}));
}

// Speed items set ShifterStep at once, 30, 15 and back to 60. From the centre 1170 the press's
// first step takes the first piece to 1110; switching to very slow then makes the next tick move
// only 15, to 1095.
TEST_F(PanelTest, SpeedCommandsSetTheStepFromTheNextStepOn) {
    struct SpeedCase {
        const char* item;
        int step;
    };
    for (SpeedCase c : {SpeedCase{"mnuOptSpeedSlow", 30}, SpeedCase{"mnuOptSpeedVerySlow", 15},
                        SpeedCase{"mnuOptSpeedNormal", 60}}) {
        program->mainWindow()->item(c.item)->trigger();
        EXPECT_EQ(program->cs.ShifterStep, c.step) << c.item;
    }
    Click(kIn[0], kIn[1]);  // the first step runs at once
    EXPECT_EQ(Pieces()[0], 1110);
    program->mainWindow()->item("mnuOptSpeedVerySlow")->trigger();
    program->MotionTimerTick();
    EXPECT_EQ(Pieces(), (std::array<int, 3>{1095, 2415, 2640}));
    // Turtle speed from 1095 down: the last step ends at 645.
    RunMotion();
    EXPECT_EQ(Pieces()[0], 645);
}

// The press reopens the closed window at the centre and normal speed, so the very slow choice is
// lost; here the click leaves the pieces at the centre and only the tick moves them 60, from 1170
// to 1110.
TEST_F(PanelTest, PressingInWithTheShifterClosedReopensItAtTheCentreAndNormalSpeed) {
    program->mainWindow()->item("mnuOptSpeedVerySlow")->trigger();
    program->windows.hcIfOpen()->close();
    EXPECT_FALSE(program->presence.ShifterShown);
    EXPECT_TRUE(program->mainWindow()->item("mnuToolsFrmHC")->isEnabled());

    Click(kIn[0], kIn[1]);
    ASSERT_NE(program->windows.hcIfOpen(), nullptr);
    EXPECT_TRUE(program->presence.ShifterShown);
    EXPECT_EQ(program->cs.ShifterStep, 60);
    EXPECT_EQ(Pieces(), (std::array<int, 3>{1170, 2490, 2715}));
    program->MotionTimerTick();
    EXPECT_EQ(Pieces(), (std::array<int, 3>{1110, 2430, 2655}));
}

// With the spool stuck, In counts one press; In again after LastMotion became In adds nothing,
// while Stop and then Out, against that motion, bring the count to 2.
TEST_F(PanelTest, StuckSpoolCountsPressesAgainstTheLastMotion) {
    CrippleDevice(*program, "Valve.Spool");
    Click(kIn[0], kIn[1]);
    EXPECT_EQ(program->cs.StuckPressCount, 1);
    program->MotionTimerTick();
    EXPECT_EQ(program->cs.LastMotion, "In");
    Click(kIn[0], kIn[1]);
    EXPECT_EQ(program->cs.StuckPressCount, 1);
    Click(kStop[0], kStop[1]);
    Click(kOut[0], kOut[1]);
    EXPECT_EQ(program->cs.StuckPressCount, 2);
}

// The welded PB2 closes at once and stays closed through the R1 coil cripple; only the next
// release, by the Stop click, opens it.
TEST_F(PanelTest, WeldedButtonStaysClosedThroughALaterCrippleUntilAReleaseUnderTheNewFault) {
    program->mainWindow()->item("mnuOptCripPB2WS")->trigger();
    EXPECT_TRUE(program->cs.PB2Closed);
    program->mainWindow()->item("mnuOptCripR1Coil")->trigger();
    EXPECT_TRUE(program->cs.PB2Closed);
    EXPECT_FALSE(program->cs.R1CoilGood);
    Click(kStop[0], kStop[1]);
    EXPECT_FALSE(program->cs.PB2Closed);
}

// The reopened station comes back at the top left, 1050 by 2385 twips, with picPB 32 by 96 pixels,
// the 480 by 1440 twips the drawings test renders; its menu item is disabled while it is up.
TEST_F(PanelTest, ClosingTheStationFreesItsMenuItemWhichShowsItAgain) {
    pb->close();
    EXPECT_FALSE(program->presence.PBStationShown);
    QAction* show = program->mainWindow()->item("mnuToolsFrmPB");
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    EXPECT_TRUE(program->presence.PBStationShown);
    EXPECT_FALSE(show->isEnabled());
    frmPB* again = program->windows.pbIfOpen();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->LeftTw(), 0);
    EXPECT_EQ(again->TopTw(), 0);
    EXPECT_EQ(again->WidthTw(), 1050);
    EXPECT_EQ(again->HeightTw(), 2385);
    EXPECT_EQ(again->picPB()->geometry(), QRect(16, 16, 32, 96));
}

// picShft(0) starts at x 78, inside the body's 0 to 130, and picShft(1) ends at 181 where
// picShft(2) begins, so the shaft pieces join end to end.
TEST_F(PanelTest, ShifterWindowIsLaidOutWithTheGearShaftAgainstTheBody) {
    frmHC* hc = program->windows.hcIfOpen();
    EXPECT_EQ(hc->windowTitle(), QStringLiteral("Gear Shifter"));
    EXPECT_EQ(hc->LeftTw(), 1050);
    EXPECT_NEAR(hc->WidthTw(), 4000, 15);  // whole pixels
    EXPECT_EQ(hc->picCylBody()->geometry(), QRect(0, 24, 130, 80));
    EXPECT_EQ(hc->picShft(0)->geometry(), QRect(78, 78, 115, 11));
    EXPECT_EQ(hc->picShft(1)->geometry(), QRect(166, 48, 15, 20));
    EXPECT_EQ(hc->picShft(2)->geometry(), QRect(181, 39, 28, 39));
    EXPECT_EQ(hc->imgGears()->geometry(), QRect(130, 10, 130, 38));
    EXPECT_FALSE(hc->picShft(0)->picture().isNull());
}

// Every button face (the ring and the cap, everything that is not the
// station's body colour around the button's centre) lies inside its region.
TEST(StationDrawings, ButtonFacesLieInsideTheirRegions) {
    // Every drawing the station shows is checked against the same regions.
    for (const char* file : {":/pb.svg", ":/pb_in.svg", ":/pb_stop.svg", ":/pb_out.svg"}) {
        SCOPED_TRACE(file);
        QSvgRenderer svg{QString::fromLatin1(file)};
        ASSERT_TRUE(svg.isValid());
        QImage img(480, 1440, QImage::Format_RGB32);  // one pixel per twip
        img.fill(Qt::white);
        QPainter p(&img);
        svg.render(&p, QRectF(0, 0, 480, 1440));
        p.end();
        for (const ButtonRegion& r : kButtonRegions) {
            const QPoint centre((r.xLo + r.xHi) / 2, (r.yLo + r.yHi) / 2);
            // The body colour is sampled per region, so shading that varies across the body does
            // not matter.
            const QRgb body = img.pixel(centre.x(), r.yLo - 8);  // between the label and the button
            // A pixel counts as body when its summed channel distance from the sample is under 24,
            // e.g. differences of 10, 10 and 3 give 23.
            auto isBody = [&](QPoint q) {
                const QRgb c = img.pixel(q);
                return std::abs(qRed(c) - qRed(body)) + std::abs(qGreen(c) - qGreen(body)) +
                           std::abs(qBlue(c) - qBlue(body)) < 24;
            };
            // The centre must be face, or the flood would start on the body.
            ASSERT_FALSE(isBody(centre));
            // Flood the face from its centre and take its bounding box.
            QRect box(centre, centre);
            // Breadth-first flood over four neighbours; seen indexes a pixel as y * 480 + x, e.g.
            // (2, 1) at 482.
            std::vector<bool> seen(480 * 1440, false);
            std::deque<QPoint> todo{centre};
            seen[static_cast<std::size_t>(centre.y() * 480 + centre.x())] = true;
            while (!todo.empty()) {
                const QPoint q = todo.front();
                todo.pop_front();
                box = box.united(QRect(q, q));
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = q + d;
                    // Neighbours off the image are skipped, so a face reaching the edge cannot
                    // index outside seen.
                    if (!img.rect().contains(n)) continue;
                    const auto i = static_cast<std::size_t>(n.y() * 480 + n.x());
                    if (seen[i] || isBody(n)) continue;
                    seen[i] = true;
                    todo.push_back(n);
                }
            }
            // The comparisons are strict: the face must not touch a bound, as the press table
            // shows a bound itself is outside the region.
            EXPECT_GT(box.left(), r.xLo) << r.tooltip;
            EXPECT_LT(box.right(), r.xHi) << r.tooltip;
            EXPECT_GT(box.top(), r.yLo) << r.tooltip;
            EXPECT_LT(box.bottom(), r.yHi) << r.tooltip;
        }
    }
}

}  // namespace
}  // namespace voltaris::test_support
