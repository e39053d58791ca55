#include "wizard/symptom_scripts.h"

#include <algorithm>

namespace voltaris {
namespace {

constexpr std::string_view kVoltage = "Voltage";
constexpr std::string_view kCurrent = "Current";
constexpr std::string_view kPressure = "Pressure";
constexpr std::string_view kRelease = "Press and RELEASE the";
constexpr std::string_view kHold = "Press and HOLD the";
constexpr std::string_view kReleaseLower = "Press and Release the";
constexpr std::string_view kHoldLower = "Press and Hold the";
constexpr std::string_view kNoButtonNeeded = "No Button Necessary";

// clang-format off

// "NoIn": the In rung. Step 1 tells a dead relay coil (0 mA on the common
// wire) from a relay that pulls in while its solenoid does not (100 mA).
constexpr Reading kNoIn1[]  {{0, GoTo(2.1f)}, {100, GoTo(2.2f)}};
constexpr Reading kNoIn21[] {{0, Diagnose("PB2PC")}, {120, GoTo(3.1f)}};
constexpr Reading kNoIn22[] {{0, Diagnose("FU2")}, {120, GoTo(3.2f)}};
constexpr Reading kNoIn31[] {{0, Diagnose("R22PC")}, {120, Diagnose("R1Coil")}};
constexpr Reading kNoIn32[] {{0, Diagnose("R13PC")}, {120, Diagnose("SolACoil")}};
constexpr ScriptStep kNoIn[] {
    {1.0f, kCurrent, kProbeOnWire, "1",  40, "", kRelease,        "In", "In", kNoIn1,  kWrongSymptom},
    {2.1f, kVoltage, kProbeOnWire, "5",  22, "", kHold,           "In", "In", kNoIn21, kBadReading},
    {2.2f, kVoltage, kProbeOnWire, "9",  24, "", kNoButtonNeeded, "NA", "NA", kNoIn22, kBadReading},
    {3.1f, kVoltage, kProbeOnWire, "6",  23, "", kHold,           "In", "In", kNoIn31, kBadReading},
    {3.2f, kVoltage, kProbeOnWire, "10", 25, "", kRelease,        "In", "In", kNoIn32, kBadReading},
};

// "NoOut": the same walk along the Out rung.
constexpr Reading kNoOut1[]  {{0, GoTo(2.1f)}, {100, GoTo(2.2f)}};
constexpr Reading kNoOut21[] {{0, Diagnose("PB3PC")}, {120, GoTo(3.1f)}};
constexpr Reading kNoOut22[] {{0, Diagnose("FU3")}, {120, GoTo(3.2f)}};
constexpr Reading kNoOut31[] {{0, Diagnose("R12PC")}, {120, Diagnose("R2Coil")}};
constexpr Reading kNoOut32[] {{0, Diagnose("R23PC")}, {120, Diagnose("SolBCoil")}};
constexpr ScriptStep kNoOut[] {
    {1.0f, kCurrent, kProbeOnWire, "1",  40, "", kRelease,        "Out", "Out", kNoOut1,  kWrongSymptom},
    {2.1f, kVoltage, kProbeOnWire, "7",  32, "", kHold,           "Out", "Out", kNoOut21, kBadReading},
    {2.2f, kVoltage, kProbeOnWire, "11", 34, "", kNoButtonNeeded, "NA",  "NA",  kNoOut22, kBadReading},
    {3.1f, kVoltage, kProbeOnWire, "8",  33, "", kHold,           "Out", "Out", kNoOut31, kBadReading},
    {3.2f, kVoltage, kProbeOnWire, "12", 35, "", kRelease,        "Out", "Out", kNoOut32, kBadReading},
};

// "NoInOrOut": wire 3, past FU1 and ahead of Stop.
constexpr Reading kNoInOrOut1[] {{0, Diagnose("FU1")}, {120, Diagnose("PB1PC")}};
constexpr ScriptStep kNoInOrOut[] {
    {1.0f, kVoltage, kProbeOnWire, "3", 2, "", kNoButtonNeeded, "NA", "NA", kNoInOrOut1, kWrongSymptom},
};

// Moves only while held: the seal-in does not make.
constexpr Reading kInWithButton1[] {{120, Diagnose("R11PC")}};
constexpr ScriptStep kInWithButton[] {
    {1.0f, kVoltage, kProbeOnWire, "5", 22, "", kHold, "In", "In", kInWithButton1, kWrongSymptom},
};
constexpr Reading kOutWithButton1[] {{120, Diagnose("R21PC")}};
constexpr ScriptStep kOutWithButton[] {
    {1.0f, kVoltage, kProbeOnWire, "7", 32, "", kHold, "Out", "Out", kOutWithButton1, kWrongSymptom},
};

// Moves with no button: 200 mA is the solenoid alone (its contact welded),
// 300 mA relay and solenoid; then the button branch tells a welded button
// (50 mA, shared with the seal-in) from a welded seal-in (0 mA).
constexpr Reading kInNoButton1[] {{200, Diagnose("R13WS")}, {300, GoTo(2)}};
constexpr Reading kInNoButton2[] {{0, Diagnose("R11WS")}, {50, Diagnose("PB2WS")}};
constexpr ScriptStep kInNoButton[] {
    {1.0f, kCurrent, kProbeOnWire, "1",  40, "", kReleaseLower, "STOP", "Stop", kInNoButton1, kWrongSymptom},
    {2.0f, kCurrent, kProbeOnWire, "5A", 21, "", kReleaseLower, "STOP", "Stop", kInNoButton2, kBadReading},
};
constexpr Reading kOutNoButton1[] {{200, Diagnose("R23WS")}, {300, GoTo(2)}};
constexpr Reading kOutNoButton2[] {{0, Diagnose("R21WS")}, {50, Diagnose("PB3WS")}};
constexpr ScriptStep kOutNoButton[] {
    {1.0f, kCurrent, kProbeOnWire, "1",  40, "", kReleaseLower, "STOP", "Stop", kOutNoButton1, kWrongSymptom},
    {2.0f, kCurrent, kProbeOnWire, "7A", 31, "", kReleaseLower, "STOP", "Stop", kOutNoButton2, kBadReading},
};

// Stop held open: wire 4 stays live only through a welded Stop.
constexpr Reading kNoStopInOrOut1[] {{120, Diagnose("PB1WS")}};
constexpr ScriptStep kNoStopInOrOut[] {
    {1.0f, kVoltage, kProbeOnWire, "4", 3, "", kHoldLower, "Stop", "Stop", kNoStopInOrOut1, kWrongSymptom},
};

// Relays out, pump pressure up, then which cylinder line the spool still feeds.
constexpr Reading kInOutOnce1[] {{0, GoTo(2)}};
constexpr Reading kInOutOnce2[] {{200, GoTo(3)}};
constexpr Reading kInOutOnce3[] {{0, GoTo(4)}, {200, Diagnose("Valve")}};
constexpr Reading kInOutOnce4[] {{200, Diagnose("Valve")}};
constexpr ScriptStep kInOutOnce[] {
    {1.0f, kCurrent,  kProbeOnWire,      "1", 40, "",  kRelease, "Stop", "Stop", kInOutOnce1, kWrongSymptom},
    {2.0f, kPressure, kTransducerOnPort, "P", 0,  "P", kRelease, "Stop", "Stop", kInOutOnce2, kWrongSymptom},
    {3.0f, kPressure, kTransducerOnPort, "A", 0,  "A", kRelease, "Stop", "Stop", kInOutOnce3, kWrongSymptom},
    {4.0f, kPressure, kTransducerOnPort, "B", 0,  "B", kRelease, "Stop", "Stop", kInOutOnce4, kWrongSymptom},
};

// In menu order. Going one way without Stop first needs no measurement:
// the other relay's interlock is welded shut.
constexpr std::array<SymptomScript, 11> kScripts{{
    {"NoIn",           kNoIn,           ""},
    {"InWithButton",   kInWithButton,   ""},
    {"InNoButton",     kInNoButton,     ""},
    {"InWithoutStop",  {},              ComponentCode("R22WS")},
    {"NoOut",          kNoOut,          ""},
    {"OutWithButton",  kOutWithButton,  ""},
    {"OutNoButton",    kOutNoButton,    ""},
    {"OutWithoutStop", {},              ComponentCode("R12WS")},
    {"NoInOrOut",      kNoInOrOut,      ""},
    {"NoStopInOrOut",  kNoStopInOrOut,  ""},
    {"InOutOnce",      kInOutOnce,      ""},
}};

// clang-format on

}  // namespace

std::string_view ComponentText(std::string_view code) {
    auto it = std::find_if(kComponents.begin(), kComponents.end(),
                           [&](const Component& c) { return c.code == code; });
    return it == kComponents.end() ? std::string_view{} : it->text;
}

std::string BadComponentMessage(std::string_view code) {
    std::string message(kBadComponentFound);
    message += ComponentText(code);
    return message;
}

std::span<const SymptomScript> SymptomScripts() { return kScripts; }

const SymptomScript* FindScript(std::string_view code) {
    auto it = std::find_if(kScripts.begin(), kScripts.end(),
                           [&](const SymptomScript& s) { return s.code == code; });
    return it == kScripts.end() ? nullptr : &*it;
}

const ScriptStep* FindStep(std::string_view code, float step) {
    const SymptomScript* script = FindScript(code);
    if (!script) return nullptr;
    auto it = std::find_if(script->steps.begin(), script->steps.end(),
                           [&](const ScriptStep& s) { return s.step == step; });
    return it == script->steps.end() ? nullptr : &*it;
}

std::optional<Outcome> OutcomeFor(std::string_view code, float step, std::int16_t reading) {
    const ScriptStep* s = FindStep(code, step);
    if (!s) return std::nullopt;
    for (const Reading& r : s->readings)
        if (r.value == reading) return r.outcome;
    return s->other;
}

}  // namespace voltaris
