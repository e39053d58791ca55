// The Service Wizard's scripts as data: what each step says and expects,
// where each reading leads, the components named, the order of the
// checks of a measurement, and the value box's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/fault_catalogue.h"
#include "wizard/step_check.h"
#include "core/symptom_catalogue.h"
#include "wizard/symptom_scripts.h"
#include "core/wizard_state.h"

namespace voltaris {

// Readable outcomes in test failures.
void PrintTo(const Outcome& o, std::ostream* os);
// gtest finds this overload for Outcome through its namespace when a comparison fails; it prints
// the field that matters for each kind of outcome, and prints nothing for a value outside the four
// kinds.
void PrintTo(const Outcome& o, std::ostream* os) {
    switch (o.next) {
        case Next::Step: *os << "step " << o.step; return;
        case Next::Diagnose: *os << "diagnose " << o.component; return;
        case Next::BadReading: *os << "bad reading"; return;
        case Next::WrongSymptom: *os << "wrong symptom"; return;
    }
}

namespace {

// "2.1" -> "2_1"
std::string StepName(float step) {
    // std::to_string gives six decimals, so 2.1f becomes "2.100000"; trailing zeros are cut to
    // "2.1", then '.' becomes '_', giving "2_1". For 1.0f, "1.000000" is cut to "1." and the lone
    // point is dropped, giving "1". gtest case names allow only letters, digits and underscores.
    std::string s = std::to_string(step);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}

// --- What each step says and expects -----------------------------------------

struct InstructionRow {
    // One row per script step: the texts the panel shows and what the check expects. A zone other
    // than 0 marks a wire step; a zone of 0 marks a port step, whose point is the port. button is
    // the label shown and expectedButton the one compared, and the two may differ in case, as
    // "STOP" and "Stop" do.
    const char* symptom;
    float step;
    const char* device;
    const char* place;
    const char* point;  // lblWire
    int zone;           // ExpectedTestPoint: a wire's zone, or 0 and a port
    const char* port;
    const char* action;
    const char* button;  // lblButton
    const char* expectedButton;
};

// Texts shared by many rows. Some rows spell the action in other case, and since every field is
// compared exactly, those rows keep their own literals.
constexpr const char* kWire = "Probe on Wire";
constexpr const char* kPort = "Transducer on Port";
constexpr const char* kRel = "Press and RELEASE the";
constexpr const char* kHold = "Press and HOLD the";
constexpr const char* kNone = "No Button Necessary";

// clang-format off
const InstructionRow kInstructions[] = {
    {"NoIn",          1.0f, "Current",  kWire, "1",  40, "",  kRel,  "In",   "In"},
    {"NoIn",          2.1f, "Voltage",  kWire, "5",  22, "",  kHold, "In",   "In"},
    {"NoIn",          2.2f, "Voltage",  kWire, "9",  24, "",  kNone, "NA",   "NA"},
    {"NoIn",          3.1f, "Voltage",  kWire, "6",  23, "",  kHold, "In",   "In"},
    {"NoIn",          3.2f, "Voltage",  kWire, "10", 25, "",  kRel,  "In",   "In"},
    {"NoOut",         1.0f, "Current",  kWire, "1",  40, "",  kRel,  "Out",  "Out"},
    {"NoOut",         2.1f, "Voltage",  kWire, "7",  32, "",  kHold, "Out",  "Out"},
    {"NoOut",         2.2f, "Voltage",  kWire, "11", 34, "",  kNone, "NA",   "NA"},
    {"NoOut",         3.1f, "Voltage",  kWire, "8",  33, "",  kHold, "Out",  "Out"},
    {"NoOut",         3.2f, "Voltage",  kWire, "12", 35, "",  kRel,  "Out",  "Out"},
    {"NoInOrOut",     1.0f, "Voltage",  kWire, "3",  2,  "",  kNone, "NA",   "NA"},
    {"InWithButton",  1.0f, "Voltage",  kWire, "5",  22, "",  kHold, "In",   "In"},
    {"OutWithButton", 1.0f, "Voltage",  kWire, "7",  32, "",  kHold, "Out",  "Out"},
    {"InNoButton",    1.0f, "Current",  kWire, "1",  40, "",  "Press and Release the", "STOP", "Stop"},
    {"InNoButton",    2.0f, "Current",  kWire, "5A", 21, "",  "Press and Release the", "STOP", "Stop"},
    {"OutNoButton",   1.0f, "Current",  kWire, "1",  40, "",  "Press and Release the", "STOP", "Stop"},
    {"OutNoButton",   2.0f, "Current",  kWire, "7A", 31, "",  "Press and Release the", "STOP", "Stop"},
    {"NoStopInOrOut", 1.0f, "Voltage",  kWire, "4",  3,  "",  "Press and Hold the",    "Stop", "Stop"},
    {"InOutOnce",     1.0f, "Current",  kWire, "1",  40, "",  kRel,  "Stop", "Stop"},
    {"InOutOnce",     2.0f, "Pressure", kPort, "P",  0,  "P", kRel,  "Stop", "Stop"},
    {"InOutOnce",     3.0f, "Pressure", kPort, "A",  0,  "A", kRel,  "Stop", "Stop"},
    {"InOutOnce",     4.0f, "Pressure", kPort, "B",  0,  "B", kRel,  "Stop", "Stop"},
};
// clang-format on

class StepInstruction : public ::testing::TestWithParam<InstructionRow> {};

// FindStep must find each row's step, so a row for a step the script lacks fails here.
TEST_P(StepInstruction, PanelTextsAndExpectations) {
    const InstructionRow& r = GetParam();
    const ScriptStep* s = FindStep(r.symptom, r.step);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->step, r.step);
    EXPECT_EQ(s->device, r.device);
    EXPECT_EQ(s->place, r.place);
    EXPECT_EQ(s->point, r.point);
    EXPECT_EQ(s->zone, r.zone);
    EXPECT_EQ(s->port, r.port);
    EXPECT_EQ(s->action, r.action);
    EXPECT_EQ(s->button, r.button);
    EXPECT_EQ(s->expectedButton, r.expectedButton);
    // A wire is asked for by the number printed on the schematic, checked by its zone.
    if (r.zone != 0) {
        // The wire's zone must map back to the number printed on the schematic, for example zone
        // 22 of NoIn step 2.1 to wire "5".
        const TestZone* zone = FindZone(r.zone);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->wire, r.point);
    } else {
        // A port step names the port twice, as point and as port, for example "P" for InOutOnce
        // step 2.
        EXPECT_EQ(s->point, s->port);
    }
}

