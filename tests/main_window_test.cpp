/*
 * Tests of a started program's main window. The first group checks the menu tree against expected
 * tables, the fault and symptom catalogues, and the menu table used to build the menus. Other
 * tests check the window's size and status bar after start-up, the order in which the child
 * windows open and close, and that shortcuts reach their commands through the focused widget. The
 * rest cover fault-code lookup, circuit reset, error logging and the single-instance lock. Each
 * test works on the fixture's `m`, `program` and `prompter`. Every box a call will show must be
 * queued with `prompter.Expect` before that call runs.
 */
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "app/error_log.h"
#include "app/frmMain.h"
#include "app/menu_tree.h"
#include "help/frmHelp.h"
#include "core/fault_catalogue.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/schematic_box.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "shell/program_shell.h"
#include "tests/test_support.h"
#include "core/symptom_catalogue.h"

namespace voltaris::test_support {
namespace {

// Passes the length explicitly because a string_view need not end in a null character, so `data()`
// alone could read past the view.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The submenu captions from the top of the menu bar down to `a`.
QStringList MenuPath(QAction* a) {
    QStringList path;
    // For an action that owns a submenu, the walk starts at that submenu's parent, so the action's
    // own caption is left out of the path. The loop stops at the first parent that is not a QMenu,
    // usually the menu bar, so top-level menus get an empty path. Example: mnuOptSpeedNormal gives
    // {"O&ptions", "Change Shifter Speed"}.
    QObject* start = a->menu() ? a->menu()->parent() : a->parent();
    for (QObject* o = start; qobject_cast<QMenu*>(o); o = o->parent())
        path.prepend(qobject_cast<QMenu*>(o)->title());
    return path;
}

using MainWindowTest = StartedProgramTest;

// One expected menu item. An empty shortcut must match an empty QKeySequence, and an empty
// parentCaption marks a top-level menu.
struct MenuRow {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool visible;
    const char* parentCaption;
};

// clang-format off
const MenuRow kMenuRows[] = {
    {"mnuOpen",             "&Open",                                       "",         true,  ""},
    // The schematic is open and the voltage probes are in use after start-up.
    {"mnuOpenES",           "Hide Electrical Schematic",                   "Ctrl+E",   false, "&Open"},
    {"mnuOpenHS",           "Open Hydraulic Schematic",                    "Ctrl+Y",   false, "&Open"},
    {"mnuOpenTestee",       "Open Testee Results",                         "Ctrl+O",   true,  "&Open"},
    {"mnuOpenExit",         "E&xit",                                       "",         true,  "&Open"},
    {"mnuTools",            "&Tools",                                      "",         false, ""},
    {"mnuToolsFrmPB",       "Show Pushbutton Station",                     "",         true,  "&Tools"},
    {"mnuToolsFrmHC",       "Show Hydraulic Shifter",                      "",         true,  "&Tools"},
    {"mnuToolsProbes",      "Hide Voltage Probes",                         "",         true,  "&Tools"},
    {"mnuToolsAP",          "Check Current",                               "",         true,  "&Tools"},
    {"mnuToolsPT",          "Check Pressure",                              "",         true,  "&Tools"},
    {"mnuOptions",          "O&ptions",                                    "",         true,  ""},
    {"mnuOptReadDesc",      "Read Entire &Circuit Logic and Description",  "",         true,  "O&ptions"},
    {"mnuOptCripple",       "Cripple a Device",                            "",         true,  "O&ptions"},
    {"mnuOptClearFaults",   "Clear Faults",                                "",         true,  "O&ptions"},
    {"mnuOptResetShifter",  "Reset Shifter to Center Position",            "",         true,  "O&ptions"},
    {"mnuOptRepeatFault",   "Reset Shifter and Repeat Fault",              "Ctrl+R",   true,  "O&ptions"},
    {"mnuOptSpeed",         "Change Shifter Speed",                        "",         true,  "O&ptions"},
    {"mnuOptSpeedNormal",   "Make Shifter Normal Speed",                   "Ctrl+N",   true,  "Change Shifter Speed"},
    {"mnuOptSpeedSlow",     "Make Shifter Slow",                           "",         true,  "Change Shifter Speed"},
    {"mnuOptSpeedVerySlow", "Shifter Turtle Speed",                        "Ctrl+T",   true,  "Change Shifter Speed"},
    {"mnuSW",               "&Service Wizard",                             "",         true,  ""},
    {"mnuSWFaultList",      "Select Symptom from List",                    "",         true,  "&Service Wizard"},
    {"mnuTM",               "T&est Master",                                "",         true,  ""},
    {"mnuTMOptLogin",       "Test Master Options (Password Req'd)",        "",         true,  "T&est Master"},
    {"mnuTMOptGenFault",    "Generate Random Fault",                       "Ctrl+G",   true,  "T&est Master"},
    {"mnuTMOptShowFault",   "Hide Fault Condition",                        "Ctrl+H",   true,  "T&est Master"},
    {"mnuTMOptEnableSW",    "Disable Service Wizard",                      "Ctrl+S",   true,  "T&est Master"},
    {"mnuTMOptESNums",      "Show Wire Numbers",                           "Ctrl+W",   true,  "T&est Master"},
    {"mnuTMOptList",        "Show Answer List",                            "Ctrl+L",   true,  "T&est Master"},
    {"mnuTMPassword",       "Change &Password",                            "",         true,  "T&est Master"},
    {"mnuTMClass",          "Class Results...",                            "",         true,  "T&est Master"},
    {"mnuTMFaultMatrix",    "Fault &Matrix...",                            "",         true,  "T&est Master"},
    {"mnuHelp",             "&Help",                                       "",         true,  ""},
    {"mnuHelpContents",     "Contents",                                    "F1",       true,  "&Help"},
    {"mnuHelpShortCuts",    "Menu Shortcuts",                              "Shift+F1", true,  "&Help"},
    {"mnuHelpAbout",        "About",                                       "",         true,  "&Help"},
};
// clang-format on

TEST_F(MainWindowTest, MenuTreeHasEveryItemWithItsCaptionShortcutAndPlace) {
    for (const MenuRow& row : kMenuRows) {
        SCOPED_TRACE(row.name);
        // Item looks the action up by object name; the ASSERT stops this test at the first missing
        // name instead of dereferencing null.
        QAction* a = Item(row.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(row.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        EXPECT_EQ(a->isVisible(), row.visible);
        // The station and shifter items stay disabled while their windows are open.
        const bool open = std::string_view(row.name) == "mnuToolsFrmPB" ||
                          std::string_view(row.name) == "mnuToolsFrmHC";
        // Enabled state is checked only for visible rows, because hidden items are never reachable
        // by the user.
        if (row.visible) {
            EXPECT_EQ(a->isEnabled(), !open);
        }
        const QStringList path = MenuPath(a);
        // Only the innermost enclosing caption is compared; a top-level item's empty path maps to
        // an empty QString, which matches the empty parentCaption.
        EXPECT_EQ(path.isEmpty() ? QString() : path.last(), QString::fromLatin1(row.parentCaption));
    }
    // The menu bar shows the five visible menus in order, then the program's
    // own Window menu.
    QStringList bar;
    // Hidden menu-bar entries such as &Tools are skipped, so the list holds only what the user
    // sees.
    for (QAction* a : m->menuBar()->actions())
        if (a->isVisible()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Open", "O&ptions", "&Service Wizard", "T&est Master", "&Help", "&Window"}));
}

TEST_F(MainWindowTest, CrippleMenuAgreesWithTheFaultCatalogueItemForItem) {
    QMenu* cripple = m->menu("mnuOptCripple");
    ASSERT_NE(cripple, nullptr);
    QStringList groups;
    for (QAction* a : cripple->actions()) groups << a->text();
    // The cripple submenu's direct children are just the five device groups; the leaves sit one or
    // two levels below them.
    EXPECT_EQ(groups, (QStringList{"Fuse", "Push Button", "Relay Contact", "Relay Coil", "Solenoid Valve"}));

    int leaves = 0;
    // Each catalogue entry names its own menu action. The expected path is built from its group,
    // plus its device submenu when menuDevice is non-empty, so a fault filed under the wrong
    // submenu fails here.
    for (const FaultEntry& f : FaultCatalogue()) {
        SCOPED_TRACE(std::string(f.code));
        QAction* a = m->item(std::string(f.menuItem));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), Q(f.menuCaption));
        QStringList expected{"O&ptions", "Cripple a Device", Q(f.menuGroup)};
        if (!f.menuDevice.empty()) expected << Q(f.menuDevice);
        EXPECT_EQ(MenuPath(a), expected);
        ++leaves;
    }
    // Counts the catalogue entries, so adding or removing one without updating this figure fails
    // the test.
    EXPECT_EQ(leaves, 26);

    // Relay contacts: R1's three, a separator, then R2's three.
    QStringList contacts;
    // Separators have no useful text, so they are recorded as "-" to pin where the break between
    // the two relays falls.
    for (QAction* a : m->menu("mnuOptCripRelayContact")->actions())
        contacts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(contacts, (QStringList{"R1.1", "R1.2", "R1.3", "-", "R2.1", "R2.2", "R2.3"}));
    QStringList buttons;
    for (QAction* a : m->menu("mnuOptCripPushButton")->actions()) buttons << a->text();
    EXPECT_EQ(buttons, (QStringList{"PB1   (STOP)", "PB2   (IN)", "PB3   (OUT)"}));
}

TEST_F(MainWindowTest, SymptomMenuHoldsElevenSymptomsInTwoSubmenusAndThreeOfItsOwn) {
    QStringList top;
    for (QAction* a : m->menu("mnuSWFaultList")->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"Shifter In Problems", "Shifter Out Problems",
                                "Shifter won't go in or out", "Shifter won't stop (in or out)",
                                "Shifter went in and out once (now stuck)"}));
    // Symptoms with an empty submenu sit directly under Select Symptom from List; the others sit
    // one level deeper.
    for (const SymptomEntry& e : SymptomCatalogue()) {
        QAction* a = m->item(std::string(e.menuItem));
        ASSERT_NE(a, nullptr) << e.menuItem;
        EXPECT_EQ(a->text(), Q(e.caption));
        QStringList expected{"&Service Wizard", "Select Symptom from List"};
        if (!e.submenu.empty()) expected << Q(e.submenu);
        EXPECT_EQ(MenuPath(a), expected);
    }
    // Four in each submenu plus the three direct items makes the eleven symptoms named in the
    // test.
    EXPECT_EQ(m->menu("mnuSWFaultIn")->actions().size(), 4);
    EXPECT_EQ(m->menu("mnuSWFaultOut")->actions().size(), 4);
}

TEST_F(MainWindowTest, MainWindowSizeFollowsTheScreenHeightAndFitsTheScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Converts pixels to twips at 15 per pixel; a 600-pixel-high screen gives exactly 9000 twips
    // and takes the larger size.
    const int screenTwips = screen->geometry().height() * 15;
    // 12000 x 9000 on a screen at least 9000 twips high, else the design size, 11880 x 8595 ...
    const QSize wanted = screenTwips >= 9000 ? QSize(800, 600) : QSize(792, 573);
    // ... but never more than the screen has room for, frame and all.
    const QMargins f = m->windowHandle()->frameMargins();
    // The room is the available area minus the window frame, so a window sized to it still fits on
    // screen including its title bar.
    const QSize room = screen->availableGeometry().size() - QSize(f.left() + f.right(), f.top() + f.bottom());
    // boundedTo takes the smaller value in each dimension separately, so a short screen can cut
    // the height while the width stays at its wanted value.
    EXPECT_EQ(m->size(), wanted.boundedTo(room));
    EXPECT_TRUE(screen->availableGeometry().contains(m->frameGeometry()));
    // The fixed position is checked only when the full height fits; otherwise the window may have
    // been moved to stay on screen.
    if (room.height() >= 600) {
        EXPECT_EQ(m->pos(), QPoint(11, 30)) << "165, 450 twips";
    }
    // A second CTest entry runs this on an 800 x 560 screen: lower than 9000 twips and than the design size.
    if (qEnvironmentVariableIsSet("VOLTARIS_TEST_SMALL_SCREEN")) {
        EXPECT_LT(screenTwips, 9000);
        // The width keeps the design 792, and the height is cut from 573 to what the 560-pixel
        // screen leaves after the frame.
        EXPECT_EQ(m->size(), QSize(792, 556));
    }
}

TEST_F(MainWindowTest, StartUpLeavesTheStatusBarPanelsAndTimerInPlace) {
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Voltaris"));
    EXPECT_EQ(Find<QLabel>(m, "lbl(0)")->text(), QStringLiteral("Circuit Dormant"));
    EXPECT_EQ(Find<QLabel>(m, "lbl(1)")->text(), QStringLiteral("Random Fault Generated"));
    // The random-fault label exists with its text at start-up but stays hidden until a fault is
    // generated.
    EXPECT_TRUE(Find<QLabel>(m, "lbl(1)")->isHidden());
    EXPECT_EQ(Find<QLabel>(m, "lbl(2)")->text(), QStringLiteral("All Devices Functioning Normally"));
    EXPECT_EQ(Find<QLabel>(m, "lbl(2)")->pos(), QPoint(588, 4));
    EXPECT_TRUE(Find<QListWidget>(m, "lst1")->isHidden());
    EXPECT_EQ(Find(m, "picInfo")->height(), 25);
    EXPECT_EQ(Find(m, "picMain")->height(), 107);
    EXPECT_TRUE(Find(m, "picSW")->isHidden());

    // The logic text covers the answer panel over the whole bottom panel.
    auto* txt = Find<QPlainTextEdit>(m, "txtLogic");
    QWidget* list = Find(m, "picList");
    EXPECT_TRUE(txt->isReadOnly());
    EXPECT_EQ(txt->geometry(), list->geometry());
    // The logic text fills picMain from its top-left corner, so it hides the answer list
    // completely.
    EXPECT_EQ(txt->geometry(), QRect(QPoint(0, 0), Find(m, "picMain")->size()));
    const QObjectList& stack = Find(m, "picMain")->children();
    // Qt keeps a widget's children in stacking order, so a later index means the text is drawn
    // above the list.
    EXPECT_GT(stack.indexOf(txt), stack.indexOf(list)) << "txtLogic must lie in front";

    // Timer1 is already running at start-up, while the motion timer is only checked for its
    // settings.
    EXPECT_TRUE(m->Timer1()->isActive());
    EXPECT_EQ(m->Timer1()->interval(), 100);
    EXPECT_EQ(program->MotionTimer()->interval(), 50);
    // A precise timer keeps the 50 ms motion steps from being coarsened by the platform.
    EXPECT_EQ(program->MotionTimer()->timerType(), Qt::PreciseTimer);

    EXPECT_EQ(program->shell.TwipsPerPixelX, 15);
    EXPECT_FLOAT_EQ(program->shell.scale.ScreenTwipsPerPixelY, 15.0f);
    // The application folder ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(program->shell.AppFolder.back(), '/');
    EXPECT_EQ(program->test.ResultsWritePos, 1);
}

// A key pressed as a user presses it: to the widget that has the focus.
void Press(const QKeySequence& keys) {
    // Sending to the focus widget lets Qt's shortcut handling resolve the key, just as for a real
    // key press.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    // Only the first key combination of the sequence is sent; every shortcut used here is a single
    // combination.
    const QKeyCombination k = keys[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
}

TEST_F(MainWindowTest, MenuItemsAreBuiltFromTheMenuTableEntryForEntry) {
    for (const MenuEntry& e : MenuTree()) {
        SCOPED_TRACE(e.name);
        QAction* a = Item(e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), QString::fromStdString(e.name));
        // An entry marked as a submenu must own a QMenu, and a leaf must not.
        EXPECT_EQ(a->menu() != nullptr, e.submenu);
        EXPECT_EQ(a->isVisible(), e.visible);
        // The table stores the parent's object name, which is resolved to its menu title because
        // MenuPath returns titles.
        const QString parent = e.parent.empty() ? QString() : m->menu(e.parent)->title();
        const QStringList path = MenuPath(a);
        EXPECT_EQ(path.isEmpty() ? QString() : path.last(), parent);
    }
}

TEST_F(MainWindowTest, EveryVisibleShortcutFiresItsCommandOnTheRunningWindow) {
    // Shortcuts reach the menu actions only when the main window is active, so the test waits for
    // that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // QPointer becomes null if its window is deleted, which lets the check at the end catch a
    // window that was destroyed rather than merely hidden.
    const std::vector<QPointer<QWidget>> before = program->windows.openWindows();
    // Ctrl+G puts the first random fault in.
    prompter.Expect(
        "A random fault has been generated for you to solve for.\r\n"
        "Operate the push-button control to see the malfunction\r\n"
        "and use the various testing probes to resolve the problem.");
    int pressed = 0;
    for (const MenuEntry& e : MenuTree()) {
        // Hidden items cannot fire from the keyboard, so only visible entries with a shortcut are
        // pressed.
        if (e.shortcut.empty() || !e.visible) continue;
        SCOPED_TRACE(e.name + " " + e.shortcut);
        // A fresh spy per action counts only that action's triggers, so one key that fired two
        // actions would show up here.
        QSignalSpy fired(Item(e.name), &QAction::triggered);
        // Read before the press so the toggle caused by Ctrl+W can be seen.
        const bool numbers = program->inst.WireNumbersShown;
        Press(QKeySequence(QString::fromStdString(e.shortcut)));
        EXPECT_EQ(fired.count(), 1);
        // Ctrl+W reaches the wire numbers (and closes nothing on the way).
        if (e.name == "mnuTMOptESNums") {
            EXPECT_NE(program->inst.WireNumbersShown, numbers);
        }
        ++pressed;
    }
    // Eleven matches the visible rows with shortcuts in kMenuRows; Ctrl+E and Ctrl+Y belong to
    // hidden items and are skipped.
    EXPECT_EQ(pressed, 11);
    // Ctrl+O opened the Test Master's window; nothing that was open closed.
    for (const QPointer<QWidget>& w : before) EXPECT_FALSE(w.isNull() || w->isHidden());
    // After the loop, the password window is reported as open.
    EXPECT_NE(program->windows.passwordIfOpen(), nullptr);
}

TEST_F(MainWindowTest, TheChildWindowsCloseKeysCloseNoWindow) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // Each child in turn is made the active subwindow and focused, so Ctrl+F4 and Ctrl+W arrive as
    // if typed inside it.
    for (ChildWindow* w : std::initializer_list<ChildWindow*>{program->windows.mmIfOpen(), program->windows.esIfOpen(),
                                                            program->windows.hsIfOpen(), program->windows.pbIfOpen()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        m->mdiArea()->setActiveSubWindow(w);
        w->widget()->setFocus();
        const bool shown = program->inst.WireNumbersShown;
        // Ctrl+F4 is a common subwindow close key; both keys are sent to show that neither closes
        // the child.
        for (const char* keys : {"Ctrl+F4", "Ctrl+W"}) Press(QKeySequence(QString::fromLatin1(keys)));
        EXPECT_TRUE(w->isVisible());
        // Ctrl+W went to the wire numbers instead.
        EXPECT_NE(program->inst.WireNumbersShown, shown);
    }
    // The presence flags must agree with the windows still being open.
    EXPECT_TRUE(program->presence.MeterOpen && program->presence.ESOpen && program->presence.HSOpen &&
                program->presence.PBStationShown);
}

TEST_F(MainWindowTest, StartUpEndsWithTheElectricalSchematicActiveAndItsDrawingFocused) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // Processes pending events so activation and focus changes queued during start-up have
    // happened before they are checked.
    QApplication::processEvents();
    frmES* es = program->windows.esIfOpen();
    EXPECT_EQ(m->mdiArea()->activeSubWindow(), es);
    EXPECT_EQ(QApplication::focusWidget(), es->picES());
    // Space at once presses nothing: the voltage probes stay in use.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(program->inst.ActiveInstrument, Instrument::VoltageProbes);
}

