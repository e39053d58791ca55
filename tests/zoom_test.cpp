// The zoom: its steps, where it is remembered, the menu that chooses it,
// and a program drawn at it. The same tests run at 100 % in the window
// tests and again at 125 % and 200 % on their own (VOLTARIS_TEST_ZOOM), and
// on two screens of different scale (VOLTARIS_TEST_TWO_SCREENS).

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <optional>
#include <vector>

#include "app/frmMain.h"
#include "app/identity.h"
#include "app/picture_box.h"
#include "help/frmHelp.h"
#include "shell/window_menu.h"
#include "shell/zoom.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/schematic_box.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// The zoom this test process was started at.
int ProcessZoom() {
    const std::optional<int> zoom = ParseZoom(qEnvironmentVariable("VOLTARIS_TEST_ZOOM"));
    return zoom ? *zoom : 100;
}

// --- The steps and where they are remembered ------------------------------------

TEST(ZoomSettingTest, OnlyTheFourStepsAreAZoom) {
    const struct {
        const char* text;
        std::optional<int> zoom;
    } cases[] = {{"100", 100}, {"125", 125}, {"150 %", 150}, {"200%", 200}, {" 150 ", 150},
                 {"90", {}},   {"175", {}},  {"1500", {}},   {"-100", {}},  {"", {}},
                 {"abc", {}},  {"%", {}},    {"2OO", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseZoom(QString::fromLatin1(c.text)), c.zoom) << '"' << c.text << '"';
}

TEST(ZoomSettingTest, AZoomIsRememberedInTheUsersSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The program's settings are in the user's folder the desktop names for them.
    const QString name = QCoreApplication::applicationName();
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    SetApplicationIdentity();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    const QString settingsFile = SettingsFile();
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(settingsFile, dir.filePath(QStringLiteral("config/Voltaris/Voltaris.conf")));

    const QString file = dir.filePath(QStringLiteral("made/on/demand/Voltaris.conf"));
    EXPECT_EQ(StoredZoom(file), 100) << "nothing remembered yet";
    QString error;
    ASSERT_TRUE(StoreZoom(file, 150, error)) << error.toStdString();
    EXPECT_EQ(StoredZoom(file), 150);
    ASSERT_TRUE(StoreZoom(file, 200, error));
    EXPECT_EQ(StoredZoom(file), 200);
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("View/Zoom")).toInt(), 200);
}

TEST(ZoomSettingTest, AFileThatHoldsNoStepReadsAsOneHundredAndAnUnwritableOneSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"other", "[View]\nZoom=175\n"}, {"words", "[View]\nZoom=large\n"}, {"garbage", "\x01\x02[[[="}};
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        EXPECT_EQ(StoredZoom(path), 100) << f.name;
        // Whatever was there, a zoom stored reads back, and only a real failure is reported.
        QString error;
        const bool stored = StoreZoom(path, 150, error);
        EXPECT_EQ(stored, StoredZoom(path) == 150) << f.name << ": " << error.toStdString();
        EXPECT_TRUE(stored) << f.name << ": " << error.toStdString();
    }
    // A folder where the file should be made is a plain file.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QString error;
    EXPECT_FALSE(StoreZoom(dir.filePath(QStringLiteral("plain/Voltaris.conf")), 150, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ZoomSettingTest, TheZoomIsTheToolkitsScaleOnTopOfTheDesktops) {
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    const bool wasSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    const struct {
        const char* desktop;  // nullptr: not set
        int zoom;
        const char* factor;  // nullptr: left unset
    } cases[] = {{nullptr, 100, nullptr}, {nullptr, 125, "1.25"}, {nullptr, 200, "2"},
                 {"2", 100, "2"},         {"2", 150, "3"},        {"junk", 150, "1.5"}};
    for (const auto& c : cases) {
        if (c.desktop)
            qputenv("QT_SCALE_FACTOR", c.desktop);
        else
            qunsetenv("QT_SCALE_FACTOR");
        EXPECT_EQ(ApplyZoom(c.zoom), QByteArray(c.desktop ? c.desktop : ""));
        if (c.factor) {
            EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray(c.factor)) << c.zoom;
        } else {
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) << c.zoom;
        }
    }
    if (wasSet)
        qputenv("QT_SCALE_FACTOR", before);
    else
        qunsetenv("QT_SCALE_FACTOR");
}