// Names such as NoIn_2_1; every symptom and step pair in the table is distinct, so no two cases
// share a name.
INSTANTIATE_TEST_SUITE_P(Scripts, StepInstruction, ::testing::ValuesIn(kInstructions), [](const auto& row) {
    return std::string(row.param.symptom) + "_" + StepName(row.param.step);
});

// The rows name distinct steps and PanelTextsAndExpectations finds each of them, so equal counts
// leave no script step without a row.
TEST(SymptomScripts, EveryStepIsInTheInstructionTableAndNoOther) {
    std::size_t steps = 0;
    for (const SymptomScript& script : SymptomScripts()) steps += script.steps.size();
    EXPECT_EQ(steps, std::size(kInstructions));
}

// Scripts and the symptom menu are parallel lists: script i must carry symptom i's code and be
// what FindScript returns for that code.
TEST(SymptomScripts, OneScriptPerSymptomOfTheMenuInMenuOrder) {
    const auto scripts = SymptomScripts();
    const auto symptoms = SymptomCatalogue();
    ASSERT_EQ(scripts.size(), symptoms.size());
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(symptoms[i].code);
        EXPECT_EQ(scripts[i].code, symptoms[i].code);
        EXPECT_EQ(FindScript(symptoms[i].code), &scripts[i]);
        // A script with steps starts at step 1.
        if (!scripts[i].steps.empty()) {
            EXPECT_EQ(scripts[i].steps.front().step, 1.0f);
        }
    }
    // Lookup needs the exact code: an empty code and a lower-case one find nothing.
    EXPECT_EQ(FindScript(""), nullptr);
    EXPECT_EQ(FindScript("noin"), nullptr);
}

