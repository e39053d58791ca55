#pragma once
// The Service Wizard's eleven symptom scripts, one table per symptom: per
// step what the panel says (device, place, test point, action, button),
// what the step expects, and where each reading leads. Also the bad
// components the scripts end on, with the text that names each.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace voltaris {

// The bad components, by the wizard's own codes (no dots; not the fault
// catalogue's codes), with the text that names each.
struct Component {
    std::string_view code;
    std::string_view text;
};

// clang-format off
inline constexpr std::array<Component, 26> kComponents{{
    {"FU1",      "FU1 is blown"},
    {"FU2",      "FU2 is blown"},
    {"FU3",      "FU3 is blown"},
    {"PB1PC",    "PB1 has poor contacts"},
    {"PB1WS",    "PB1 contacts welded shut"},
    {"PB2PC",    "PB2 has poor contacts"},
    {"PB2WS",    "PB2 contacts welded shut"},
    {"PB3PC",    "PB3 has poor contacts"},
    {"PB3WS",    "PB3 contacts welded shut"},
    {"R1Coil",   "R1 has defective coil"},
    {"R11PC",    "R1.1 has poor contacts"},
    {"R11WS",    "R1.1 contacts welded shut"},
    {"R12PC",    "R1.2 has poor contacts"},
    {"R12WS",    "R1.2 contacts welded shut"},
    {"R13PC",    "R1.3 has poor contacts"},
    {"R13WS",    "R1.3 contacts welded shut"},
    {"R2Coil",   "R2 has defective coil"},
    {"R21PC",    "R2.1 has poor contacts"},
    {"R21WS",    "R2.1 contacts welded shut"},
    {"R22PC",    "R2.2 has poor contacts"},
    {"R22WS",    "R2.2 contacts welded shut"},
    {"R23PC",    "R2.3 has poor contacts"},
    {"R23WS",    "R2.3 contacts welded shut"},
    {"SolACoil", "SolA has defective coil"},
    {"SolBCoil", "SolB has defective coil"},
    {"Valve",    "Valve Spool is Stuck"},
}};
// clang-format on

// A component named in a script, checked when the program is built: a
// code that is not in the table does not compile.
consteval std::string_view ComponentCode(std::string_view code) {
    for (const Component& c : kComponents)
        if (c.code == code) return c.code;
    throw "not a component of the wizard";
}

// Empty for a code that is not in the table.
std::string_view ComponentText(std::string_view code);

inline constexpr std::string_view kBadComponentFound = "Bad Component Found: ";

// "Bad Component Found: " and the component's text.
std::string BadComponentMessage(std::string_view code);

// Where an entered reading leads.
enum class Next {
    Step,          // on to `step`
    Diagnose,      // `component` is bad; the script ends
    BadReading,    // the same step again
    WrongSymptom,  // the same step again
};

struct Outcome {
    Next next;
    float step = 0;
    std::string_view component;

    friend constexpr bool operator==(const Outcome&, const Outcome&) = default;
};

constexpr Outcome GoTo(float step) { return {Next::Step, step, {}}; }
consteval Outcome Diagnose(std::string_view code) { return {Next::Diagnose, 0, ComponentCode(code)}; }
inline constexpr Outcome kBadReading{Next::BadReading, 0, {}};
inline constexpr Outcome kWrongSymptom{Next::WrongSymptom, 0, {}};

struct Reading {
    std::int16_t value;  // a whole number read off the meter
    Outcome outcome;
};

inline constexpr std::string_view kProbeOnWire = "Probe on Wire";
inline constexpr std::string_view kTransducerOnPort = "Transducer on Port";
inline constexpr std::string_view kNoButton = "NA";

struct ScriptStep {
    float step;                       // the step's label; compared exactly
    std::string_view device;          // lblProbe: "Voltage", "Current" or "Pressure"
    std::string_view place;           // lblProbe1: "Probe on Wire" or "Transducer on Port"
    std::string_view point;           // lblWire: the wire number as printed, or the port letter
    std::int16_t zone;                // ExpectedTestPoint for a wire; 0 for a port
    std::string_view port;            // ExpectedTestPoint for a port; empty for a wire
    std::string_view action;          // lblPress
    std::string_view button;          // lblButton, as the script spells it
    std::string_view expectedButton;  // "In", "Out", "Stop" or "NA"
    std::span<const Reading> readings;
    Outcome other;  // any reading not listed
};

struct SymptomScript {
    std::string_view code;              // SymptomCode
    std::span<const ScriptStep> steps;  // empty for a symptom without measurement
    std::string_view diagnosis;         // component named at once by those; empty otherwise
};

// In menu order.
std::span<const SymptomScript> SymptomScripts();

// nullptr for a code or step that no script has.
const SymptomScript* FindScript(std::string_view code);
const ScriptStep* FindStep(std::string_view code, float step);

// Where `reading` leads at this step; none when no script has the step.
std::optional<Outcome> OutcomeFor(std::string_view code, float step, std::int16_t reading);

}  // namespace voltaris
