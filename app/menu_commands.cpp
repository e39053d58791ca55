#include "app/menu_commands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>

#include "app/frmMain.h"
#include "app/menu_tree.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "core/circuit_routines.h"
#include "core/fault_catalogue.h"
#include "instruments/instrument_routines.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/panel_routines.h"

namespace voltaris {

MenuCommands::MenuCommands()
    : onMissing([](std::string_view name) {
          qCritical("No menu item named %.*s", static_cast<int>(name.size()), name.data());
      }) {}

QAction* MenuCommands::Item(std::string_view name) const {
    if (!window_) return nullptr;
    QAction* a = window_->item(std::string(name));
    if (!a && onMissing) onMissing(name);
    return a;
}

QString MenuCommands::Caption(std::string_view name) const {
    QAction* a = Item(name);
    return a ? a->text() : QString();
}

void MenuCommands::SetCaption(std::string_view name, std::string_view caption) {
    if (QAction* a = Item(name)) a->setText(QStr(caption));
}

void MenuCommands::SetEnabled(std::string_view name, bool enabled) {
    if (QAction* a = Item(name)) a->setEnabled(enabled);
}

void MenuCommands::SetPairCaption(std::string_view name, bool second) {
    const CaptionPair* pair = FindCaptionPair(name);
    if (!pair) {
        if (onMissing) onMissing(name);
        return;
    }
    SetCaption(name, second ? pair->second : pair->first);
}

Toggled MenuCommands::Toggle(std::string_view name) {
    const CaptionPair* pair = FindCaptionPair(name);
    QAction* a = Item(name);
    if (!pair || !a) {
        if (!pair && onMissing) onMissing(name);
        return Toggled::Neither;
    }
    if (a->text() == QStr(pair->first)) {
        a->setText(QStr(pair->second));
        return Toggled::ToSecond;
    }
    if (a->text() == QStr(pair->second)) {
        a->setText(QStr(pair->first));
        return Toggled::ToFirst;
    }
    return Toggled::Neither;
}

void ConnectMenuCommands(Program& program) {
    Program* p = &program;
    auto on = [p](std::string_view name, auto&& fn) {
        if (QAction* a = p->menus.Item(name)) QObject::connect(a, &QAction::triggered, p, fn);
    };
    on("mnuOpenExit", [p] { p->mainWindow()->close(); });
    for (const FaultEntry& f : FaultCatalogue()) {
        const std::string_view code = f.code;
        on(f.menuItem, [p, code] { CrippleDevice(*p, code); });
    }
    on("mnuOptClearFaults", [p] { ClearFaults(*p); });
    on("mnuOptResetShifter", [p] { ResetShifter(*p); });
    on("mnuOptRepeatFault", [p] { ReplayFault(*p); });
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
        QObject::connect(tm, &QMenu::aboutToShow, program.mainWindow()->Timer1(), qOverload<>(&QTimer::start));
}

}  // namespace voltaris
