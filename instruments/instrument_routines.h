#pragma once
// The instruments' routines: where the probes and the transducer landed,
// the readings on the meter, choosing an instrument, and the schematic
// and wire-number menu commands. Each takes the program as its context.

namespace voltaris {

class Program;

// Test zones and readings.
void LocateProbeZone(Program& p);
void RefreshTestReadings(Program& p);
void EvaluateCircuit(Program& p);
// The activity on both schematics.
void ShowCircuitActivity(Program& p);

// Multimeter.
void ShowMeterReading(Program& p);
void SetDialPosition(Program& p);

// Electrical schematic.
void SelectVoltageProbes(Program& p);
void SelectAmpProbe(Program& p);
void ToggleWireNumbers(Program& p);
void ShowWireNumbersCommand(Program& p);     // mnuTMOptESNums
void ToggleElectricalSchematic(Program& p);  // mnuOpenES

// Hydraulic schematic.
void SelectPressureTransducer(Program& p);
void LocateTransducerPort(Program& p);
void ComputePortPressure(Program& p);
void ToggleHydraulicSchematic(Program& p);   // mnuOpenHS

// A schematic the Window menu opened again: the device in use back where
// it was and the lamp, the meter and the activity as the circuit is now,
// as the start-up's choice of the probes leaves a first opening.
void ShowReopenedElectricalSchematic(Program& p);
void ShowReopenedHydraulicSchematic(Program& p);

}  // namespace voltaris
