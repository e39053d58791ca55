// The program's side of the instruments: where the probes and the
// transducer landed, the readings on the meter, and the activity shown on
// the two schematics.

#include <QLabel>

#include "app/frmMain.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "core/activity.h"
#include "core/fault_catalogue.h"
#include "core/zone_map.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/guarded.h"
#include "instruments/meter.h"
#include "instruments/port_map.h"
#include "instruments/schematic_box.h"

namespace voltaris {
namespace {

QString Q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

}  // namespace

// ---------------------------------------------------------------------------
// Test zones and readings.

void Program::LocateProbeZone() {
    cs.ProbeZone = ZoneAt(inst.ProbeX, inst.ProbeY);
    if (inst.WireNumbersShown && presence.ESOpen) {
        frmES* es = ES();
        // Off every wire the label keeps its caption but hides.
        if (const TestZone* zone = FindZone(cs.ProbeZone)) {
            es->ShowWireLabel(Q(zone->label), inst.ProbeX + 150, inst.ProbeY + 600);
        } else {
            es->HideWireLabel();
        }
    }
    EvaluateCircuit();
    if (presence.HSOpen && !HS()->imgPT()->isHidden()) ComputePortPressure();
}

void Program::RefreshTestReadings() {
    if (presence.ESOpen) ES()->ShowZoneLamp(cs.ProbeZone != 0);
    const std::string& a = inst.ActiveInstrument;
    if (a == "Probes" || a == "AP" || a == "PT") ShowMeterReading();
    ShowCircuitActivity();
}

void Program::ShowCircuitActivity() {
    if (!presence.ESOpen && !presence.HSOpen) return;
    const ActivityView view = CircuitActivity(cs);
    if (presence.ESOpen) ES()->ShowActivity(view);
    if (presence.HSOpen) HS()->ShowActivity(view);
}

// ---------------------------------------------------------------------------
// Multimeter.

void Program::ShowMeterReading() {
    frmMM* mm = MM();
    const auto reading = ReadingFor(inst.ActiveInstrument, cs, inst.PortPressure);
    if (!reading) return;
    if (inst.DialPosition != reading->dialPosition) {
        inst.DialPosition = reading->dialPosition;
        SetDialPosition();
    }
    mm->SetReading(QString::fromStdString(reading->text));
}

void Program::SetDialPosition() {
    RunGuarded(*this, "SetDialPosition", [this] {
        frmMM* mm = MM();
        const DialView view = DialViewFor(inst.DialPosition, inst.ActiveInstrument, ProbedVolts(cs));
        mm->ShowDial(inst.DialPosition, view);
    });
}

// ---------------------------------------------------------------------------
// Electrical schematic.

void Program::SelectVoltageProbes() {
    if (inst.ActiveInstrument == "PT" && presence.HSOpen) {
        HS()->imgPT()->hide();
        SetMenuCaption("mnuToolsPT", "Show Pressure Transducer");
    }
    if (inst.ActiveInstrument == "AP") {
        ES()->imgAP()->hide();
        SetMenuCaption("mnuToolsAP", "Show Amp Probe");
    }
    SetMenuCaption("mnuToolsProbes", "Hide Voltage Probes");
    inst.ActiveInstrument = "Probes";
    frmES* es = ES();
    // Parked off every wire.
    es->MoveTw(es->imgRedProbe(), 3150, 2000);
    inst.ProbeY = 2000;
    inst.ProbeX = 3150;
    es->imgRedProbe()->show();
    es->imgBlkProbe()->show();
    MM()->SetUnit(QStringLiteral("VAC"));
    LocateProbeZone();
    ES()->picES()->setFocus();
}

void Program::SelectAmpProbe() {
    if (inst.ActiveInstrument == "PT" && presence.HSOpen) {
        HS()->imgPT()->hide();
        SetMenuCaption("mnuToolsPT", "Show Pressure Transducer");
    }
    if (inst.ActiveInstrument == "Probes") {
        ES()->imgRedProbe()->hide();
        ES()->imgBlkProbe()->hide();
        SetMenuCaption("mnuToolsProbes", "Show Voltage Probes");
    }
    SetMenuCaption("mnuToolsAP", "Hide Amp Probe");
    inst.ActiveInstrument = "AP";
    frmES* es = ES();
    // Parked with its jaws off every wire.
    es->MoveTw(es->imgAP(), 3600, 480);
    inst.ProbeY = 795;
    inst.ProbeX = 3795;
    es->imgAP()->show();
    MM()->SetUnit(QStringLiteral("mVAC"));
    LocateProbeZone();
    ES()->picES()->setFocus();
}

void Program::ToggleWireNumbers() {
    QAction* item = main_->item("mnuTMOptESNums");
    if (!item) return;
    if (item->text() == QLatin1String("Show Wire Numbers")) {
        item->setText(QStringLiteral("Hide Wire Numbers"));
        ES()->PaintDrawing(true);
        inst.WireNumbersShown = true;
    } else if (item->text() == QLatin1String("Hide Wire Numbers")) {
        item->setText(QStringLiteral("Show Wire Numbers"));
        frmES* es = ES();
        es->PaintDrawing(false);
        es->HideWireLabel();
        inst.WireNumbersShown = false;
    }
}

void Program::ShowWireNumbersCommand() {
    if (presence.ESOpen)
        ToggleWireNumbers();
    else
        Box("Electrical Schematic isn't open.");
}

void Program::ToggleElectricalSchematic() {
    QAction* item = main_->item("mnuOpenES");
    if (!item) return;
    try {
        if (item->text() == QLatin1String("Open Electrical Schematic")) {
            item->setText(QStringLiteral("Hide Electrical Schematic"));
            ES()->show();
        } else if (item->text() == QLatin1String("Hide Electrical Schematic")) {
            item->setText(QStringLiteral("Open Electrical Schematic"));
            if (frmES* es = esIfOpen()) es->close();
            if (frmMM* mm = mmIfOpen()) mm->close();
        }
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------
// Hydraulic schematic.

void Program::SelectPressureTransducer() {
    if (presence.ESOpen) {
        frmES* es = ES();
        if (!es->imgRedProbe()->isHidden()) {
            es->imgBlkProbe()->hide();
            es->imgRedProbe()->hide();
            SetMenuCaption("mnuToolsProbes", "Show Voltage Probes");
        }
        if (!es->imgAP()->isHidden()) {
            es->imgAP()->hide();
            SetMenuCaption("mnuToolsAP", "Show Amp Probe");
        }
    }
    SetMenuCaption("mnuToolsPT", "Hide Pressure Transducer");
    inst.ActiveInstrument = "PT";
    frmHS* hs = HS();
    // Parked off every port.
    hs->ParkTransducer(4080, 2160);
    hs->picHS()->setFocus();
    inst.DialPosition = kDialMilliVoltsDC;
    MM();
    SetDialPosition();
    LocateTransducerPort();
}

void Program::LocateTransducerPort() {
    const std::string_view port = PortAt(inst.TransducerX, inst.TransducerY);
    inst.TransducerPort = std::string(port);
    if (presence.HSOpen) HS()->ShowPortLamp(!port.empty());
    ComputePortPressure();
}

void Program::ComputePortPressure() {
    inst.PortPressure = voltaris::ComputePortPressure(cs, inst.TransducerPort, inst.PortPressure);
    RefreshTestReadings();
}

void Program::ToggleHydraulicSchematic() {
    QAction* item = main_->item("mnuOpenHS");
    if (!item) return;
    try {
        if (item->text() == QLatin1String("Open Hydraulic Schematic")) {
            item->setText(QStringLiteral("Hide Hydraulic Schematic"));
            HS()->show();
        } else if (item->text() == QLatin1String("Hide Hydraulic Schematic")) {
            item->setText(QStringLiteral("Open Hydraulic Schematic"));
            // Only hidden: the pressure keeps following the circuit.
            if (frmHS* hs = hsIfOpen()) hs->hide();
        }
    } catch (...) {
    }
}

}  // namespace voltaris