// A symptom whose diagnosis is known at once has no steps, so FindStep and OutcomeFor find nothing
// for it; the loop below checks the converse, that no script with steps also carries a diagnosis.
TEST(SymptomScripts, GoingWithoutStopFirstNamesTheOtherInterlockAtOnce) {
    const struct {
        const char* symptom;
        const char* component;
    } rows[] = {{"InWithoutStop", "R22WS"}, {"OutWithoutStop", "R12WS"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.symptom);
        const SymptomScript* s = FindScript(r.symptom);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->steps.empty());
        EXPECT_EQ(s->diagnosis, r.component);
        EXPECT_EQ(FindStep(r.symptom, 1), nullptr);
        EXPECT_EQ(OutcomeFor(r.symptom, 1, 0), std::nullopt);
    }
    for (const SymptomScript& s : SymptomScripts()) {
        if (!s.steps.empty()) {
            EXPECT_EQ(s.diagnosis, "") << s.code;
        }
    }
}

// Steps are matched by exact float value: 2.0 is no label of NoIn, the literal 2.1000001f rounds
// to a float other than 2.1f, and 2.1 belongs to NoIn but not to InNoButton.
TEST(SymptomScripts, StepsAreFoundByTheirExactLabel) {
    EXPECT_NE(FindStep("NoIn", 2.1f), nullptr);
    EXPECT_EQ(FindStep("NoIn", 2.0f), nullptr);
    EXPECT_EQ(FindStep("NoIn", 2.1000001f), nullptr);
    EXPECT_EQ(FindStep("InNoButton", 2.1f), nullptr);
    EXPECT_EQ(FindStep("NoIn", 0), nullptr);
    EXPECT_EQ(FindStep("", 1), nullptr);
    // OutcomeFor answers nullopt for an unknown symptom or for a step the script lacks, such as
    // NoIn step 4.
    EXPECT_EQ(OutcomeFor("", 0, 0), std::nullopt);
    EXPECT_EQ(OutcomeFor("NoIn", 4, 0), std::nullopt);
}

// --- Where each reading leads ---------------------------------------------------

struct BranchRow {
    // A reading is a std::int16_t, wide enough for anything the value box holds, which is at most
    // 32767.
    const char* symptom;
    float step;
    std::int16_t reading;
    Outcome outcome;
};

// Short names keep the table's columns aligned.
const Outcome kBR = kBadReading;
const Outcome kWS = kWrongSymptom;

