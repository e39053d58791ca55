/*
 * Builds the Window menu that ends the main window's menu bar: an item for each machine window, a
 * Zoom submenu, a Handout submenu and a Keys box, followed by main-window shortcuts for hidden
 * menu items. BringForward serves both the window items and the handout items. ChooseZoom stores
 * each new pick and may close the program with a restart zoom set through StartAgainAt. ZoomItems
 * and WindowItems hand out static tables whose text lives for the whole process.
 */
#include "shell/window_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <string>

#include "app/frmMain.h"
#include "app/menu_tree.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "instructor/handout.h"
#include "shell/zoom.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/instrument_routines.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"

namespace voltaris {
namespace {

// The keys a user of the keyboard has beyond the menus' own shortcuts.
constexpr const char* kKeysText =
    "Keys beyond the menus' own shortcuts:\r\n\r\n"
    "F5, F6, F7, held: press In, Stop, Out on the Push-Button Station.\r\n"
    "Arrow keys on a focused schematic: move the probe in use or the pressure transducer "
    "one pixel; with Shift, ten pixels.\r\n"
    "Ctrl+arrow keys: on to the next test point in that direction.\r\n"
    "Tab, Shift+Tab: through every window and panel.\r\n"
    "Alt+W: this Window menu, with the windows and the zoom.";

// A hidden item's shortcut never reaches it; a shortcut of the main window
// with the same keys triggers it, so an item it disables stays disabled.
void AddHiddenItemKeys(Program& p) {
    // Only entries that are hidden, are plain items and carry a shortcut get a key; a visible
    // item's own shortcut already works, and a name the menus do not hold is skipped.
    frmMain* m = p.mainWindow();
    for (const MenuEntry& e : MenuTree()) {
        if (e.visible || e.submenu || e.shortcut.empty()) continue;
        QAction* item = p.menus.Item(e.name);
        if (!item) continue;
        // Parented to the main window, the key is deleted with it and fires while any of its
        // children has the focus.
        auto* key = new QShortcut(QKeySequence(QStr(e.shortcut), QKeySequence::PortableText), m);
        key->setObjectName(QStr(e.name) + QStringLiteral("Key"));
        QObject::connect(key, &QShortcut::activated, item, &QAction::trigger);
    }
}

void AddZoomMenu(Program& p, QMenu* window) {
    QMenu* zoom = window->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    zoom->menuAction()->setObjectName(QStringLiteral("mnuZoom"));
    // A QActionGroup is exclusive by default, so picking one step unchecks the rest; at first only
    // a step equal to ZoomChosen is checked, and if none is equal, none is.
    auto* steps = new QActionGroup(zoom);
    Program* program = &p;
    for (const ZoomItem& i : ZoomItems()) {
        QAction* a = zoom->addAction(QStr(i.caption));
        a->setObjectName(QStr(i.name));
        a->setCheckable(true);
        a->setChecked(i.value == p.shell.ZoomChosen);
        steps->addAction(a);
        const int percent = i.value;
        QObject::connect(a, &QAction::triggered, program,
                         [program, percent] { ChooseZoom(*program, percent); });
    }
}

// A schematic as it stands, with the meter beside it, to a file for a
// handout; a closed one is opened first, as its Window item opens it.
void AddHandoutMenu(Program& p, QMenu* window) {
    QMenu* handout = window->addMenu(QStringLiteral("Hand&out"));
    handout->setObjectName(QStringLiteral("mnuWindowHandout"));
    handout->menuAction()->setObjectName(QStringLiteral("mnuWindowHandout"));
    Program* program = &p;
    const struct {
        const char* name;
        const char* caption;
        MachineWindow window;
        Handout sheet;
    } items[] = {
        {"mnuWindowHandoutES", "&Electrical Schematic...", MachineWindow::Electrical, Handout::Electrical},
        {"mnuWindowHandoutHS", "&Hydraulic Schematic...", MachineWindow::Hydraulic, Handout::Hydraulic},
    };
    for (const auto& i : items) {
        QAction* a = handout->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        const MachineWindow which = i.window;
        const Handout sheet = i.sheet;
        // The window is brought forward before the export asks anything, so a closed schematic is
        // open and current when its sheet is made.
        QObject::connect(a, &QAction::triggered, program, [program, which, sheet] {
            BringForward(*program, which);
            AskAndExportHandout(*program, sheet);
        });
    }
}

}  // namespace

const std::array<ZoomItem, kZoomSteps.size()>& ZoomItems() {
    // Which digit of each step is its access key, so that no two share one.
    static constexpr std::array<std::size_t, kZoomSteps.size()> kAccessKey{0, 1, 1, 2};
    // "mnuZoom125", "1&25 %".
    struct Texts {
        // The strings own the text and items point into it through c_str; they are set once in the
        // constructor and never changed, so the pointers stay valid.
        std::array<std::string, kZoomSteps.size()> names, captions;
        std::array<ZoomItem, kZoomSteps.size()> items{};
        Texts() {
            for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
                const std::string digits = std::to_string(kZoomSteps[i]);
                names[i] = "mnuZoom" + digits;
                // The ampersand goes before the digit at the step's access-key index; index 0 puts
                // it before the first digit.
                captions[i] = digits.substr(0, kAccessKey[i]) + "&" + digits.substr(kAccessKey[i]) + " %";
                items[i] = {names[i].c_str(), captions[i].c_str(), kZoomSteps[i]};
            }
        }
    };
    static const Texts texts;
    return texts.items;
}

