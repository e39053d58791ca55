// The main window's menu commands, each to its subsystem's routine.

#include "shell/menu_wiring.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>

#include "app/frmMain.h"
#include "app/program.h"
#include "core/fault_catalogue.h"
#include "instruments/instrument_routines.h"
#include "panel/circuit_routines.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/panel_routines.h"

namespace voltaris {

void ConnectMenuCommands(Program& program) {
    Program* p = &program;
    // Looks an item up by name and connects it with the program as the context object, so the
    // connection ends with the program; a name the menus do not hold gives no action and is
    // skipped without error.
    auto on = [p](std::string_view name, auto&& fn) {
        if (QAction* a = p->menus.Item(name)) QObject::connect(a, &QAction::triggered, p, fn);
    };
    on("mnuOpenExit", [p] { p->mainWindow()->close(); });
    for (const FaultEntry& f : FaultCatalogue()) {
        // The lambda keeps this view, not a copy of the text, so each fault item passes its own
        // catalogue entry's code to CrippleDevice when chosen.
        const std::string_view code = f.code;
        on(f.menuItem, [p, code] { CrippleDevice(*p, code); });
    }
    on("mnuOptClearFaults", [p] { ClearFaults(*p); });
    on("mnuOptResetShifter", [p] { ResetShifter(*p); });
    on("mnuOptRepeatFault", [p] { ReplayFault(*p); });
    // Normal, slow and very slow pass 4, 2 and 1, so each slower step halves or quarters the
    // normal figure.
    on("mnuOptSpeedNormal", [p] { SetShifterSpeed(*p, 4); });
    on("mnuOptSpeedSlow", [p] { SetShifterSpeed(*p, 2); });
    on("mnuOptSpeedVerySlow", [p] { SetShifterSpeed(*p, 1); });
    on("mnuToolsFrmPB", [p] { p->windows.PB()->show(); });
    on("mnuToolsFrmHC", [p] { p->windows.HC()->show(); });
    on("mnuToolsProbes", [p] { SelectVoltageProbes(*p); });
    on("mnuToolsAP", [p] { SelectAmpProbe(*p); });
    on("mnuToolsPT", [p] { SelectPressureTransducer(*p); });
    on("mnuOpenES", [p] { ToggleElectricalSchematic(*p); });
    on("mnuOpenHS", [p] { ToggleHydraulicSchematic(*p); });
    on("mnuTMOptESNums", [p] { ShowWireNumbersCommand(*p); });
    // Opening the Test Master menu keeps the random pick turning.
    if (QMenu* tm = program.mainWindow()->menu("mnuTM"))
        QObject::connect(tm, &QMenu::aboutToShow, program.mainWindow()->Timer1(), &PickTimer::start);
}

}  // namespace voltaris