// For each step, each reading of its row and one that is not in it.
// clang-format off
const BranchRow kBranches[] = {
    {"NoIn",          1.0f,   0, GoTo(2.1f)},
    {"NoIn",          1.0f, 100, GoTo(2.2f)},
    {"NoIn",          1.0f, 300, kWS},
    {"NoIn",          2.1f,   0, Diagnose("PB2PC")},
    {"NoIn",          2.1f, 120, GoTo(3.1f)},
    {"NoIn",          2.1f,  50, kBR},
    {"NoIn",          2.2f,   0, Diagnose("FU2")},
    {"NoIn",          2.2f, 120, GoTo(3.2f)},
    {"NoIn",          2.2f, 100, kBR},
    {"NoIn",          3.1f,   0, Diagnose("R22PC")},
    {"NoIn",          3.1f, 120, Diagnose("R1Coil")},
    {"NoIn",          3.1f, 200, kBR},
    {"NoIn",          3.2f,   0, Diagnose("R13PC")},
    {"NoIn",          3.2f, 120, Diagnose("SolACoil")},
    {"NoIn",          3.2f,   1, kBR},
    {"NoOut",         1.0f,   0, GoTo(2.1f)},
    {"NoOut",         1.0f, 100, GoTo(2.2f)},
    {"NoOut",         1.0f, 200, kWS},
    {"NoOut",         2.1f,   0, Diagnose("PB3PC")},
    {"NoOut",         2.1f, 120, GoTo(3.1f)},
    {"NoOut",         2.1f, 100, kBR},
    {"NoOut",         2.2f,   0, Diagnose("FU3")},
    {"NoOut",         2.2f, 120, GoTo(3.2f)},
    {"NoOut",         2.2f,  50, kBR},
    {"NoOut",         3.1f,   0, Diagnose("R12PC")},
    {"NoOut",         3.1f, 120, Diagnose("R2Coil")},
    {"NoOut",         3.1f, 121, kBR},
    {"NoOut",         3.2f,   0, Diagnose("R23PC")},
    {"NoOut",         3.2f, 120, Diagnose("SolBCoil")},
    {"NoOut",         3.2f, 300, kBR},
    {"NoInOrOut",     1.0f,   0, Diagnose("FU1")},
    {"NoInOrOut",     1.0f, 120, Diagnose("PB1PC")},
    {"NoInOrOut",     1.0f, 100, kWS},
    {"InWithButton",  1.0f, 120, Diagnose("R11PC")},
    {"InWithButton",  1.0f,   0, kWS},
    {"OutWithButton", 1.0f, 120, Diagnose("R21PC")},
    {"OutWithButton", 1.0f,   0, kWS},
    {"InNoButton",    1.0f, 200, Diagnose("R13WS")},
    {"InNoButton",    1.0f, 300, GoTo(2)},
    {"InNoButton",    1.0f, 100, kWS},
    {"InNoButton",    2.0f,   0, Diagnose("R11WS")},
    {"InNoButton",    2.0f,  50, Diagnose("PB2WS")},
    {"InNoButton",    2.0f, 100, kBR},
    {"OutNoButton",   1.0f, 200, Diagnose("R23WS")},
    {"OutNoButton",   1.0f, 300, GoTo(2)},
    {"OutNoButton",   1.0f,   0, kWS},
    {"OutNoButton",   2.0f,   0, Diagnose("R21WS")},
    {"OutNoButton",   2.0f,  50, Diagnose("PB3WS")},
    {"OutNoButton",   2.0f, 200, kBR},
    {"NoStopInOrOut", 1.0f, 120, Diagnose("PB1WS")},
    {"NoStopInOrOut", 1.0f,   0, kWS},
    {"InOutOnce",     1.0f,   0, GoTo(2)},
    {"InOutOnce",     1.0f, 100, kWS},
    {"InOutOnce",     2.0f, 200, GoTo(3)},
    {"InOutOnce",     2.0f,   0, kWS},
    {"InOutOnce",     3.0f,   0, GoTo(4)},
    {"InOutOnce",     3.0f, 200, Diagnose("Valve")},
    {"InOutOnce",     3.0f, 120, kWS},
    {"InOutOnce",     4.0f, 200, Diagnose("Valve")},
    {"InOutOnce",     4.0f,   0, kWS},
};
// clang-format on

class ScriptBranch : public ::testing::TestWithParam<BranchRow> {};

// An off-list reading gives WrongSymptom at some steps, such as NoIn 1.0 with 300 and InOutOnce
// 2.0 with 0, and BadReading at others, such as NoIn 2.1 with 50.
TEST_P(ScriptBranch, ReadingLeadsToItsOutcome) {
    const BranchRow& r = GetParam();
    EXPECT_EQ(OutcomeFor(r.symptom, r.step, r.reading), r.outcome);
}

// Names such as NoIn_2_1_120; the reading is part of the name because each step has several rows.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptBranch, ::testing::ValuesIn(kBranches), [](const auto& row) {
    return std::string(row.param.symptom) + "_" + StepName(row.param.step) + "_" +
           std::to_string(row.param.reading);
});

// Ties kBranches to the scripts: for each step the row count must be one more than its listed
// readings, and exactly one of those rows may hold a value the step does not list. NoIn step 1,
// for example, lists 0 and 100 and has a third row with 300, so rows is 3 and others is 1.
TEST(SymptomScripts, EveryListedReadingOfEveryStepHasItsBranchRow) {
    for (const SymptomScript& script : SymptomScripts()) {
        for (const ScriptStep& step : script.steps) {
            SCOPED_TRACE(std::string(script.code) + " " + StepName(step.step));
            std::size_t rows = 0, others = 0;
            for (const BranchRow& r : kBranches) {
                if (script.code != r.symptom || step.step != r.step) continue;
                ++rows;
                const bool listed = std::any_of(step.readings.begin(), step.readings.end(),
                                                [&](const Reading& x) { return x.value == r.reading; });
                if (!listed) ++others;
            }
            EXPECT_EQ(rows, step.readings.size() + 1);
            EXPECT_EQ(others, 1u);
            // A step goes on only to a step its script has.
            for (const Reading& x : step.readings) {
                // A Step outcome must name a step of the same script; for example, NoIn 1.0 with 0
                // leads to 2.1, which NoIn has.
                if (x.outcome.next == Next::Step) {
                    EXPECT_NE(FindStep(script.code, x.outcome.step), nullptr) << x.value;
                }
            }
        }
    }
}