TEST_F(MainWindowTest, StartUpOpensTheChildWindowsShifterAndStationFirst) {
    QStringList names;
    for (const auto& w : program->windows.openWindows()) names << w->objectName();
    // The ASSERT keeps mid(0, 5) from comparing a shorter list.
    ASSERT_GE(names.size(), 5);
    EXPECT_EQ(names.mid(0, 5), (QStringList{"frmHC", "frmPB", "frmMM", "frmES", "frmHS"}));
    EXPECT_TRUE(program->presence.ShifterShown);
    EXPECT_TRUE(program->presence.PBStationShown);
    // With both windows already open, their Tools items are disabled.
    EXPECT_FALSE(Item("mnuToolsFrmPB")->isEnabled());
    EXPECT_FALSE(Item("mnuToolsFrmHC")->isEnabled());
}

TEST_F(MainWindowTest, ResizeReopensAClosedStationAndShifter) {
    program->windows.pbIfOpen()->close();
    program->windows.hcIfOpen()->close();
    EXPECT_FALSE(program->presence.PBStationShown);
    EXPECT_FALSE(program->presence.ShifterShown);
    // Closing the station re-enables its Tools item.
    EXPECT_TRUE(Item("mnuToolsFrmPB")->isEnabled());
    // A resize of the main window reopens the station and shifter that were closed.
    m->resize(700, 550);
    EXPECT_TRUE(program->presence.PBStationShown);
    EXPECT_TRUE(program->presence.ShifterShown);
    EXPECT_NE(program->windows.pbIfOpen(), nullptr);
    // The reopened shifter has its first piece placed at 1170.
    EXPECT_EQ(program->windows.hcIfOpen()->PieceLeft(0), 1170);
}

