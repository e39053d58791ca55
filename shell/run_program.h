#pragma once
// The program's start-up and run, shared by the shipped executable and the
// unattended one the process tests start; only the prompter differs.

#include <functional>
#include <optional>
#include <string>

#include "core/services.h"

namespace voltaris {

class Program;

// What a logout, a closed terminal or a shutdown does: a running test is
// ended with its totals written, then the program closes as "E&xit" does.
void CloseOnSignal(Program& program);

// Makes the application and the program, runs until the program ends, and
// gives the process's exit code. `zoom` is the command line's, in per cent;
// without it the zoom remembered from an earlier run is used. A program
// closed to be drawn at another zoom is started again. `started` runs once
// the program has started (the process tests' driver uses it).
// `resultsFolder` is the command line's, remembered for later starts;
// without it the one remembered, else the data folder.
int RunProgram(Prompter& prompter, int& argc, char** argv, std::optional<int> zoom = std::nullopt,
               const std::function<void(Program&)>& started = {},
               const std::optional<std::string>& resultsFolder = std::nullopt);

}  // namespace voltaris
