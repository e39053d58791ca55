/*
 * Checks the Service Wizard's scripts against the fault matrix by walking each script with the
 * readings each fault would give. For every script with steps and every lead-in, each fault row
 * the script can diagnose starts at the first step. At each step, the lead-in's actions followed
 * by the step's own actions are read at the step's point, and the outcome for that value picks the
 * next step. Each walk is kept, and each step gathers the rows that reached it with their
 * readings, from which its verdict decides whether they are told apart.
 */
#include "instructor/wizard_check.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/fault_catalogue.h"

namespace voltaris {
namespace {


// A script goes on for at most as many steps as it has.
constexpr int kMaxWalk = 32;

// The match ignores case and finds "hold" anywhere in the text, so "Hold In" and "keep holding"
// both count.
bool SaysHold(std::string_view action) {
    std::string lower(action);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("hold") != std::string::npos;
}

// Names are matched exactly and case-sensitively; any other name, including an empty one, means
// the step has no button.
StationButton ButtonOf(std::string_view name) {
    if (name == "In") return StationButton::In;
    if (name == "Out") return StationButton::Out;
    if (name == "Stop") return StationButton::Stop;
    return StationButton::None;
}

// The components a script can end on, as matrix rows.
std::vector<int> NamedRows(const SymptomScript& script) {
    // A set drops duplicates and sorts, so a fault named by several readings gives one row, in
    // ascending order.
    std::set<int> rows;
    for (const ScriptStep& step : script.steps)
        for (const Reading& r : step.readings)
            if (r.outcome.next == Next::Diagnose)
                if (const FaultEntry* f = FaultOfComponent(r.outcome.component)) rows.insert(f->number);
    return {rows.begin(), rows.end()};
}

}  // namespace

const FaultEntry* FaultOfComponent(std::string_view component) {
    // A code with no component text is not a component, so it names no fault.
    if (ComponentText(component).empty()) return nullptr;
    for (const FaultEntry& f : FaultCatalogue()) {
        // The wizard writes the catalogue's code without its dots, the
        // spool by its valve alone.
        std::string plain;
        for (char c : f.code)
            if (c != '.') plain.push_back(c);
        // The code matches either with its dots removed or as its part before the first dot; a
        // code with no dot is compared whole.
        if (plain == component || f.code.substr(0, f.code.find('.')) == component) return &f;
    }
    return nullptr;
}

std::vector<LeadIn> LeadInsOf(std::string_view script) {
    if (script == "InOutOnce")
        return {{"In, then Out", {kPressIn, kLetGo, kPressStop, kLetGo, kPressOut, kLetGo}},
                {"Out, then In", {kPressOut, kLetGo, kPressStop, kLetGo, kPressIn, kLetGo}}};
    // One unnamed lead-in with no actions, so the caller's loop still runs once, from rest.
    return {{}};
}

std::vector<StationAction> StepActions(const ScriptStep& step) {
    const StationButton b = ButtonOf(step.expectedButton);
    if (b == StationButton::None) return {};
    // A held button gets no release after it.
    if (SaysHold(step.action)) return {{b}};
    return {{b}, kLetGo};
}

MatrixPoint StepPoint(const ScriptStep& step) {
    // Pressure steps read the transducer at the step's port with zone 0; "Current" uses the amp
    // probe and any other device the voltage probes, both at the step's zone.
    if (step.device == "Pressure") return {Instrument::Transducer, 0, step.port};
    return {step.device == "Current" ? Instrument::AmpProbe : Instrument::VoltageProbes, step.zone, {}};
}

bool WizardWalk::Agrees() const {
    const FaultEntry* f = FindFault(static_cast<std::int32_t>(row));
    // This is true only when the row is a catalogue fault, the walk ended on a diagnosis, and that
    // component maps to the very same entry.
    return f && end.next == Next::Diagnose && FaultOfComponent(end.component) == f;
}

bool WizardStepVerdict::TellsApart() const {
    if (rows.empty()) return false;
    if (rows.size() == 1) return true;
    // Comparing each reading with the first one is enough: for readings 5, 5, 7, the third
    // differs.
    return std::any_of(readings.begin(), readings.end(),
                       [&](std::int16_t r) { return r != readings.front(); });
}

WizardAgreement CheckWizardScripts() {
    WizardAgreement result;
    for (const SymptomScript& script : SymptomScripts()) {
        // A script without steps has no first step to walk from.
        if (script.steps.empty()) continue;
        const std::vector<int> named = NamedRows(script);
        std::vector<WizardStepVerdict> verdicts;
        for (const LeadIn& lead : LeadInsOf(script.code)) {
            // first marks where this lead-in's verdicts begin, so the lookup below cannot land on
            // another lead-in's verdict for the same step.
            const std::size_t first = verdicts.size();
            for (const ScriptStep& step : script.steps)
                verdicts.push_back({script.code, lead.name, step.step, {}, {}});
            for (int row : named) {
                // Every walk starts as a go-to of the script's first step, with no steps or
                // readings yet.
                WizardWalk walk{script.code, lead.name, row, {}, {}, GoTo(script.steps.front().step)};
                // The walk stops once an outcome is not a further step, or after kMaxWalk
                // readings, which ends a script whose outcomes loop.
                for (int i = 0; i < kMaxWalk && walk.end.next == Next::Step; ++i) {
                    const ScriptStep* step = FindStep(script.code, walk.end.step);
                    // A go-to naming a step the script lacks ends the walk, with that go-to left
                    // as its end.
                    if (!step) break;
                    // Each step is read after the full lead-in plus only its own actions; actions
                    // from earlier steps are not carried forward.
                    std::vector<StationAction> actions = lead.actions;
                    for (const StationAction& a : StepActions(*step)) actions.push_back(a);
                    const std::int16_t value = ReadAt(MatrixRowCode(row), actions, StepPoint(*step)).value;
                    walk.steps.push_back(step->step);
                    walk.readings.push_back(value);
                    // FindStep returns one of this script's steps, and each of those got a verdict
                    // for this lead-in above.
                    auto v =
                        std::find_if(verdicts.begin() + static_cast<std::ptrdiff_t>(first), verdicts.end(),
                                     [&](const WizardStepVerdict& x) { return x.step == step->step; });
                    v->rows.push_back(row);
                    v->readings.push_back(value);
                    // The outcome for the value read becomes the walk's end; if it is another
                    // step, the loop goes on.
                    walk.end = *OutcomeFor(script.code, step->step, value);
                }
                result.walks.push_back(std::move(walk));
            }
        }
        // A step for one lead-in only (the spool's last port) counts where
        // some fault reaches it; one that none reaches stays, to be told.
        for (WizardStepVerdict& v : verdicts) {
            // The search runs over the verdicts of all lead-ins of this script.
            const bool reachedElsewhere =
                std::any_of(verdicts.begin(), verdicts.end(),
                            [&](const WizardStepVerdict& x) { return x.step == v.step && !x.rows.empty(); });
            // An unreached verdict is dropped only when another lead-in reached the same step; a
            // step reached under no lead-in keeps every copy.
            if (!v.rows.empty() || !reachedElsewhere) result.steps.push_back(v);
        }
    }
    return result;
}

}  // namespace voltaris