TEST_F(MainWindowTest, ShutdownClosesTheWindowsNewestFirstAndTheMainWindowLast) {
    // Records the object name on each Hide event. Returning false lets the event go on to its
    // target unchanged.
    struct Recorder : QObject {
        QStringList closed;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Hide) closed << o->objectName();
            return false;
        }
    } recorder;
    QStringList opened;
    for (const auto& w : program->windows.openWindows()) {
        // Prepending reverses the opening order, giving the newest-first order the shutdown must
        // follow.
        opened.prepend(w->objectName());
        w->installEventFilter(&recorder);
    }
    m->installEventFilter(&recorder);
    Item("mnuOpenExit")->trigger();
    // The main window must be hidden after all the child windows.
    opened << QStringLiteral("frmMain");
    EXPECT_EQ(recorder.closed, opened);
    // The exit path asks the application to quit exactly once.
    EXPECT_EQ(quitCalls, 1);
    EXPECT_FALSE(m->isVisible());
    // Windows removed with deleteLater are destroyed only when deferred deletes run, so they are
    // flushed before the list is checked for emptiness.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(program->windows.openWindows().empty());
}

TEST_F(MainWindowTest, FaultCodeFromNumberTakesOnlyCatalogueNumbers) {
    for (const FaultEntry& f : FaultCatalogue()) {
        // Every catalogue number must map back to its own code.
        program->cs.FaultNumber = f.number;
        FaultCodeFromNumber(*program);
        EXPECT_EQ(program->cs.FaultCode, f.code);
    }
    // A known code is set first, so any change made by a rejected number would be seen.
    program->cs.FaultCode = "PB2.WS";
    program->cs.FaultNumber = 0;
    // Number 0 shows the No Fault Generated box and leaves the code unchanged.
    prompter.Expect("No Fault Generated");
    FaultCodeFromNumber(*program);
    EXPECT_EQ(program->cs.FaultCode, "PB2.WS");
    EXPECT_EQ(prompter.shown().back().title, "Voltaris");
    // Numbers outside the catalogue, both too large and negative, must leave the previous code in
    // place.
    for (int n : {27, -1, 1000}) {
        program->cs.FaultNumber = n;
        FaultCodeFromNumber(*program);
        EXPECT_EQ(program->cs.FaultCode, "PB2.WS");
    }
}

