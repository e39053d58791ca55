#pragma once
// The menu commands that belong to no one subsystem: exit, the cripple
// list, the shifter, the station and the instruments.

namespace voltaris {

class Program;

// Connects each of them to its routine.
void ConnectMenuCommands(Program& program);

}  // namespace voltaris
