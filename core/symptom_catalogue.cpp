/*
 * Holds the Service Wizard's symptom menu as two constant tables and hands them out as spans in
 * menu order. Each symptom names its submenu by the submenu's caption text, and an empty submenu
 * puts the item at the top level of the list.
 */
#include "core/symptom_catalogue.h"

#include <array>

namespace voltaris {
namespace {

// These captions serve both as the submenus' captions and as each symptom's submenu field, so a
// symptom finds its submenu by equal text; renaming one here renames both.
constexpr std::string_view kIn = "Shifter In Problems";
constexpr std::string_view kOut = "Shifter Out Problems";

constexpr std::array<SymptomSubmenu, 2> kSubmenus{{
    {"mnuSWFaultIn", kIn},
    {"mnuSWFaultOut", kOut},
}};

// clang-format off
constexpr std::array<SymptomEntry, 11> kSymptoms{{
    {kIn,  "mnuSWFaultNoIn",           "Shifter can go out, but not in",                            "NoIn"},
    {kIn,  "mnuSWFaultInWithButton",   "Shifter goes in (but only if button is held)",              "InWithButton"},
    {kIn,  "mnuSWFaultINNoButton",     "Shifter goes in with no button pressed (and won't go out)", "InNoButton"},
    {kIn,  "mnuSWFaultInWithoutStop",  "Shifter can go in without pressing stop first",             "InWithoutStop"},
    {kOut, "mnuSWFaultNoOut",          "Shifter can go in, but not out",                            "NoOut"},
    {kOut, "mnuSWFaultOutWithButton",  "Shifter goes out (but only if button is held)",             "OutWithButton"},
    {kOut, "mnuSWFaultOutNoButton",    "Shifter goes out with no button pressed (and won't go in)", "OutNoButton"},
    {kOut, "mnuSWFaultOutWithoutStop", "Shifter can go out without pressing stop first",            "OutWithoutStop"},
    {"",   "mnuSWFaultNoInOrOut",      "Shifter won't go in or out",                                "NoInOrOut"},
    {"",   "mnuSWFaultNoStopInOrOut",  "Shifter won't stop (in or out)",                            "NoStopInOrOut"},
    {"",   "mnuSWFaultInOutOnce",      "Shifter went in and out once (now stuck)",                  "InOutOnce"},
}};
// clang-format on

}  // namespace

// The spans view static constant tables, so callers may keep them for the whole run.
std::span<const SymptomEntry> SymptomCatalogue() { return kSymptoms; }
std::span<const SymptomSubmenu> SymptomSubmenus() { return kSubmenus; }

}  // namespace voltaris
