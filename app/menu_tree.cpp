/*
 * Builds, once, the flat list of entries the main window turns into menus. A fixed table of rows
 * is walked in order, and two marker rows are expanded in place into entries generated from the
 * fault catalogue and the symptom catalogue. Each entry names its parent, and every generated
 * submenu is pushed before its items, so parents precede children. The result is cached in a
 * function-local static, and lookups by name, in the tree or in the caption-pair table, are linear
 * searches returning pointers into static storage.
 */
#include "app/menu_tree.h"

#include <algorithm>

#include "core/fault_catalogue.h"
#include "core/symptom_catalogue.h"

namespace voltaris {
namespace {

// Hidden rows still become entries but start invisible; CrippleDevices and Symptoms are markers
// with no name of their own, replaced by generated entries under their parent.
enum class Row { Command, Submenu, Hidden, HiddenSubmenu, CrippleDevices, Symptoms };

// One row of the fixed table; its texts are views of literals, copied into std::string when the
// tree is built.
struct FixedRow {
    Row row;
    std::string_view name, parent, caption, shortcut;
};

// clang-format off
constexpr FixedRow kFixedRows[] = {
    {Row::Submenu,        "mnuOpen",             "",             "&Open",                                      ""},
    {Row::Hidden,         "mnuOpenES",           "mnuOpen",      "Open Electrical Schematic",                  "Ctrl+E"},
    {Row::Hidden,         "mnuOpenHS",           "mnuOpen",      "Open Hydraulic Schematic",                   "Ctrl+Y"},
    {Row::Command,        "mnuOpenTestee",       "mnuOpen",      "Open Testee Results",                        "Ctrl+O"},
    {Row::Command,        "mnuOpenExit",         "mnuOpen",      "E&xit",                                      ""},
    {Row::HiddenSubmenu,  "mnuTools",            "",             "&Tools",                                     ""},
    {Row::Command,        "mnuToolsFrmPB",       "mnuTools",     "Show Pushbutton Station",                    ""},
    {Row::Command,        "mnuToolsFrmHC",       "mnuTools",     "Show Hydraulic Shifter",                     ""},
    {Row::Command,        "mnuToolsProbes",      "mnuTools",     "Check Voltage",                              ""},
    {Row::Command,        "mnuToolsAP",          "mnuTools",     "Check Current",                              ""},
    {Row::Command,        "mnuToolsPT",          "mnuTools",     "Check Pressure",                             ""},
    {Row::Submenu,        "mnuOptions",          "",             "O&ptions",                                   ""},
    {Row::Command,        "mnuOptReadDesc",      "mnuOptions",   "Read Entire &Circuit Logic and Description", ""},
    {Row::Submenu,        "mnuOptCripple",       "mnuOptions",   "Cripple a Device",                           ""},
    {Row::CrippleDevices, "",                    "mnuOptCripple", "",                                          ""},
    {Row::Command,        "mnuOptClearFaults",   "mnuOptions",   "Clear Faults",                               ""},
    {Row::Command,        "mnuOptResetShifter",  "mnuOptions",   "Reset Shifter to Center Position",           ""},
    {Row::Command,        "mnuOptRepeatFault",   "mnuOptions",   "Reset Shifter and Repeat Fault",             "Ctrl+R"},
    {Row::Submenu,        "mnuOptSpeed",         "mnuOptions",   "Change Shifter Speed",                       ""},
    {Row::Command,        "mnuOptSpeedNormal",   "mnuOptSpeed",  "Make Shifter Normal Speed",                  "Ctrl+N"},
    {Row::Command,        "mnuOptSpeedSlow",     "mnuOptSpeed",  "Make Shifter Slow",                          ""},
    {Row::Command,        "mnuOptSpeedVerySlow", "mnuOptSpeed",  "Shifter Turtle Speed",                       "Ctrl+T"},
    {Row::Submenu,        "mnuSW",               "",             "&Service Wizard",                            ""},
    {Row::Submenu,        "mnuSWFaultList",      "mnuSW",        "Select Symptom from List",                   ""},
    {Row::Symptoms,       "",                    "mnuSWFaultList", "",                                         ""},
    {Row::Submenu,        "mnuTM",               "",             "T&est Master",                               ""},
    {Row::Command,        "mnuTMOptLogin",       "mnuTM",        "Test Master Options (Password Req'd)",       ""},
    {Row::Command,        "mnuTMOptGenFault",    "mnuTM",        "Generate Random Fault",                      "Ctrl+G"},
    {Row::Command,        "mnuTMOptShowFault",   "mnuTM",        "Hide Fault Condition",                       "Ctrl+H"},
    {Row::Command,        "mnuTMOptEnableSW",    "mnuTM",        "Disable Service Wizard",                     "Ctrl+S"},
    {Row::Command,        "mnuTMOptESNums",      "mnuTM",        "Show Wire Numbers",                          "Ctrl+W"},
    {Row::Command,        "mnuTMOptList",        "mnuTM",        "Show Answer List",                           "Ctrl+L"},
    {Row::Command,        "mnuTMPassword",       "mnuTM",        "Change &Password",                           ""},
    {Row::Command,        "mnuTMClass",          "mnuTM",        "Class Results...",                           ""},
    {Row::Command,        "mnuTMFaultMatrix",    "mnuTM",        "Fault &Matrix...",                           ""},
    {Row::Submenu,        "mnuHelp",             "",             "&Help",                                      ""},
    {Row::Command,        "mnuHelpContents",     "mnuHelp",      "Contents",                                   "F1"},
    {Row::Command,        "mnuHelpShortCuts",    "mnuHelp",      "Menu Shortcuts",                             "Shift+F1"},
    {Row::Command,        "mnuHelpAbout",        "mnuHelp",      "About",                                      ""},
};
// clang-format on

std::string Str(std::string_view s) { return std::string(s); }

// "Relay Contact" -> "mnuOptCripRelayContact".
std::string GroupMenuName(std::string_view group) {
    // Only spaces are dropped, so two groups differing only in spaces would get the same name and
    // share one submenu.
    std::string name = "mnuOptCrip";
    for (char c : group)
        if (c != ' ') name.push_back(c);
    return name;
}

// "mnuOptCripR11WS" -> "mnuOptCripR11": the submenu of one device.
std::string DeviceMenuName(std::string_view item) { return Str(item.substr(0, item.size() - 2)); }

// Linear scan over everything built so far; it keeps a group or device submenu from being added
// twice when several faults share it.
bool Has(const std::vector<MenuEntry>& tree, const std::string& name) {
    return std::any_of(tree.begin(), tree.end(), [&](const MenuEntry& e) { return e.name == name; });
}

// One submenu per group and, below it, per device, in catalogue order.
void AddCrippleDevices(std::vector<MenuEntry>& tree, const std::string& parent) {
    // The first fault of a group creates the group submenu under the marker row's parent; later
    // faults of that group reuse it.
    for (const FaultEntry& f : FaultCatalogue()) {
        const std::string group = GroupMenuName(f.menuGroup);
        if (!Has(tree, group)) tree.push_back({group, parent, Str(f.menuGroup), "", true});
        std::string itemParent = group;
        // A fault with a device goes in a per-device submenu named by its item minus the last two
        // characters, so mnuOptCripR11WS lands under mnuOptCripR11 and all items of one device
        // must share that prefix.
        if (!f.menuDevice.empty()) {
            itemParent = DeviceMenuName(f.menuItem);
            // Only a newly added device submenu can get a separator, and only when its device
            // equals kRelayContactSeparatorBefore.
            if (!Has(tree, itemParent))
                tree.push_back({itemParent, group, Str(f.menuDevice), "", true, true,
                                f.menuDevice == kRelayContactSeparatorBefore});
        }
        // The fault's own command, under its device submenu or, without a device, directly under
        // the group.
        tree.push_back({Str(f.menuItem), itemParent, Str(f.menuCaption), ""});
    }
}

// The two submenus with their symptoms first, then the symptoms of the list itself.
void AddSymptoms(std::vector<MenuEntry>& tree, const std::string& parent) {
    // Each symptom submenu is added, then the catalogue is scanned again for symptoms whose
    // submenu equals that caption, so order within a submenu follows the catalogue.
    for (const SymptomSubmenu& sub : SymptomSubmenus()) {
        tree.push_back({Str(sub.menuItem), parent, Str(sub.caption), "", true});
        for (const SymptomEntry& e : SymptomCatalogue())
            if (e.submenu == sub.caption) tree.push_back({Str(e.menuItem), Str(sub.menuItem), Str(e.caption), ""});
    }
    // Symptoms with an empty submenu go straight under the list, after all the submenus.
    for (const SymptomEntry& e : SymptomCatalogue())
        if (e.submenu.empty()) tree.push_back({Str(e.menuItem), parent, Str(e.caption), ""});
}

// Rows are expanded strictly in table order, so each marker row decides where its generated
// entries sit among the fixed ones.
std::vector<MenuEntry> BuildTree() {
    std::vector<MenuEntry> tree;
    for (const FixedRow& r : kFixedRows) {
        const std::string parent = Str(r.parent);
        switch (r.row) {
            case Row::CrippleDevices: AddCrippleDevices(tree, parent); break;
            case Row::Symptoms: AddSymptoms(tree, parent); break;
            default: {
                // HiddenSubmenu is both a submenu and invisible, as mnuTools is; Hidden is a
                // command that starts invisible, as mnuOpenES is.
                const bool submenu = r.row == Row::Submenu || r.row == Row::HiddenSubmenu;
                const bool visible = r.row != Row::Hidden && r.row != Row::HiddenSubmenu;
                tree.push_back({Str(r.name), parent, Str(r.caption), Str(r.shortcut), submenu, visible});
            }
        }
    }
    return tree;
}

}  // namespace

const std::vector<MenuEntry>& MenuTree() {
    // Built on the first call; the static is never changed afterwards, so references and pointers
    // into it stay valid for the life of the program.
    static const std::vector<MenuEntry> tree = BuildTree();
    return tree;
}

const MenuEntry* FindMenuEntry(std::string_view name) {
    const auto& tree = MenuTree();
    // The first entry with the name is returned, so a later duplicate would never be found.
    auto it = std::find_if(tree.begin(), tree.end(), [&](const MenuEntry& e) { return e.name == name; });
    return it == tree.end() ? nullptr : &*it;
}

const CaptionPair* FindCaptionPair(std::string_view item) {
    // The same linear search over the eight pairs of kCaptionPairs; the pointer refers to that
    // constant array.
    auto it = std::find_if(kCaptionPairs.begin(), kCaptionPairs.end(),
                           [&](const CaptionPair& p) { return p.item == item; });
    return it == kCaptionPairs.end() ? nullptr : &*it;
}

}  // namespace voltaris
