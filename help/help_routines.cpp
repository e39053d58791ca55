// The circuit description in the main window, and the help menu's commands.

#include "help/help_routines.h"

#include <QAction>
#include <QPlainTextEdit>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "help/circuit_description.h"

namespace voltaris {

void ReadCircuitDescription(Program& p) {
    if (!p.cs.FaultCode.empty()) {
        p.Box(std::string(kDescriptionWithFault));
        return;
    }
    frmMain* m = p.mainWindow();
    if (!m) return;
    const std::optional<std::string> text = ReadWholeFile(p.shell.AppFolder + std::string(kCircuitDescriptionName));
    if (!text) {
        p.Box(std::string(kDescriptionUnreadable));
        return;
    }
    m->txtLogic()->setPlainText(QStr(CodePageToUtf8(*text)));
    if (!m->isVisible()) m->show();
    m->txtLogic()->show();
    // Each section is kept as soon as it is cut; a failure keeps the rest as they were.
    const DescriptionSections cut = CutCircuitDescription(*text);
    if (cut.in) p.LogicInText = CodePageToUtf8(*cut.in);
    if (cut.stop) p.LogicStopText = CodePageToUtf8(*cut.stop);
    if (cut.out) p.LogicOutText = CodePageToUtf8(*cut.out);
    if (!cut.complete()) p.Box(std::string(kDescriptionUnreadable));
}

void ConnectHelpCommands(Program& p) {
    Program* program = &p;
    auto on = [program](std::string_view name, auto&& fn) {
        if (QAction* a = program->menus.Item(name)) QObject::connect(a, &QAction::triggered, program, fn);
    };
    on("mnuOptReadDesc", [program] { ReadCircuitDescription(*program); });
}

}  // namespace voltaris