// --- The components named --------------------------------------------------------

struct ComponentRow {
    // code is the wizard's name for a component, text the words shown, and fault the catalogue
    // code it matches, which uses dotted names such as "R1.1.PC".
    const char* code;
    const char* text;
    const char* fault;  // the catalogue's fault it stands for
};

// clang-format off
const ComponentRow kComponentRows[] = {
    {"FU1",      "FU1 is blown",              "FU1"},
    {"FU2",      "FU2 is blown",              "FU2"},
    {"FU3",      "FU3 is blown",              "FU3"},
    {"PB1PC",    "PB1 has poor contacts",     "PB1.PC"},
    {"PB1WS",    "PB1 contacts welded shut",  "PB1.WS"},
    {"PB2PC",    "PB2 has poor contacts",     "PB2.PC"},
    {"PB2WS",    "PB2 contacts welded shut",  "PB2.WS"},
    {"PB3PC",    "PB3 has poor contacts",     "PB3.PC"},
    {"PB3WS",    "PB3 contacts welded shut",  "PB3.WS"},
    {"R1Coil",   "R1 has defective coil",     "R1.Coil"},
    {"R11PC",    "R1.1 has poor contacts",    "R1.1.PC"},
    {"R11WS",    "R1.1 contacts welded shut", "R1.1.WS"},
    {"R12PC",    "R1.2 has poor contacts",    "R1.2.PC"},
    {"R12WS",    "R1.2 contacts welded shut", "R1.2.WS"},
    {"R13PC",    "R1.3 has poor contacts",    "R1.3.PC"},
    {"R13WS",    "R1.3 contacts welded shut", "R1.3.WS"},
    {"R2Coil",   "R2 has defective coil",     "R2.Coil"},
    {"R21PC",    "R2.1 has poor contacts",    "R2.1.PC"},
    {"R21WS",    "R2.1 contacts welded shut", "R2.1.WS"},
    {"R22PC",    "R2.2 has poor contacts",    "R2.2.PC"},
    {"R22WS",    "R2.2 contacts welded shut", "R2.2.WS"},
    {"R23PC",    "R2.3 has poor contacts",    "R2.3.PC"},
    {"R23WS",    "R2.3 contacts welded shut", "R2.3.WS"},
    {"SolACoil", "SolA has defective coil",   "SolA.Coil"},
    {"SolBCoil", "SolB has defective coil",   "SolB.Coil"},
    {"Valve",    "Valve Spool is Stuck",      "Valve.Spool"},
};
// clang-format on

TEST(Components, EachCodeNamesItsComponent) {
    // The table has as many rows as kComponents, and the set of faults below must have as many
    // entries as the catalogue; a repeated fault in the table would shrink the set and fail that
    // check.
    ASSERT_EQ(std::size(kComponentRows), kComponents.size());
    std::set<std::string> faults;
    for (const ComponentRow& r : kComponentRows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(ComponentText(r.code), r.text);
        EXPECT_EQ(BadComponentMessage(r.code), std::string("Bad Component Found: ") + r.text);
        // Each row's fault must be present in the fault catalogue.
        EXPECT_NE(FindFault(std::string_view(r.fault)), nullptr);
        faults.insert(r.fault);
    }
    // One to one with the 26 faults of the catalogue.
    EXPECT_EQ(faults.size(), kFaultCatalogue.size());
    EXPECT_EQ(ComponentText("R1.1.WS"), "") << "the catalogue's codes are not the wizard's";
    // For an unknown code the message still carries its prefix, followed by the empty text.
    EXPECT_EQ(BadComponentMessage("nothing"), "Bad Component Found: ");
}

