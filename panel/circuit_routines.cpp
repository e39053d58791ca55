// The program's side of the circuit: the fault shown in the status bar,
// and the circuit, the shifter and the readings back to rest.

#include "panel/circuit_routines.h"

#include <QPlainTextEdit>
#include <QTimer>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "core/status_texts.h"
#include "core/fault_catalogue.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/instrument_routines.h"
#include "panel/panel_routines.h"

namespace voltaris {

void ResetCircuit(Program& p) {
    ClearFaultRecord(p.cs);
    ResetShifter(p);
    if (p.presence.ESOpen) LocateProbeZone(p);
    if (p.presence.HSOpen) LocateTransducerPort(p);
    frmMain* m = p.mainWindow();
    m->SetCaption(2, QStr(kNoFaultText));
    m->SetCaption(1, QStr(kNoFaultGenerated));
    m->SetCaption(0, QStr(kCircuitReady));
    if (p.presence.ESOpen) p.windows.ES()->SetActivity(QStr(kCircuitReady));
    if (p.presence.HSOpen) p.windows.HS()->SetActivity(QStr(kCircuitReady));
    m->Timer1()->stop();
}

void ResetShifter(Program& p) {
    p.cs.ShifterLeft = kShifterCentre;
    MoveShifterPieces(p);
}

void FaultCodeFromNumber(Program& p) {
    if (p.cs.FaultNumber == 0) {
        p.Box(std::string(kNoFaultGenerated));
        return;
    }
    if (const FaultEntry* f = FindFault(p.cs.FaultNumber)) p.cs.FaultCode = std::string(f->code);
}

void ApplyFault(Program& p) {
    frmMain* m = p.mainWindow();
    m->txtLogic()->hide();
    if (PutFaultIn(p.cs) == FaultPut::NoFault) m->txtLogic()->show();
    m->SetCaption(2, QStr(p.cs.FaultText));
    if (!p.cs.FaultText.empty()) {
        const auto given = p.scoring.GivenFaults.size();
        if (!p.test.TestRunning) {
            m->SetCaption(1, QStr(kRandomFaultGenerated));
        } else if (given > 0) {
            m->SetCaption(1, QStringLiteral("%1: %2 of %3 Problems")
                                 .arg(QStr(kRandomFaultGenerated))
                                 .arg(given)
                                 .arg(p.test.ProblemCount));
        }
    }
    LocateProbeZone(p);
    if (p.presence.HSOpen && p.inst.ActiveInstrument == Instrument::Transducer) LocateTransducerPort(p);
}

void ReplayFault(Program& p) {
    if (p.cs.FaultCode.empty()) return;
    const std::string kept = p.cs.FaultCode;
    ResetCircuit(p);
    p.cs.FaultCode = kept;
    ApplyFault(p);
}

void CrippleDevice(Program& p, std::string_view code) {
    p.cs.FaultCode = std::string(code);
    ApplyFault(p);
}

void ClearFaults(Program& p) {
    ResetCircuit(p);
    if (p.presence.ESOpen || p.presence.HSOpen) ShowCircuitActivity(p);
}

}  // namespace voltaris
