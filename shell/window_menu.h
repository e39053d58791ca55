#pragma once
// The way back to the machine's windows: a "Window" menu, the last of the
// menu bar, opens a closed station, shifter or schematic, or brings an open
// one forward, chooses the zoom and lists the keys; and the keys of the
// hidden menu items, which the toolkit does not fire for a hidden item,
// fire them.

#include <array>

#include "shell/zoom.h"

namespace voltaris {

class Program;

enum class MachineWindow { Station, Shifter, Electrical, Hydraulic };

// An item of the Window menu and what it stands for.
template <class Value>
struct WindowMenuItem {
    const char* name;     // objectName of the menu item
    const char* caption;  // "&" marks the access key
    Value value;
};

using WindowItem = WindowMenuItem<MachineWindow>;
const std::array<WindowItem, 4>& WindowItems();

// Opens the window if it is closed, shows it if it is hidden, and makes
// it the active child window; a schematic's drawing takes the focus.
void BringForward(Program& p, MachineWindow which);

// The steps of the Window menu's "&Zoom", in per cent.
using ZoomItem = WindowMenuItem<int>;
const std::array<ZoomItem, kZoomSteps.size()>& ZoomItems();

// A zoom chosen in the menu: remembered for the next start, and the
// program is offered a start again at it now (the close asks first while
// an applicant is being tested).
void ChooseZoom(Program& p, int percent);

// The Window menu and the keys of the hidden items.
void ConnectWindowCommands(Program& p);

}  // namespace voltaris
