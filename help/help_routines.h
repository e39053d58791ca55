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

// The Help menu: the help topics, the shortcut list and the About window,
// each brought forward when it is open already. An error while opening is
// ignored.
void ShowHelpContents(Program& p);   // mnuHelpContents
void ShowShortcutList(Program& p);   // mnuHelpShortCuts
void ShowAbout(Program& p);          // mnuHelpAbout

// The shifter, the electrical schematic or the station became the active
// window: the shortcut list goes.
void CloseShortcutList(Program& p);

// Connects mnuOptReadDesc, the Help menu, and the child windows' Activate
// to the client area's activation.
void ConnectHelpCommands(Program& p);

}  // namespace voltaris