TEST(ZoomSettingTest, AStartAgainKeepsTheArgumentsAndReplacesTheZoom) {
    const struct {
        QStringList given, kept;
    } cases[] = {
        {{}, {"--zoom", "150"}},
        {{"-platform", "offscreen", "--zoom", "200"}, {"-platform", "offscreen", "--zoom", "150"}},
        {{"--zoom=125", "-style=Fusion"}, {"-style=Fusion", "--zoom", "150"}},
        {{"-zoom", "125", "-zoom=200"}, {"--zoom", "150"}},
        {{"--zoomed"}, {"--zoomed", "--zoom", "150"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestartArguments(c.given, 150), c.kept) << c.given.join(u' ').toStdString();
}

// --- Pictures ---------------------------------------------------------------------

TEST(PictureTest, APictureIsRenderedWhenFirstUsedAgainOnlyForAnotherPixelRatioAndOnceForAllItsCopies) {
    int renders = 0;
    const Picture picture(
        [&renders](qreal ratio) {
            ++renders;
            return RenderPicture(QStringLiteral(":/meter.svg"), QSize(40, 30), ratio);
        },
        1.0);
    const Picture copy = picture;
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(renders, 0) << "not rendered before it is used";
    EXPECT_EQ(copy.For(1.0).size(), QSize(40, 30));
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(picture.For(1.0).cacheKey(), copy.pixmap().cacheKey());
    EXPECT_EQ(renders, 1) << "painted from memory";
    EXPECT_EQ(copy.For(2.0).size(), QSize(80, 60));
    EXPECT_EQ(copy.For(2.0).devicePixelRatio(), 2.0);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(picture.pixmap().cacheKey(), copy.pixmap().cacheKey()) << "the copies share the new one";
    EXPECT_EQ(picture.For(1.25).size(), QSize(50, 38));
    EXPECT_EQ(renders, 3);
    EXPECT_TRUE(picture == copy);
    EXPECT_FALSE(picture == Picture::Drawing(QStringLiteral(":/meter.svg"), QSize(40, 30), 1.0));
    // Asked for as it is, one never used is rendered at the ratio it was made for.
    const Picture later = Picture::Drawing(QStringLiteral(":/meter.svg"), QSize(40, 30), 2.0);
    EXPECT_EQ(later.pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(later.pixmap().size(), QSize(80, 60));
}

// A drawing rendered straight onto an image of the screen's kind, as it
// looks.
QImage Reference(const QString& svg, QSize pixels, qreal ratio, QColor ground) {
    QImage image(pixels * ratio, ground.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QSvgRenderer renderer(svg);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ratio, ratio);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

TEST(PictureTest, ABlackAndWhiteDrawingOnAnOpaqueGroundIsKeptGreyAndLooksTheSame) {
    // Slanted lines and a ring give every grey between black and white;
    // no text, whose glyphs the toolkit may place a little differently
    // from one drawing to the next.
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const char* stroke) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="120" viewBox="0 0 90 120">)"
                           R"(<path d="M3 5 L80 111 M10 100 L85 9" stroke=")") +
                stroke + R"(" stroke-width="1.3" fill="none"/>)"
                         R"(<circle cx="45" cy="60" r="21.5" stroke="#000000" stroke-width="2.2" fill="none"/></svg>)");
        return path;
    };
    struct Case {
        QString svg;
        QColor ground;
        int depth;
    };
    const Case cases[] = {
        {write("grey.svg", "#000000"), Qt::white, 8},                 // black and white on white: grey
        {write("blue.svg", "#0000B0"), Qt::white, 32},                // a blue line: as drawn
        {write("glass.svg", "#000000"), QColor(Qt::transparent), 32},  // see-through: as drawn
    };
    const QSize pixels(90, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg.toStdString());
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(ratio);
            const QPixmap kept = RenderPicture(c.svg, pixels, ratio, c.ground);
            EXPECT_EQ(kept.depth(), c.depth);
            EXPECT_EQ(kept.devicePixelRatio(), ratio);
            const QImage want = Reference(c.svg, pixels, ratio, c.ground);
            EXPECT_EQ(kept.toImage().convertToFormat(want.format()), want);
        }
        // Painted whole and a rectangle at a time, as a probe's move
        // repaints it, at the screen's own ratio.
        SchematicBox box(nullptr, "box");
        box.resize(pixels);
        box.setAttribute(Qt::WA_OpaquePaintEvent);
        const qreal ratio = box.devicePixelRatioF();
        const QPixmap kept = RenderPicture(c.svg, pixels, ratio, c.ground);
        box.Show(Picture([kept](qreal) { return kept; }, ratio));
        QImage shown(pixels * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::white);
        box.render(&shown);
        for (const QRect part : {QRect(7, 9, 33, 31), QRect(50, 80, 40, 40)}) {
            QPainter(&shown).fillRect(part, Qt::white);
            box.render(&shown, part.topLeft(), QRegion(part));
        }
        QImage onWhite(pixels * ratio, QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter(&onWhite).drawImage(0, 0, kept.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        shown.setDevicePixelRatio(1.0);
        EXPECT_EQ(shown, onWhite);
    }
    // The electrical schematic is such a drawing.
    EXPECT_EQ(RenderPicture(QStringLiteral(":/es.svg"), QSize(270, 360), 1.0, Qt::white).depth(), 8);
    EXPECT_EQ(RenderPicture(QStringLiteral(":/es_nums.svg"), QSize(270, 360), 1.0, Qt::white).depth(), 32);
}