// Collects every component a script can name, both the immediate diagnosis of step-less scripts
// and each Diagnose outcome of a reading; the set must equal kComponents, so no component goes
// unnamed and no script names one outside it.
TEST(Components, EveryComponentIsNamedBySomeScript) {
    std::set<std::string_view> named;
    for (const SymptomScript& script : SymptomScripts()) {
        if (!script.diagnosis.empty()) named.insert(script.diagnosis);
        for (const ScriptStep& step : script.steps)
            for (const Reading& r : step.readings)
                if (r.outcome.next == Next::Diagnose) named.insert(r.outcome.component);
    }
    EXPECT_EQ(named.size(), kComponents.size());
    for (const Component& c : kComponents) EXPECT_EQ(named.count(c.code), 1u) << c.code;
}

// --- The checks of a measurement, in order ------------------------------------------

// A voltage step on wire 5 with In, followed to the letter.
WizardState VoltageStep() {
    // Matches the NoIn step 2.1 row: voltage on zone 22, which is wire 5, with In held.
    // ValueEntered starts true, so a row fails only the condition it changes.
    WizardState sw;
    sw.SymptomCode = "NoIn";
    sw.WizardStep = 2.1f;
    sw.ExpectedTestPoint = {22, ""};
    sw.ExpectedButton = "In";
    sw.ExpectedDevice = "Voltage";
    sw.ValueEntered = true;
    return sw;
}
// A measurement that meets VoltageStep in every respect.
constexpr Measurement kOnWire5{Instrument::VoltageProbes, 22, "", "In"};

// A pressure step on port P with Stop.
WizardState PressureStep() {
    // Matches InOutOnce step 2: transducer on port P, zone 0, with Stop expected.
    WizardState sw;
    sw.SymptomCode = "InOutOnce";
    sw.WizardStep = 2;
    sw.ExpectedTestPoint = {0, "P"};
    sw.ExpectedButton = "Stop";
    sw.ExpectedDevice = "Pressure";
    sw.ValueEntered = true;
    return sw;
}
constexpr Measurement kOnPortP{Instrument::Transducer, 0, "P", "Stop"};

// Compared exactly, so the \r\n line breaks are part of the expected text.
constexpr const char* kGreenLight =
    "The testing device is not located within the confines of \r\n"
    "a valid test point. A green light will appear at the \r\n"
    "bottom of the schematic to indicate valid test areas.";

// pressureStep chooses which step the row starts from; valueEntered replaces that step's
// ValueEntered; check and message are what CheckStep and CheckMessage must answer.
struct CheckRow {
    const char* name;
    bool pressureStep;
    Measurement m;
    bool valueEntered;
    StepCheck check;
    const char* message;
};

