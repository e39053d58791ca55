#pragma once
// The main window's whole menu tree as one table, and the menu items whose
// caption switches between two texts. The window builds its menus from
// this table; the cripple and symptom menus are generated from their
// catalogues.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace voltaris {

struct MenuEntry {
    std::string name;      // objectName of the item (and of its submenu)
    std::string parent;    // the submenu it is in; empty: the menu bar
    std::string caption;
    std::string shortcut;  // portable key text such as "Ctrl+E"; empty: none
    bool submenu = false;
    bool visible = true;
    bool separatorBefore = false;
};

// Every menu and command in menu order, parents before their items.
const std::vector<MenuEntry>& MenuTree();

// nullptr when the tree has no item of that name.
const MenuEntry* FindMenuEntry(std::string_view name);

// An item whose command decides what to do from its present caption and
// switches it to the other text.
struct CaptionPair {
    std::string_view item;
    std::string_view first;   // the caption at start-up, or the "show" one
    std::string_view second;
};

// clang-format off
inline constexpr std::array<CaptionPair, 8> kCaptionPairs{{
    {"mnuOpenES",         "Open Electrical Schematic", "Hide Electrical Schematic"},
    {"mnuOpenHS",         "Open Hydraulic Schematic",  "Hide Hydraulic Schematic"},
    {"mnuTMOptESNums",    "Show Wire Numbers",         "Hide Wire Numbers"},
    {"mnuTMOptShowFault", "Hide Fault Condition",      "Show Fault Condition"},
    {"mnuTMOptEnableSW",  "Disable Service Wizard",    "Enable Service Wizard"},
    // The instruments: "Show" while another instrument is in use, "Hide" while this one is.
    {"mnuToolsProbes",    "Show Voltage Probes",       "Hide Voltage Probes"},
    {"mnuToolsAP",        "Show Amp Probe",            "Hide Amp Probe"},
    {"mnuToolsPT",        "Show Pressure Transducer",  "Hide Pressure Transducer"},
}};
// clang-format on

// nullptr when the item has no pair.
const CaptionPair* FindCaptionPair(std::string_view item);

}  // namespace voltaris
