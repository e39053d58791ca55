// The Service Wizard: a symptom's script step by step on the assistant
// panel, the check of each measurement, and the bad component at the end.
// The wizard follows the symptom and the readings typed; it never looks at
// the fault in the circuit, only at whether there is one.

#include "wizard/wizard_routines.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/menu_tree.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "panel/circuit_routines.h"
#include "instruments/frmES.h"
#include "instruments/frmMM.h"
#include "instruments/instrument_routines.h"
#include "instruments/meter.h"
#include "wizard/step_check.h"
#include "core/symptom_catalogue.h"
#include "wizard/symptom_scripts.h"
#include "wizard/wizard_panel.h"

namespace voltaris {
namespace {

constexpr std::string_view kEnableItem = "mnuTMOptEnableSW";
constexpr std::string_view kSymptomList = "mnuSWFaultList";

WizardPanel* Panel(const Program& p) { return WizardPanel::Of(p.mainWindow()->picSW()); }

// The three boxes that tell what to do.
void SetHighlight(WizardPanel& w, QColor colour) {
    for (QLabel* box : {w.lblButton(), w.lblWire(), w.lblProbe()}) SetTextColour(box, colour);
}

// The box is cleared first: clearing it counts as a change.
void ClearEntry(Program& p, WizardPanel& w) {
    w.txtValue()->clear();
    p.sw.ValueEntered = false;
}

// After a reading that leads nowhere or a diagnosis: the measurement is
// made again from the press of the button.
void ResetEntry(Program& p, WizardPanel& w) {
    ClearEntry(p, w);
    p.cs.LastButton.clear();
}

// The numbered drawing over the whole of picES; the wire label keeps its mode.
void ShowNumberedSchematic(Program& p) {
    p.windows.ES()->PaintDrawing(true);
    p.menus.ShowSecond("mnuTMOptESNums");
}

void PutStepOnPanel(Program& p, WizardPanel& w, const ScriptStep& s) {
    SetCaption(w.lblProbe(), QStr(s.device));
    SetCaption(w.lblProbe1(), QStr(s.place));
    SetCaption(w.lblWire(), QStr(s.point));
    SetCaption(w.lblPress(), QStr(s.action));
    SetCaption(w.lblButton(), QStr(s.button));
    p.sw.ExpectedTestPoint = {s.zone, std::string(s.port)};
    p.sw.ExpectedButton = std::string(s.expectedButton);
    p.sw.ExpectedDevice = std::string(s.device);
}

}  // namespace

void ChooseSymptom(Program& p, std::string_view symptomCode) {
    p.sw.SymptomCode = std::string(symptomCode);
    // The symptoms without a measurement leave the step alone.
    const SymptomScript* script = FindScript(symptomCode);
    if (script && !script->steps.empty()) p.sw.WizardStep = 1;
    ShowWizardStep(p);
}

void ShowWizardStep(Program& p) {
    frmMain* m = p.mainWindow();
    WizardPanel* w = Panel(p);
    if (!m || !w) return;
    if (!m->picList()->isHidden()) m->picList()->hide();
    if (p.cs.FaultCode.empty()) {
        p.Box(std::string(kNoFaultMessage));
        return;
    }
    if (!p.presence.MeterOpen) p.windows.MM();
    if (p.presence.ESOpen) {
        ShowNumberedSchematic(p);
    } else {
        p.windows.ES();  // its load draws the plain schematic
        ShowNumberedSchematic(p);
        p.inst.DialPosition = kDialVoltsAC;
        SetDialPosition(p);
        p.windows.MM()->SetUnit(QStringLiteral("VAC"));
    }
    if (!p.presence.HSOpen) p.windows.HS();
    m->picSW()->show();

    const SymptomScript* script = FindScript(p.sw.SymptomCode);
    if (script && script->steps.empty()) {
        ReportBadComponent(p, script->diagnosis);
        return;
    }
    if (const ScriptStep* step = FindStep(p.sw.SymptomCode, p.sw.WizardStep)) {
        PutStepOnPanel(p, *w, *step);
        // The first pressure step of the stuck spool hands the user the transducer.
        if (p.sw.SymptomCode == "InOutOnce" && p.sw.WizardStep == 2) SelectPressureTransducer(p);
    }
    SetHighlight(*w, Qt::red);
    // Only a press made after the instruction counts.
    p.cs.LastButton.clear();
    w->tmrSW()->start();
}

void WizardHighlightTick(Program& p) {
    if (WizardPanel* w = Panel(p)) {
        SetHighlight(*w, Qt::black);
        w->tmrSW()->stop();
    }
}

void ToggleServiceWizard(Program& p) {
    const CaptionPair* pair = FindCaptionPair(kEnableItem);
    // Switched on again only while there is a fault to find.
    if (pair && p.menus.Caption(kEnableItem) == QStr(pair->second) && p.cs.FaultCode.empty()) {
        p.Box(std::string(kEnableWithoutFaultMessage));
        return;
    }
    switch (p.menus.Toggle(kEnableItem)) {
        case Toggled::ToSecond:
            p.mainWindow()->picSW()->hide();
            p.menus.SetEnabled(kSymptomList, false);
            break;
        case Toggled::ToFirst:
            p.mainWindow()->picSW()->show();
            p.menus.SetEnabled(kSymptomList, true);
            break;
        case Toggled::Neither: break;
    }
}

void CheckWizardStep(Program& p) {
    WizardPanel* w = Panel(p);
    if (!w) return;
    const std::int16_t value = EnteredValue(w->txtValue()->text().toStdString());
    // The decision belongs to the step that was shown.
    const float step = p.sw.WizardStep;
    const StepCheck check =
        CheckStep(p.sw, {p.inst.ActiveInstrument, p.cs.ProbeZone, p.inst.TransducerPort, p.cs.LastButton});
    if (check != StepCheck::Passed) {
        p.Box(std::string(CheckMessage(check)));
        return;
    }
    // With no script running there is no row to look the reading up in.
    const std::optional<Outcome> outcome = OutcomeFor(p.sw.SymptomCode, step, value);
    if (!outcome) return;
    switch (outcome->next) {
        case Next::Step:
            p.sw.WizardStep = outcome->step;
            ClearEntry(p, *w);
            ShowWizardStep(p);
            w->txtValue()->setFocus();
            break;
        case Next::Diagnose: ReportBadComponent(p, outcome->component); break;
        case Next::BadReading: ReportBadReading(p); break;
        case Next::WrongSymptom: ReportWrongSymptom(p); break;
    }
}

void ReportBadReading(Program& p) {
    p.Box(std::string(kBadReadingMessage));
    if (WizardPanel* w = Panel(p)) ResetEntry(p, *w);
}

void ReportWrongSymptom(Program& p) {
    p.Box(std::string(kWrongSymptomMessage));
    if (WizardPanel* w = Panel(p)) ResetEntry(p, *w);
}

void ReportBadComponent(Program& p, std::string_view componentCode) {
    p.Box(BadComponentMessage(componentCode));
    WizardPanel* w = Panel(p);
    if (w) ResetEntry(p, *w);
    p.sw.WizardStep = 0;
    p.sw.SymptomCode.clear();
    ResetCircuit(p);
    if (!w) return;
    // The expected point and button stay; the panel stays up with empty boxes.
    SetCaption(w->lblButton(), QString());
    SetCaption(w->lblWire(), QString());
    SetCaption(w->lblProbe(), QString());
    SetCaption(w->lblProbe1(), QStr(kProbeOnWire));
    p.sw.ExpectedDevice.clear();
}

void ConnectWizardCommands(Program& p) {
    frmMain* m = p.mainWindow();
    auto* w = new WizardPanel(m->picSW(), p.scale());
    QObject::connect(w->cmdOK(), &QPushButton::clicked, &p, [&p] { CheckWizardStep(p); });
    QObject::connect(w->txtValue(), &QLineEdit::textChanged, &p, [&p] { p.sw.ValueEntered = true; });
    QObject::connect(w->tmrSW(), &QTimer::timeout, &p, [&p] { WizardHighlightTick(p); });
    for (const SymptomEntry& e : SymptomCatalogue()) {
        const std::string_view code = e.code;
        if (QAction* a = p.menus.Item(e.menuItem))
            QObject::connect(a, &QAction::triggered, &p, [&p, code] { ChooseSymptom(p, code); });
    }
    if (QAction* a = p.menus.Item(kEnableItem))
        QObject::connect(a, &QAction::triggered, &p, [&p] { ToggleServiceWizard(p); });
}

}  // namespace voltaris
