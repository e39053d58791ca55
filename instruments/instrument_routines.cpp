// The program's side of the instruments: where the probes and the
// transducer landed, the readings on the meter, and the instrument in use.

#include "instruments/instrument_routines.h"

#include <QLabel>

#include "app/guarded.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "core/activity.h"
#include "core/fault_catalogue.h"
#include "core/zone_map.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/instrument_access.h"
#include "instruments/meter.h"
#include "instruments/port_map.h"
#include "instruments/schematic_box.h"

namespace voltaris {
namespace {

// The electrical probes and the transducer leave the drawings when another
// instrument comes into use.
void HideTransducer(Program& p) {
    // Acts only while the transducer is the active instrument and the hydraulic schematic is open;
    // the transducer menu entry goes back to its first state, as the two probe selectors below do
    // for theirs.
    if (p.inst.ActiveInstrument == Instrument::Transducer && p.presence.HSOpen) {
        p.windows.HS()->imgPT()->hide();
        p.menus.ShowFirst("mnuToolsPT");
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Test zones and readings.

void EvaluateCircuit(Program& p) {
    // The hold lasts for the whole of the ladder's evaluation, until this function returns.
    ReadingsHold hold(p);
    p.ladder.EvaluateCircuit();
}

void ShowCircuitActivity(Program& p) {
    // With neither schematic open nothing is computed; otherwise the activity is worked out once
    // and shown on each open one.
    if (!p.presence.ESOpen && !p.presence.HSOpen) return;
    const ActivityView view = CircuitActivity(p.cs);
    if (p.presence.ESOpen) p.windows.ES()->ShowActivity(view);
    if (p.presence.HSOpen) p.windows.HS()->ShowActivity(view);
}


void LocateProbeZone(Program& p) {
    ReadingsHold hold(p);
    // ProbeZone is set before the wire label and the evaluation, as both of them read it.
    p.cs.ProbeZone = ZoneAt(p.inst.ProbeX, p.inst.ProbeY);
    if (p.inst.WireNumbersShown && p.presence.ESOpen) {
        frmES* es = p.windows.ES();
        // Off every wire the label keeps its caption but hides.
        if (const TestZone* zone = FindZone(p.cs.ProbeZone)) {
            // The label sits 150 twips right of and 600 below the probe's point: a probe at (3150,
            // 2000) puts it at (3300, 2600).
            es->ShowWireLabel(QStr(zone->label), p.inst.ProbeX + 150, p.inst.ProbeY + 600);
        } else {
            es->HideWireLabel();
        }
    }
    EvaluateCircuit(p);
    // The pressure is recomputed only while the transducer's picture shows on an open hydraulic
    // schematic; ComputePortPressure then refreshes the readings itself.
    if (p.presence.HSOpen && !p.windows.HS()->imgPT()->isHidden()) ComputePortPressure(p);
}

void RefreshTestReadings(Program& p) {
    // When the refresh is deferred, it returns before the lamp, the meter or the activity is
    // touched.
    if (p.DeferRefresh()) return;
    {
        // The braces end the hold before DescribeReadings runs, so the readings are described only
        // after all three updates.
        const DescriptionsHold held;
        // Zone 0 is on no wire, so the lamp is green only on a test zone.
        if (p.presence.ESOpen) p.windows.ES()->ShowZoneLamp(p.cs.ProbeZone != 0);
        if (p.inst.ActiveInstrument != Instrument::None) ShowMeterReading(p);
        ShowCircuitActivity(p);
    }
    DescribeReadings(p);
}

// ---------------------------------------------------------------------------
// Multimeter.

void ShowMeterReading(Program& p) {
    frmMM* mm = p.windows.MM();
    const auto reading = ReadingFor(p.inst.ActiveInstrument, p.cs, p.inst.PortPressure);
    // With no instrument chosen, ReadingFor gives nothing and the display keeps its text.
    if (!reading) return;
    // The dial is turned and redrawn only when the reading needs another position, for instance
    // going from the transducer's 3 to the probes' 1.
    if (p.inst.DialPosition != reading->dialPosition) {
        p.inst.DialPosition = reading->dialPosition;
        SetDialPosition(p);
    }
    mm->SetReading(QStr(reading->text));
}

void SetDialPosition(Program& p) {
    RunGuarded(p, "SetDialPosition", [&p] {
        frmMM* mm = p.windows.MM();
        // The probed zone's volts let the ohms and current positions show OL on a live zone.
        const DialView view = DialViewFor(p.inst.DialPosition, p.inst.ActiveInstrument, ProbedVolts(p.cs));
        mm->ShowDial(p.inst.DialPosition, view);
    });
}

// ---------------------------------------------------------------------------
// Electrical schematic.

void SelectVoltageProbes(Program& p) {
    // Any instrument in use is put away first, and its menu entry reset, before the probes take
    // over.
    HideTransducer(p);
    if (p.inst.ActiveInstrument == Instrument::AmpProbe) {
        p.windows.ES()->imgAP()->hide();
        p.menus.ShowFirst("mnuToolsAP");
    }
    p.menus.ShowSecond("mnuToolsProbes");
    p.inst.ActiveInstrument = Instrument::VoltageProbes;
    frmES* es = p.windows.ES();
    // Parked off every wire.
    es->imgRedProbe()->MoveTw(3150, 2000);
    // For the probes, the picture's corner and the probe point share the same twips; the amp
    // probe's point lies 195 and 315 twips from its corner.
    p.inst.ProbeY = 2000;
    p.inst.ProbeX = 3150;
    es->imgRedProbe()->show();
    es->imgBlkProbe()->show();
    p.windows.MM()->SetUnit(QStringLiteral("VAC"));
    // From the parked point off every wire, this finds zone 0, so the lamp starts red.
    LocateProbeZone(p);
    // With the focus on the drawing, the arrow keys move this probe.
    p.windows.ES()->picES()->setFocus();
}

void SelectAmpProbe(Program& p) {
    HideTransducer(p);
    if (p.inst.ActiveInstrument == Instrument::VoltageProbes) {
        p.windows.ES()->imgRedProbe()->hide();
        p.windows.ES()->imgBlkProbe()->hide();
        p.menus.ShowFirst("mnuToolsProbes");
    }
    p.menus.ShowSecond("mnuToolsAP");
    p.inst.ActiveInstrument = Instrument::AmpProbe;
    frmES* es = p.windows.ES();
    // Parked with its jaws off every wire.
    es->imgAP()->MoveTw(3600, 480);
    // The probe point is the jaws: 195 twips right of and 315 below the corner at (3600, 480).
    p.inst.ProbeY = 795;
    p.inst.ProbeX = 3795;
    es->imgAP()->show();
    p.windows.MM()->SetUnit(QStringLiteral("mVAC"));
    LocateProbeZone(p);
    p.windows.ES()->picES()->setFocus();
}

void ToggleWireNumbers(Program& p) {
    // Neither leaves the drawing and the flag as they were.
    switch (p.menus.Toggle("mnuTMOptESNums")) {
        case Toggled::ToSecond:
            p.windows.ES()->PaintDrawing(true);
            p.inst.WireNumbersShown = true;
            break;
        case Toggled::ToFirst: {
            frmES* es = p.windows.ES();
            es->PaintDrawing(false);
            // The label is hidden here because LocateProbeZone updates it only while wire numbers
            // are shown.
            es->HideWireLabel();
            p.inst.WireNumbersShown = false;
            break;
        }
        case Toggled::Neither:
            break;
    }
}

void ShowWireNumbersCommand(Program& p) {
    if (p.presence.ESOpen)
        ToggleWireNumbers(p);
    else
        p.Box("Electrical Schematic isn't open.");
}

void ToggleElectricalSchematic(Program& p) {
    // Any exception from opening or closing is caught and dropped, so the menu command always
    // returns normally.
    try {
        switch (p.menus.Toggle("mnuOpenES")) {
            case Toggled::ToSecond:
                p.windows.ES()->show();
                break;
            case Toggled::ToFirst:
                // Turning it off closes the schematic and also the meter window, each only when
                // its accessor returns one.
                if (frmES* es = p.windows.esIfOpen()) es->close();
                if (frmMM* mm = p.windows.mmIfOpen()) mm->close();
                break;
            case Toggled::Neither:
                break;
        }
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------
// Hydraulic schematic.

void SelectPressureTransducer(Program& p) {
    // Unlike the probe selectors, this checks which pictures are visible rather than the active
    // instrument.
    if (p.presence.ESOpen) {
        frmES* es = p.windows.ES();
        if (!es->imgRedProbe()->isHidden()) {
            es->imgBlkProbe()->hide();
            es->imgRedProbe()->hide();
            p.menus.ShowFirst("mnuToolsProbes");
        }
        if (!es->imgAP()->isHidden()) {
            es->imgAP()->hide();
            p.menus.ShowFirst("mnuToolsAP");
        }
    }
    p.menus.ShowSecond("mnuToolsPT");
    p.inst.ActiveInstrument = Instrument::Transducer;
    frmHS* hs = p.windows.HS();
    // Parked off every port.
    hs->ParkTransducer(4080, 2160);
    hs->picHS()->setFocus();
    // Millivolts DC (position 3) is set before SetDialPosition, so the meter shows mVDC with
    // zeros.
    p.inst.DialPosition = kDialMilliVoltsDC;
    p.windows.MM();
    SetDialPosition(p);
    // Locating the port runs after parking, so the lamp, the pressure and the readings all start
    // from the parked place.
    LocateTransducerPort(p);
}

void LocateTransducerPort(Program& p) {
    ReadingsHold hold(p);
    const std::string_view port = PortAt(p.inst.TransducerX, p.inst.TransducerY);
    p.inst.TransducerPort = std::string(port);
    // An empty port name means the hot spot is on no port, so the lamp turns red.
    if (p.presence.HSOpen) p.windows.HS()->ShowPortLamp(!port.empty());
    ComputePortPressure(p);
}

void ComputePortPressure(Program& p) {
    // The previous pressure is passed in so that a Stop held while the rod runs in keeps the last
    // reading, for instance 200 at port B.
    p.inst.PortPressure = ComputePortPressure(p.cs, p.inst.TransducerPort, p.inst.PortPressure);
    RefreshTestReadings(p);
}

void ShowReopenedElectricalSchematic(Program& p) {
    // Nothing is restored while the schematic is closed or no instrument is chosen.
    if (!p.presence.ESOpen || p.inst.ActiveInstrument == Instrument::None) return;
    p.windows.ES()->ShowDeviceInUse();
    RefreshTestReadings(p);
}

void ShowReopenedHydraulicSchematic(Program& p) {
    if (!p.presence.HSOpen || p.inst.ActiveInstrument == Instrument::None) return;
    p.windows.HS()->ShowDeviceInUse();  // the transducer, when it is in use
    // Only the transducer needs its port found again; the other instruments just refresh.
    if (p.inst.ActiveInstrument == Instrument::Transducer)
        LocateTransducerPort(p);  // the port lamp and the pressure, then the readings
    else
        RefreshTestReadings(p);
}

void ToggleHydraulicSchematic(Program& p) {
    try {
        // Turning it off only hides the window, whereas the electrical schematic is closed.
        switch (p.menus.Toggle("mnuOpenHS")) {
            case Toggled::ToSecond:
                p.windows.HS()->show();
                break;
            case Toggled::ToFirst:
                // Only hidden: the pressure keeps following the circuit.
                if (frmHS* hs = p.windows.hsIfOpen()) hs->hide();
                break;
            case Toggled::Neither:
                break;
        }
    } catch (...) {
    }
}

}  // namespace voltaris