TEST_F(MainWindowTest, ResetCircuitReturnsToTheFaultFreeStoppedCentredState) {
    // Crippling devices gives the reset real faults to undo.
    CrippleDevice(*program, "Valve.Spool");
    CrippleDevice(*program, "FU2");  // a second cripple keeps the first field
    program->cs.StuckPressCount = 5;
    program->cs.LastMotion = "Out";
    program->cs.SpoolRunOn = program->cs.RunOnStarted = true;
    program->cs.ShifterLeft = {700, 2020, 2245};
    // Placing the pieces at the off-centre positions lets the reset be seen moving them back.
    program->windows.hcIfOpen()->PlacePieces();
    // The fault text is saved so the test can show that the reset keeps it.
    const std::string faultText = program->cs.FaultText;

    ResetCircuit(*program);

    CircuitState defaults;
    // The defaults come from a fresh state, so the relay check does not hard-code a value.
    SetCircuitDefaults(defaults);
    const CircuitState& s = program->cs;
    EXPECT_TRUE(s.FU2Intact);
    EXPECT_TRUE(s.SpoolFree);
    EXPECT_EQ(s.R12Closed, defaults.R12Closed);
    EXPECT_FALSE(s.MovingIn || s.MovingOut || s.ActivityIn || s.ActivityOut);
    EXPECT_EQ(s.FaultCode, "");
    EXPECT_EQ(s.FaultText, faultText);  // kept until the next fault is applied
    EXPECT_EQ(s.FaultNumber, 2);
    EXPECT_EQ(s.LastMotion, "");
    EXPECT_EQ(s.StuckPressCount, 0);
    EXPECT_FALSE(s.SpoolRunOn || s.RunOnStarted);
    EXPECT_EQ(s.ShifterLeft, kShifterCentre);
    // Both the stored positions and the pieces drawn in the open shifter window must be back at
    // the centre.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(program->windows.hcIfOpen()->PieceLeft(i), kShifterCentre[static_cast<std::size_t>(i)]);
    EXPECT_EQ(m->lbl(0)->text(), QStringLiteral("Circuit Ready"));
    EXPECT_EQ(m->lbl(1)->text(), QStringLiteral("No Fault Generated"));
    EXPECT_EQ(m->lbl(2)->text(), QStringLiteral("All Devices Functioning Normally"));
    // The reset stops Timer1, which was running after start-up.
    EXPECT_FALSE(m->Timer1()->isActive());
}

