#pragma once
// The way back to the machine's windows: a "Window" menu at the right end
// of the menu bar opens a closed station, shifter or schematic, or brings an
// open one forward; and the keys of the hidden menu items, which the
// toolkit does not fire for a hidden item, fire them.

#include <array>

namespace voltaris {

class Program;

enum class MachineWindow { Station, Shifter, Electrical, Hydraulic };

struct WindowItem {
    const char* name;     // objectName of the menu item
    const char* caption;  // "&" marks the access key
    MachineWindow window;
};

const std::array<WindowItem, 4>& WindowItems();

// Opens the window if it is closed, shows it if it is hidden, and makes
// it the active child window; a schematic's drawing takes the focus.
void BringForward(Program& p, MachineWindow which);

// The Window menu and the keys of the hidden items.
void ConnectWindowCommands(Program& p);

}  // namespace voltaris
