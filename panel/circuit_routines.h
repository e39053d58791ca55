#pragma once
// The circuit's routines as the windows reach them: defaults and reset,
// putting a fault in, clearing and replaying it, and the activity shown
// on the two schematics. Each takes the program as its context.

#include <string_view>

namespace voltaris {

class Program;

void ResetCircuit(Program& p);
void ResetShifter(Program& p);
void FaultCodeFromNumber(Program& p);
void ApplyFault(Program& p);
void ReplayFault(Program& p);
// "Cripple a Device": puts the fault with this code in.
void CrippleDevice(Program& p, std::string_view code);
void ClearFaults(Program& p);
void EvaluateCircuit(Program& p);
void ShowCircuitActivity(Program& p);

}  // namespace voltaris