// One condition fails at a time.
// clang-format off
const CheckRow kChecks[] = {
    {"AllFollowed",         false, {Instrument::VoltageProbes, 22, "",  "In"},   true,  StepCheck::Passed,       ""},
    {"NoDevice",            false, {Instrument::None, 22, "",  "In"},   true,  StepCheck::NoDevice,     "Please select the proper Testing Device as Instructed"},
    {"ProbeOffEveryWire",   false, {Instrument::VoltageProbes, 0,  "",  "In"},   true,  StepCheck::OffTestPoint, kGreenLight},
    {"AmpProbeOffEveryWire",false, {Instrument::AmpProbe,     0,  "",  "In"},   true,  StepCheck::OffTestPoint, kGreenLight},
    {"WrongWire",           false, {Instrument::VoltageProbes, 21, "",  "In"},   true,  StepCheck::WrongWire,    "You are not on the correct wire."},
    {"TransducerOnAWireStep",false,{Instrument::Transducer,     22, "P", "In"},   true,  StepCheck::WrongPort,    "You are not on the correct Port."},
    {"NoButton",            false, {Instrument::VoltageProbes, 22, "",  ""},     true,  StepCheck::NoButton,     "Press the indicated Push Button"},
    {"WrongButton",         false, {Instrument::VoltageProbes, 22, "",  "Stop"}, true,  StepCheck::WrongButton,  "Wrong Push Button"},
    {"WrongDevice",         false, {Instrument::AmpProbe,     22, "",  "In"},   true,  StepCheck::NotVoltageProbes,
     "Wrong Test Device: Press \"Check Voltage\" Button on the \r\nElectrical Schematic Form."},
    {"NoValue",             false, {Instrument::VoltageProbes, 22, "",  "In"},   false, StepCheck::NoValue,      "You didn't enter a value in the black box."},
    {"PressureFollowed",    true,  {Instrument::Transducer,     0,  "P", "Stop"}, true,  StepCheck::Passed,       ""},
    {"TransducerOffAPort",  true,  {Instrument::Transducer,     0,  "",  "Stop"}, true,  StepCheck::OffTestPoint, kGreenLight},
    {"WrongPort",           true,  {Instrument::Transducer,     0,  "A", "Stop"}, true,  StepCheck::WrongPort,    "You are not on the correct Port."},
    {"ProbeOnAPortStep",    true,  {Instrument::VoltageProbes, 40, "P", "Stop"}, true,  StepCheck::WrongWire,    "You are not on the correct wire."},
    {"PressureNoButton",    true,  {Instrument::Transducer,     0,  "P", ""},     true,  StepCheck::NoButton,     "Press the indicated Push Button"},
    {"PressureNoValue",     true,  {Instrument::Transducer,     0,  "P", "Stop"}, false, StepCheck::NoValue,      "You didn't enter a value in the black box."},
};
// clang-format on

class OneFailingCondition : public ::testing::TestWithParam<CheckRow> {};

// The rows show that the instrument decides which point is compared: a transducer is judged by its
// port, even on a wire step, and probes by their zone, even on a port step. Being off a test point
// is checked before the kind of device, so an amp probe in zone 0 reports OffTestPoint, not
// NotVoltageProbes.
TEST_P(OneFailingCondition, FirstFailureAnswersWithItsMessage) {
    const CheckRow& r = GetParam();
    WizardState sw = r.pressureStep ? PressureStep() : VoltageStep();
    sw.ValueEntered = r.valueEntered;
    const StepCheck check = CheckStep(sw, r.m);
    EXPECT_EQ(check, r.check);
    EXPECT_EQ(CheckMessage(check), r.message);
}

// Row names become case names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Wizard, OneFailingCondition, ::testing::ValuesIn(kChecks),
                         [](const auto& row) { return std::string(row.param.name); });

// Putting right one condition at a time reveals the order in which CheckStep tests them: device
// chosen, on a test point, right wire, a button pressed, the right button, the right kind of
// device, a value entered. The kind of device is checked only after the buttons, so an amp probe
// on a voltage step must clear both button checks first.
TEST(CheckOrder, EachCheckWaitsForTheOnesBeforeIt) {
    // Everything wrong at once, then put right one thing at a time.
    WizardState sw = VoltageStep();
    sw.ValueEntered = false;
    Measurement m{Instrument::None, 0, "", ""};
    EXPECT_EQ(CheckStep(sw, m), StepCheck::NoDevice);
    m.activeInstrument = Instrument::AmpProbe;
    EXPECT_EQ(CheckStep(sw, m), StepCheck::OffTestPoint);
    // Zone 40 is a test point, but not the expected 22.
    m.probeZone = 40;
    EXPECT_EQ(CheckStep(sw, m), StepCheck::WrongWire);
    m.probeZone = 22;
    EXPECT_EQ(CheckStep(sw, m), StepCheck::NoButton);
    m.lastButton = "Out";
    EXPECT_EQ(CheckStep(sw, m), StepCheck::WrongButton);
    m.lastButton = "In";
    EXPECT_EQ(CheckStep(sw, m), StepCheck::NotVoltageProbes);
    m.activeInstrument = Instrument::VoltageProbes;
    EXPECT_EQ(CheckStep(sw, m), StepCheck::NoValue);
    sw.ValueEntered = true;
    EXPECT_EQ(CheckStep(sw, m), StepCheck::Passed);
}