TEST_F(MainWindowTest, ResetCircuitWithTheSchematicsClosedLeavesThemClosed) {
    program->windows.esIfOpen()->close();
    program->windows.hsIfOpen()->close();
    // Closing the schematics must clear their presence flags before the reset is tried.
    ASSERT_FALSE(program->presence.ESOpen || program->presence.HSOpen);
    ResetCircuit(*program);
    EXPECT_FALSE(program->presence.ESOpen);
    EXPECT_FALSE(program->presence.HSOpen);
    EXPECT_EQ(program->windows.esIfOpen(), nullptr);
}

TEST_F(MainWindowTest, ProgramErrorShowsTheEntryThenLogsIt) {
    const std::string entry = ErrorLogEntry("ESLoad", 7, "Out of memory");
    // The log is written once the user has closed the box.
    ExpectedBox box{entry, Answer::Ok, Buttons::Ok, Icon::Critical, "Program Error", {}};
    // Runs while the box is up; the log must not exist yet, which proves the box comes before the
    // write.
    box.whileShown = [this] { EXPECT_FALSE(QFile::exists(QString::fromStdString(folder() + "Error.log"))); };
    prompter.Expect(std::move(box));
    program->ReportProgramError("ESLoad", 7, "Out of memory");
    QFile log(QString::fromStdString(folder() + "Error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file holds exactly the entry, so a fresh log contains nothing else.
    EXPECT_EQ(log.readAll().toStdString(), entry);
}


using UnwritableFolderTest = ProgramTest;

TEST_F(UnwritableFolderTest, ProgramErrorIsStillShownWhenTheLogCannotBeWritten) {
    // Root ignores permission bits; a folder below a regular file cannot exist.
    QFile plain(dir->path() + QStringLiteral("/plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // No folder can be created below a regular file, so writing under this path fails even for
    // root.
    const std::string impossible = plain.fileName().toStdString() + "/sub";
    MakeProgramIn(impossible);
    // Start-up still succeeds with an unusable folder.
    ASSERT_TRUE(StartUp(*program));  // the lock goes to the runtime folder; the program runs
    const std::string entry = ErrorLogEntry("SetDialPosition", 5, "Invalid procedure call");
    // The error box must still appear even though the log cannot be written.
    prompter.ExpectProgramError(entry);
    program->ReportProgramError("SetDialPosition", 5, "Invalid procedure call");
    // The failed write must leave nothing behind at the impossible path.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(impossible)));
}

}  // namespace
}  // namespace voltaris::test_support

namespace voltaris::test_support {
namespace {

TEST_F(MainWindowTest, ASecondStartTheLockRefusesBringsTheRunningCopyToTheFrontAndStillSaysSo) {
    // The help window is opened and made active, so the main window is not in front before the
    // second start.
    Trigger("mnuHelpContents");
    QWidget* help = program->windows.helpIfOpen();
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));

    // A second copy in the same folder, as a second start makes it.
    ScriptedPrompter refused;
    refused.Expect("Another instance of this application is already running.");
    // The second copy shares the clock, random source and folder but has its own prompter, so its
    // refusal message can be checked on its own.
    Program second({refused, clock, random, folder(), [] {}});
    // The lock is already held by the running copy, so taking it fails.
    EXPECT_FALSE(second.TakeInstanceLock());
    EXPECT_TRUE(refused.AllAnswered());
    // The refused start brings the running copy's main window to the front, in place of the help
    // window.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == m; }))
        << "the running copy's main window comes to the front";
}

}  // namespace
}  // namespace voltaris::test_support
