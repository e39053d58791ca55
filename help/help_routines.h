#pragma once
// The help and reference routines: the circuit description in the main
// window's logic box, and the menu commands of the help windows. Each
// takes the program as its context.

namespace voltaris {

class Program;

// Shows "Circuit Description.txt" whole in txtLogic and cuts it into the
// three sections the push buttons show. Every resize of the main window
// and mnuOptReadDesc.
void ReadCircuitDescription(Program& p);

// The help topics, brought forward when they are open already. An error
// while opening is ignored.
void ShowHelpContents(Program& p);   // mnuHelpContents

// Connects mnuOptReadDesc and the Help menu.
void ConnectHelpCommands(Program& p);

}  // namespace voltaris