// On a current step, voltage probes on the right zone still fail with NotAmpProbe; the amp probe
// in the same place passes.
TEST(CheckOrder, CurrentStepWantsTheAmpProbe) {
    WizardState sw = VoltageStep();
    sw.ExpectedDevice = "Current";
    sw.ExpectedTestPoint = {40, ""};
    EXPECT_EQ(CheckStep(sw, {Instrument::VoltageProbes, 40, "", "In"}), StepCheck::NotAmpProbe);
    EXPECT_EQ(CheckMessage(StepCheck::NotAmpProbe),
              "Wrong Test Device: Press \"Check Current\" Button on the \r\nElectrical Schematic Form.");
    EXPECT_EQ(CheckStep(sw, {Instrument::AmpProbe, 40, "", "In"}), StepCheck::Passed);
}

// An expected button of "NA" skips both button checks, so no press and a different press both
// pass.
TEST(CheckOrder, NoButtonStepPassesWithoutAPress) {
    WizardState sw = VoltageStep();
    sw.ExpectedButton = "NA";
    EXPECT_EQ(CheckStep(sw, {Instrument::VoltageProbes, 22, "", ""}), StepCheck::Passed);
    EXPECT_EQ(CheckStep(sw, {Instrument::VoltageProbes, 22, "", "Out"}), StepCheck::Passed);
}

// With a default state nothing matches, so a probe on a real zone reports WrongWire and a
// transducer on a real port reports WrongPort, never Passed.
TEST(CheckOrder, WithNoStepShownNoInstrumentIsEverOnTheTestPoint) {
    const WizardState sw;  // no script has run
    EXPECT_EQ(CheckStep(sw, {Instrument::VoltageProbes, 40, "", "In"}), StepCheck::WrongWire);
    EXPECT_EQ(CheckStep(sw, {Instrument::Transducer, 0, "P", "In"}), StepCheck::WrongPort);
}

// --- The value box ---------------------------------------------------------------

TEST(ValueBox, PassesOnlyTheDigitsZeroToFiveAndBackspace) {
    // Across the ASCII range only backspace (8) and '0' to '5' pass; every other control
    // character, letter and sign, and the digits '6' to '9', are refused.
    for (char32_t key = 0; key < 128; ++key) {
        const bool passes = key == 8 || (key >= '0' && key <= '5');
        EXPECT_EQ(ValueKeyPasses(key), passes) << static_cast<int>(key);
    }
    EXPECT_FALSE(ValueKeyPasses(U'\r'));
    // U+0663 lies above the 0 to 127 range the loop covers.
    EXPECT_FALSE(ValueKeyPasses(U'\u0663'));  // a digit of another script
}

// As the rows show, a text holds when it has at most five characters, all of them 0 to 5, with a
// value up to 32767: "05555" and "00000" hold, "33000" and "55555" are too large, "000000" is too
// long although it is zero, and "6", "19", "-1", "120.0" and "1 2" have characters the box
// refuses.
TEST(ValueBox, HoldsAtMostFiveDigitsUpTo32767) {
    // clang-format off
    const struct { const char* text; bool holds; } rows[] = {
        {"",       true},  {"0",     true},  {"0050",  true},  {"300",   true},
        {"32555",  true},  {"05555", true},  {"00000", true},
        {"33000",  false}, {"55555", false}, {"000000", false}, {"120.0", false},
        {"6",      false}, {"19",    false}, {"-1",    false}, {"1 2",   false},
    };
    // clang-format on
    for (const auto& r : rows) EXPECT_EQ(ValueBoxHolds(r.text), r.holds) << '"' << r.text << '"';
}

// Leading zeros are dropped, so "0050" reads 50, and empty text reads 0.
TEST(ValueBox, ReadsAsAWholeNumber) {
    // clang-format off
    const struct { const char* text; int value; } rows[] = {
        {"", 0}, {"0", 0}, {"0050", 50}, {"120", 120}, {"300", 300}, {"32555", 32555},
    };
    // clang-format on
    for (const auto& r : rows) EXPECT_EQ(EnteredValue(r.text), r.value) << '"' << r.text << '"';
}

}  // namespace
}  // namespace voltaris
