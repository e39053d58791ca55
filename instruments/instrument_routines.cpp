#include "app/program.h"
#include "core/zone_map.h"

namespace voltaris {

void Program::LocateProbeZone() {
    cs.ProbeZone = ZoneAt(inst.ProbeX, inst.ProbeY);
    EvaluateCircuit();
}
void Program::ComputePortPressure() {}
void Program::SelectVoltageProbes() {
    inst.ActiveInstrument = "Probes";
    inst.ProbeX = 3150;
    inst.ProbeY = 2000;
    LocateProbeZone();
}
void Program::SelectAmpProbe() {}
void Program::SelectPressureTransducer() {}
void Program::ShowMeterReading() {}
void Program::SetDialPosition() {}
void Program::ToggleWireNumbers() {}
void Program::ToggleElectricalSchematic() {}
void Program::ToggleHydraulicSchematic() {}
void Program::ShowWireNumbersCommand() {}
void Program::RefreshTestReadings() {}
void Program::LocateTransducerPort() {}
void Program::ShowCircuitActivity() {}

}  // namespace voltaris
