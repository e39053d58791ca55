#pragma once
// The program's start-up and run, shared by the shipped executable and the
// unattended one the process tests start; only the prompter differs.

#include "core/services.h"

namespace voltaris {

class Program;

// What a logout, a closed terminal or a shutdown does: a running test is
// ended with its totals written, then the program closes as "E&xit" does.
void CloseOnSignal(Program& program);

// Makes the application and the program, runs until the program ends, and
// gives the process's exit code.
int RunProgram(Prompter& prompter, int& argc, char** argv);

}  // namespace voltaris
