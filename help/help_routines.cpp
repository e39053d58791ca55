// The circuit description in the main window, and the help menu's commands.

#include "help/help_routines.h"

#include <QAction>
#include <QMdiArea>
#include <QPlainTextEdit>

#include "app/child_window.h"
#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "help/circuit_description.h"
#include "help/frmAbout.h"
#include "help/frmHelp.h"
#include "help/frmSC.h"
#include "instruments/frmES.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"

namespace voltaris {
namespace {

// Opening a help window is never worth a message: whatever fails is let go.
template <class Open>
void IgnoringErrors(Open&& open) {
    // Any exception thrown while opening, of any type, is swallowed here; nothing is reported and
    // nothing already done is undone.
    try {
        open();
    } catch (...) {
    }
}

void BringForward(QWidget* w) {
    // Shown first, so that raising and activating act on a visible window rather than a hidden
    // one.
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

void ReadCircuitDescription(Program& p) {
    // While a fault is in the circuit the file is not read at all: only the message box appears,
    // and txtLogic and the three section texts keep what they had.
    if (!p.cs.FaultCode.empty()) {
        p.Box(std::string(kDescriptionWithFault));
        return;
    }
    frmMain* m = p.mainWindow();
    // Without a main window there is no box to fill, so the call does nothing and shows no
    // message.
    if (!m) return;
    bool tooLarge = false;
    const std::optional<std::string> text =
        ReadWholeFile(p.shell.AppFolder + std::string(kCircuitDescriptionName), &tooLarge);
    if (!text) {
        // The tooLarge flag set by the read picks which of the two messages is shown.
        p.Box(std::string(tooLarge ? kDescriptionTooLarge : kDescriptionUnreadable));
        return;
    }
    // The whole file goes into the box before it is cut, so the text is shown even when cutting it
    // fails.
    m->txtLogic()->setPlainText(QStr(CodePageToUtf8(*text)));
    if (!m->isVisible()) m->show();
    m->txtLogic()->show();
    // Each section is kept as soon as it is cut; a failure keeps the rest as they were.
    const DescriptionSections cut = CutCircuitDescription(*text);
    if (cut.in) p.LogicInText = CodePageToUtf8(*cut.in);
    if (cut.stop) p.LogicStopText = CodePageToUtf8(*cut.stop);
    if (cut.out) p.LogicOutText = CodePageToUtf8(*cut.out);
    // A partial cut still keeps the sections it found and then shows the unreadable message once.
    if (!cut.complete()) p.Box(std::string(kDescriptionUnreadable));
}

void ShowHelpContents(Program& p) {
    IgnoringErrors([&p] { BringForward(p.windows.Help()); });
}

void ShowShortcutList(Program& p) {
    IgnoringErrors([&p] {
        frmSC* sc = p.windows.SC();
        sc->show();
        // Unlike the help topics and About, the shortcut list is brought forward as the client
        // area's active sub-window.
        p.windows.clientArea()->setActiveSubWindow(sc);
    });
}

void ShowAbout(Program& p) {
    IgnoringErrors([&p] { BringForward(p.windows.About()); });
}

void CloseShortcutList(Program& p) {
    // The shown flag is checked first; scIfOpen may still give null, and then nothing is closed.
    if (!p.presence.ShortcutsShown) return;
    if (frmSC* sc = p.windows.scIfOpen()) sc->close();
}

void ConnectHelpCommands(Program& p) {
    Program* program = &p;
    auto on = [program](std::string_view name, auto&& fn) {
        // A menu name with no item is skipped without any message; program as the context object
        // ends each connection when the program object goes.
        if (QAction* a = program->menus.Item(name)) QObject::connect(a, &QAction::triggered, program, fn);
    };
    on("mnuOptReadDesc", [program] { ReadCircuitDescription(*program); });
    on("mnuHelpContents", [program] { ShowHelpContents(*program); });
    on("mnuHelpShortCuts", [program] { ShowShortcutList(*program); });
    on("mnuHelpAbout", [program] { ShowAbout(*program); });
    // The shortcut list goes when the machine's windows come forward.
    QObject::connect(p.windows.clientArea(), &QMdiArea::subWindowActivated, program,
                     [program](QMdiSubWindow* w) {
                         // A null window comes when no sub-window is active; during shutdown the
                         // list is left alone.
                         if (!w || program->ShuttingDown()) return;
                         const WindowSet& ws = program->windows;
                         if (w == ws.hcIfOpen() || w == ws.esIfOpen() || w == ws.pbIfOpen())
                             CloseShortcutList(*program);
                     });
}

}  // namespace voltaris
