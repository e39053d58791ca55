#pragma once
// The Test Master's teaching aids reached from the menus: the fault matrix
// (behind the password) and the schematic handouts.

namespace voltaris {

class Program;

// Opens the fault matrix, or brings it forward; for after the password.
void OpenFaultMatrix(Program& p);
// mnuTMFaultMatrix: the password window first, which opens the matrix once
// the password is accepted (at once when it already was in that window).
void FaultMatrixCommand(Program& p);
void ConnectInstructorCommands(Program& p);

}  // namespace voltaris