void ChooseZoom(Program& p, int percent) {
    // Choosing the step already chosen does nothing: no store and no question.
    if (percent == p.shell.ZoomChosen) return;
    p.shell.ZoomChosen = percent;
    const std::string zoom = std::to_string(percent) + " %";
    // With no settings file named the pick is not stored; a failed store warns but still goes on
    // to the restart question.
    if (!p.shell.SettingsFile.empty()) {
        QString error;
        if (!StoreZoom(QStr(p.shell.SettingsFile), percent, error))
            p.Box("The zoom of " + zoom + " could not be remembered in \"" + p.shell.SettingsFile +
                      "\": " + error.toStdString() + ". Voltaris starts at it only if it starts again now.",
                  Buttons::Ok, Icon::Warning);
    }
    // Back to the zoom this run is drawn at: nothing to start again.
    if (percent == p.shell.Zoom) return;
    // ZoomChosen is the latest pick, Zoom the one this run is drawn at: a run drawn at another
    // step where 125 % is picked stores 125 and asks; Yes restarts at 125, No keeps the current
    // drawing until the next start.
    const Answer again = p.Box("From its next start, Voltaris is drawn at " + zoom +
                                   ".\r\n\r\nClose Voltaris now and "
                                   "start it again at " +
                                   zoom + "? The circuit starts afresh.",
                               Buttons::YesNo, Icon::Question);
    if (again != Answer::Yes) return;
    // The restart zoom is set before the close, so it is in place when the close ends the program
    // and RunProgram reads it after the event loop.
    p.StartAgainAt(percent);
    if (frmMain* m = p.mainWindow()) m->close();
    // The close guard kept the program open: no new start.
    if (!p.ShuttingDown()) p.StartAgainAt(std::nullopt);
}

const std::array<WindowItem, 4>& WindowItems() {
    static const std::array<WindowItem, 4> items{{
        {"mnuWindowPB", "&Push-Button Station", MachineWindow::Station},
        {"mnuWindowHC", "&Gear Shifter", MachineWindow::Shifter},
        {"mnuWindowES", "&Electrical Schematic", MachineWindow::Electrical},
        {"mnuWindowHS", "&Hydraulic Schematic", MachineWindow::Hydraulic},
    }};
    return items;
}

void BringForward(Program& p, MachineWindow which) {
    ChildWindow* w = nullptr;
    QWidget* drawing = nullptr;
    switch (which) {
        case MachineWindow::Station: w = p.windows.PB(); break;
        case MachineWindow::Shifter: w = p.windows.HC(); break;
        case MachineWindow::Electrical: {
            // Read before ES(), so the flag tells whether the schematic was closed before this
            // call and ShowReopenedElectricalSchematic runs only then.
            const bool reopened = !p.presence.ESOpen;
            frmES* es = p.windows.ES();
            if (reopened) ShowReopenedElectricalSchematic(p);
            w = es;
            drawing = es->picES();
            break;
        }
        case MachineWindow::Hydraulic: {
            const bool reopened = !p.presence.HSOpen;
            frmHS* hs = p.windows.HS();
            if (reopened) ShowReopenedHydraulicSchematic(p);
            w = hs;
            drawing = hs->picHS();
            break;
        }
    }
    // Shown before it is made active in the client area; the station and the shifter have no
    // drawing, so no child widget takes the focus for them.
    w->show();
    p.windows.clientArea()->setActiveSubWindow(w);
    if (drawing) drawing->setFocus();
}

void ConnectWindowCommands(Program& p) {
    frmMain* m = p.mainWindow();
    auto* menu = new QMenu(QStringLiteral("&Window"), m);
    menu->setObjectName(QStringLiteral("mnuWindow"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuWindow"));
    Program* program = &p;
    for (const WindowItem& i : WindowItems()) {
        QAction* a = menu->addAction(QStr(i.caption));
        a->setObjectName(QStr(i.name));
        const MachineWindow which = i.value;
        QObject::connect(a, &QAction::triggered, program,
                         [program, which] { BringForward(*program, which); });
    }
    menu->addSeparator();
    AddZoomMenu(p, menu);
    AddHandoutMenu(p, menu);
    QAction* keys = menu->addAction(QStringLiteral("&Keys..."));
    keys->setObjectName(QStringLiteral("mnuWindowKeys"));
    QObject::connect(keys, &QAction::triggered, program,
                     [program] { program->Box(kKeysText, Buttons::Ok, Icon::Information, "Keys"); });
    // The last menu of the bar, after the menu tree's own: reached by the
    // arrows along the bar and named like them for a screen reader.
    m->menuBar()->addMenu(menu);
    // The hidden items' keys are added here, after StartUp has connected every subsystem's
    // commands, so each key triggers an item already wired.
    AddHiddenItemKeys(p);
}

}  // namespace voltaris