// --- The menu ---------------------------------------------------------------------

class ZoomMenuTest : public StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        settings = dir->filePath(QStringLiteral("config/Voltaris.conf"));
        program->shell.SettingsFile = settings.toStdString();
    }
    QAction* Step(int percent) const {
        return m->findChild<QAction*>(QStringLiteral("mnuZoom") + QString::number(percent));
    }
    void ExpectStartAgainQuestion(int percent, Answer answer) {
        const std::string zoom = std::to_string(percent) + " %";
        prompter.Expect(ExpectedBox{"From its next start, Voltaris is drawn at " + zoom +
                                        ".\r\n\r\nClose Voltaris now "
                                        "and start it again at " +
                                        zoom + "? The circuit starts afresh.",
                                    answer,
                                    Buttons::YesNo,
                                    Icon::Question,
                                    kProgramTitle,
                                    {}});
    }
    QString settings;
};

TEST_F(ZoomMenuTest, TheWindowMenuOffersTheFourStepsWithTheOneInUseTicked) {
    auto* zoom = m->findChild<QMenu*>(QStringLiteral("mnuZoom"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->title(), "&Zoom");
    QStringList captions;
    for (QAction* a : zoom->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&100 %", "1&25 %", "1&50 %", "20&0 %"}));
    for (const ZoomItem& i : ZoomItems()) {
        ASSERT_NE(Step(i.value), nullptr) << i.name;
        EXPECT_TRUE(Step(i.value)->isCheckable());
        EXPECT_EQ(Step(i.value)->isChecked(), i.value == 100) << i.name;
    }
}

TEST_F(ZoomMenuTest, AStepChosenIsRememberedAndAStartAgainIsOnlyOffered) {
    ExpectStartAgainQuestion(150, Answer::No);
    Step(150)->trigger();
    EXPECT_EQ(StoredZoom(settings), 150);
    EXPECT_TRUE(Step(150)->isChecked());
    EXPECT_FALSE(Step(100)->isChecked());
    EXPECT_FALSE(program->ShuttingDown());
    EXPECT_EQ(program->StartAgainAt(), std::nullopt);
    EXPECT_EQ(program->shell.Zoom, 100) << "this run stays as it is drawn";

    Step(150)->trigger();  // chosen already: no question
    // Back to the zoom this run is drawn at: remembered, nothing to start again.
    Step(100)->trigger();
    EXPECT_EQ(StoredZoom(settings), 100);
    EXPECT_FALSE(program->ShuttingDown());
}

TEST_F(ZoomMenuTest, YesClosesTheProgramAsExitDoesToStartItAgainAtTheZoom) {
    ExpectStartAgainQuestion(200, Answer::Yes);
    Step(200)->trigger();
    EXPECT_TRUE(program->ShuttingDown());
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(program->StartAgainAt(), 200);
    EXPECT_EQ(StoredZoom(settings), 200);
}

TEST_F(ZoomMenuTest, DuringATestTheCloseGuardCanKeepTheProgramOpen) {
    program->test.TestRunning = true;
    ExpectStartAgainQuestion(125, Answer::Yes);
    prompter.Expect(
        ExpectedBox{"An Applicant is still being tested.\r\nDo you really want to exit the application?",
                    Answer::No,
                    Buttons::YesNo,
                    Icon::Question,
                    kProgramTitle,
                    {}});
    Step(125)->trigger();
    EXPECT_FALSE(program->ShuttingDown());
    EXPECT_EQ(program->StartAgainAt(), std::nullopt) << "no second copy while this one runs";
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(StoredZoom(settings), 125) << "still the next start's";
    program->test.TestRunning = false;
}

TEST_F(ZoomMenuTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheStartAgainStillOffered) {
    QFile plain(dir->filePath(QStringLiteral("config")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));  // the settings' folder is a plain file
    plain.close();
    prompter.ExpectStartingWith(
        ExpectedBox{"The zoom of 150 % could not be remembered in \"" + settings.toStdString() + "\": ",
                    Answer::Ok,
                    Buttons::Ok,
                    Icon::Warning,
                    kProgramTitle,
                    {}});
    ExpectStartAgainQuestion(150, Answer::No);
    Step(150)->trigger();
    EXPECT_EQ(StoredZoom(settings), 100);
}

// --- A program drawn at the zoom ---------------------------------------------------------

class ZoomTest : public StartedProgramTest {
protected:
    template <class Box>
    void ExpectSharp(const char* kind) {
        int checked = 0;
        for (Box* box : m->findChildren<Box*>()) {
            if (!box->isVisible() || box->picture().isNull()) continue;
            ++checked;
            EXPECT_DOUBLE_EQ(box->picture().devicePixelRatio(), box->devicePixelRatioF())
                << kind << ' ' << box->objectName().toStdString();
        }
        EXPECT_GT(checked, 0) << kind;
    }
};

TEST_F(ZoomTest, TheProgramIsDrawnAtTheZoomItWasStartedAt) {
    const qreal factor = ProcessZoom() / 100.0;
    EXPECT_DOUBLE_EQ(m->devicePixelRatioF(), factor);
    // Places and sizes stay in the same logical pixels.
    EXPECT_EQ(program->shell.TwipsPerPixelX, 15);
    EXPECT_FLOAT_EQ(program->scale().ScreenTwipsPerPixelX, 15.0f);
    EXPECT_FLOAT_EQ(program->scale().ScreenTwipsPerPixelY, 15.0f);
    EXPECT_EQ(program->cs.ShifterStep, 60);
    EXPECT_EQ(es()->picES()->size(), QSize(program->scale().PxX(4050), program->scale().PxY(5400)));
    // Every picture shown is rendered for the screen's pixels, not stretched.
    ExpectSharp<PictureBox>("picture box");
    ExpectSharp<SchematicBox>("schematic");
    EXPECT_EQ(es()->imgES().size(), es()->picES()->size() * factor);
}

// Places of the circuit's zone and port tables, in twips, bounds inclusive.
// Each is a whole logical pixel (15 twips) at any zoom, so the hot spot
// lands on it exactly.
struct TwipRect {
    int xLo, xHi, yLo, yHi;
};

struct ZonePoint {
    int x, y, zone;
};

// clang-format off
// A point on every wire.
const ZonePoint kOnEveryWire[] = {
    { 165,  345,  1}, {1500,  600,  2}, { 795, 1110,  3}, { 300, 1725,  4},
    { 165, 2295,  5}, { 300, 2880,  6}, { 165, 3495,  7}, { 405, 3885,  8},
    { 405, 4500,  9}, { 705, 2085, 10}, { 660, 1725, 11}, { 705, 3240, 12},
    { 660, 2880, 13}, {1200, 2085, 20}, {1200, 1725, 21}, {1560, 1725, 22},
    {1995, 1725, 23}, {1200, 3885, 24}, {1695, 3885, 25}, {1200, 3240, 30},
    {1200, 2880, 31}, {1560, 2880, 32}, {1995, 2880, 33}, {1200, 4500, 34},
    {1695, 4500, 35}, {2895, 1005, 40}, {2700, 1725, 41}, {2895, 2295, 42},
    {2700, 2880, 43}, {2895, 3495, 44}, {2700, 3885, 45}, {2700, 4500, 46},
};

// A few zones whole, bands and strips from every corner of the drawing: each
// corner is on the zone.
const struct {
    int zone;
    TwipRect rect;
} kZoneRects[] = {
    { 1, { 150,  180,  150,  555}},  // down from L1, a band
    { 2, { 945, 2355,  570,  630}},  // a band
    {23, {1860, 2235, 1695, 1755}},  // R1's rung, a band
    {40, {2865, 2925,  150, 1710}},  // the common rail, a strip
    {30, {1350, 1410, 2865, 3225}},  // R2's seal-in return, a strip
    { 7, { 150,  180, 2880, 3870}},  // the left rail, a strip
    {46, {2520, 2880, 4470, 4530}},  // the lowest rung, a band
};

// A pixel beyond those zones, and a place between the wires.
const ZonePoint kOnNoWire[] = {
    { 195,  345, 0}, {1845, 1725, 0}, {2250, 1725, 0}, {2940,  930, 0},
    {2895,  135, 0}, {2700, 4545, 0}, {3000, 2700, 0},
};

// The transducer's hot spot on the hydraulic schematic.
const struct {
    const char* port;
    TwipRect rect;
    QPoint middle;
} kPortRects[] = {
    {"A", {1140, 1245,  615,  765}, {1185,  690}},  // the cap end of the cylinder
    {"B", {3240, 3345,  615,  765}, {3285,  690}},  // the rod end
    {"P", {1455, 1575, 2205, 2370}, {1515, 2280}},  // the pump line below the valve
};
// clang-format on

std::vector<QPoint> Corners(const TwipRect& r) {
    return {{r.xLo, r.yLo}, {r.xHi, r.yLo}, {r.xLo, r.yHi}, {r.xHi, r.yHi}};
}

TEST_F(ZoomTest, EveryZoneAndPortKeepsItsTwipPlace) {
    const auto probeAt = [&](QPoint p, int zone) {
        DragRedProbe(p.x(), p.y());
        EXPECT_EQ(QPoint(program->inst.ProbeX, program->inst.ProbeY), p) << "where the tip lands";
        EXPECT_EQ(program->cs.ProbeZone, zone) << "at " << p.x() << ", " << p.y();
    };
    for (const ZonePoint& z : kOnEveryWire) probeAt({z.x, z.y}, z.zone);
    for (const auto& z : kZoneRects)
        for (const QPoint p : Corners(z.rect)) probeAt(p, z.zone);
    for (const ZonePoint& z : kOnNoWire) probeAt({z.x, z.y}, z.zone);

    SelectPressureTransducer(*program);
    for (const auto& port : kPortRects) {
        const TwipRect& r = port.rect;
        std::vector<QPoint> on = Corners(r);
        on.push_back(port.middle);
        for (const QPoint p : on) {
            DragTransducer(p.x(), p.y());
            EXPECT_EQ(program->inst.TransducerPort, port.port) << "at " << p.x() << ", " << p.y();
        }
        // A pixel beyond it below and on either side.
        for (const QPoint p : {QPoint(port.middle.x(), r.yHi + 15), QPoint(r.xLo - 15, port.middle.y()),
                               QPoint(r.xHi + 15, port.middle.y())}) {
            DragTransducer(p.x(), p.y());
            EXPECT_EQ(program->inst.TransducerPort, "") << port.port << " at " << p.x() << ", " << p.y();
        }
    }
}

TEST_F(ZoomTest, TheMainWindowFitsTheScreenAndTheChildWindowAreaScrollsToWhatItCannotShow) {
    const QRect free = m->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(m->frameGeometry()))
        << "frame " << m->frameGeometry().width() << " x " << m->frameGeometry().height() << " on "
        << free.width() << " x " << free.height();
    QMdiArea* area = m->mdiArea();
    QRect children;
    for (QMdiSubWindow* w : area->subWindowList())
        if (w->isVisible()) children |= w->geometry();
    const QRect shown = area->viewport()->rect();
    // The small screen's main window is lower than its windows, at 200 %
    // narrower too; on the desktop's screen at 100 % and 125 % they fit.
    const bool lower = qEnvironmentVariableIsSet("VOLTARIS_TEST_SMALL_SCREEN") || ProcessZoom() == 200;
    EXPECT_EQ(children.bottom() > shown.bottom(), lower)
        << "windows down to " << children.bottom() << ", the area to " << shown.bottom();
    EXPECT_EQ(area->verticalScrollBar()->maximum() > 0, lower);
    if (children.right() > shown.right()) {
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    }
    // Narrower than its panels, the client area keeps them as wide as they
    // would be and scrolls sideways: the last answer comes into view.
    QScrollBar* sideways = m->clientScroller()->horizontalScrollBar();
    if (ProcessZoom() == 200) {
        EXPECT_GT(sideways->maximum(), 0);
        ASSERT_NE(program->shell.LayoutWidthTw, 0);
        EXPECT_EQ(m->picList()->width(), program->scale().PxX(program->shell.LayoutWidthTw));
    } else {
        EXPECT_EQ(sideways->maximum(), 0);
    }
    sideways->setValue(sideways->maximum());
    QWidget* lastAnswer = Find(m->picList(), QStringLiteral("optAns(25)"));
    const QRect seen = m->clientScroller()->viewport()->rect();
    EXPECT_TRUE(seen.contains(
        QRect(lastAnswer->mapTo(m->clientScroller()->viewport(), QPoint(0, 0)), lastAnswer->size())));
    sideways->setValue(0);
    // The windows keep their places: the schematic at the right edge of the
    // width the main window opens at, beside the meter, not over it.
    EXPECT_EQ(es()->LeftTw(), (m->screen()->geometry().height() * 15 >= 9000 ? 12000 : 11880) - 4290);
    EXPECT_GE(es()->x(), mm()->x() + mm()->width());
    if (lower) {
        // Scrolled to the end, the lowest window comes into view.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QRect after;
        for (QMdiSubWindow* w : area->subWindowList())
            if (w->isVisible()) after |= w->geometry();
        EXPECT_LE(after.bottom(), area->viewport()->rect().bottom());
        area->verticalScrollBar()->setValue(0);
    }
}

// The part of `w` the main window shows, in the main window's coordinates.
QRect ShownPart(const frmMain* m, const QWidget* w) {
    QRect shown(w->mapTo(m, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != m; p = p->parentWidget())
        shown &= QRect(p->mapTo(m, QPoint(0, 0)), p->size());
    return shown;
}

TEST_F(ZoomTest, EveryChildWindowIsReachedByScrollBarsInView) {
    QMdiArea* area = m->mdiArea();
    QCoreApplication::processEvents();  // the area shows its bars once it has seen their ranges
    // However far the panels scroll sideways, the child-window area and
    // its scroll bars stay whole in view.
    QScrollBar* sideways = m->clientScroller()->horizontalScrollBar();
    for (const int at : {sideways->minimum(), sideways->maximum()}) {
        sideways->setValue(at);
        EXPECT_EQ(ShownPart(m, area), QRect(area->mapTo(m, QPoint(0, 0)), area->size())) << "scrolled to " << at;
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            if (bar->isVisible()) {
                EXPECT_EQ(ShownPart(m, bar).size(), bar->size());
            }
    }
    sideways->setValue(0);
    // Scrolled to either end, the windows' far edges come into the area's
    // view, so every part of each is reached.
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    const auto windows = [area] {
        QRect all;
        for (QMdiSubWindow* w : area->subWindowList())
            if (w->isVisible()) all |= w->geometry();
        return all;
    };
    const QRect view = area->viewport()->rect();
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    const QRect start = windows();
    EXPECT_GE(start.left(), view.left());
    EXPECT_GE(start.top(), view.top());
    EXPECT_EQ(across->isVisible(), start.right() > view.right());
    EXPECT_EQ(down->isVisible(), start.bottom() > view.bottom());
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QRect end = windows();
    EXPECT_LE(end.right(), view.right()) << "windows to " << end.right() << " in a view to " << view.right();
    EXPECT_LE(end.bottom(), view.bottom()) << "windows to " << end.bottom() << " in a view to " << view.bottom();
    across->setValue(across->minimum());
    down->setValue(down->minimum());
}

TEST_F(ZoomTest, TheMainWindowIsPlacedAgainWhenTheDesktopsFrameComesLate) {
    // A window manager puts its frame on after the first show: here the
    // window first has none, filling the screen's free area, then gets one.
    const QRect free = m->screen()->availableGeometry();
    m->setWindowFlag(Qt::FramelessWindowHint, true);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    m->setGeometry(free);
    ASSERT_EQ(m->windowHandle()->frameMargins(), QMargins());
    m->setWindowFlag(Qt::FramelessWindowHint, false);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    ASSERT_NE(m->windowHandle()->frameMargins(), QMargins()) << "this platform draws no frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return free.contains(m->frameGeometry()); }))
        << "frame at " << m->frameGeometry().x() << ", " << m->frameGeometry().y() << ", "
        << m->frameGeometry().width() << " x " << m->frameGeometry().height();
}

TEST_F(ZoomTest, TheHelpWindowFitsTheScreenFrameAndAllAndScrollsToTheRest) {
    Trigger("mnuHelpContents");
    frmHelp* h = program->windows.helpIfOpen();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h));
    const QRect free = h->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(h->frameGeometry()))
        << "frame at " << h->frameGeometry().x() << ", " << h->frameGeometry().y() << ", "
        << h->frameGeometry().width() << " x " << h->frameGeometry().height();
    auto* scroller = Find<QScrollArea>(h, QStringLiteral("frmHelpScroll"));
    ASSERT_NE(scroller, nullptr);
    QWidget* page = scroller->widget();
    const QSize design(program->scale().PxX(9500), program->scale().PxY(7500));
    EXPECT_EQ(page->size(), design);
    const QMargins f = h->windowHandle()->frameMargins();
    const QSize room = free.size() - QSize(f.left() + f.right(), f.top() + f.bottom());
    if (design.width() <= room.width() && design.height() <= room.height()) {
        EXPECT_EQ(h->size(), design);
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
        return;
    }
    // Too small a screen: scrolled to the end, the page's far corner is in view.
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QPoint corner = page->mapTo(scroller->viewport(), QPoint(page->width() - 1, page->height() - 1));
    EXPECT_TRUE(scroller->viewport()->rect().contains(corner));
}

TEST_F(ZoomTest, PicturesAreRenderedAgainOnAScreenOfAnotherScale) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (qEnvironmentVariableIsSet("VOLTARIS_TEST_TWO_SCREENS")) {
        ASSERT_EQ(screens.size(), 2);
    }
    if (screens.size() < 2) GTEST_SKIP() << "one screen only; a CTest entry of its own has two";
    QScreen* other = screens[0] == m->screen() ? screens[1] : screens[0];
    ASSERT_NE(other->devicePixelRatio(), m->devicePixelRatioF());
    m->windowHandle()->setScreen(other);
    m->move(other->availableGeometry().topLeft() + QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return es()->picES()->picture().devicePixelRatio() == other->devicePixelRatio(); }));
    ExpectSharp<PictureBox>("picture box");
    ExpectSharp<SchematicBox>("schematic");
    // The stored pictures a button swaps in are the ones rendered again.
    EXPECT_EQ(es()->picES()->picture().cacheKey(), es()->imgES().cacheKey());
}

}  // namespace
}  // namespace voltaris::test_support
