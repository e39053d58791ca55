#pragma once
// The Service Wizard between events: the symptom being worked, the step
// on the panel and what that step asks for. Plain data beside the
// circuit state; the wizard never reads which fault is in the circuit.

#include <cstdint>
#include <string>

namespace voltaris {

// Where a step wants the instrument: a wire's test zone or a port of the
// hydraulic schematic. A wire never equals a port: a port has zone 0,
// which no probe on a wire reads, and a wire has no port letter.
struct TestPoint {
    std::int16_t zone = 0;  // TestZone of the wire; 0 for a port
    std::string port;       // "P", "A" or "B"; empty for a wire
};

struct WizardState {
    std::string SymptomCode;  // "" while no script runs
    float WizardStep = 0;     // 1, 2, 2.1, 2.2, 3, 3.1, 3.2 or 4; 0 while no script runs
    TestPoint ExpectedTestPoint;
    std::string ExpectedButton;  // "In", "Out", "Stop" or "NA"
    // The device the panel asks for, "Voltage", "Current" or "Pressure";
    // emptied with the device box when a component is named.
    std::string ExpectedDevice;
    bool ValueEntered = false;  // the value box changed since the last reset
};

}  // namespace voltaris
