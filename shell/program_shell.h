#pragma once
// The program put together: the ladder's windows, every subsystem's
// commands and keys, the first screen's windows, and the main window's
// resize and close. Everything that knows all the subsystems lives in
// this folder.

namespace voltaris {

class Program;

// Load of the main window. False when another instance runs; the caller
// then ends the process.
bool StartUp(Program& p);

}  // namespace voltaris
