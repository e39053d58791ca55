#pragma once
// The Service Wizard's scripts walked with the readings of the fault
// matrix: for each fault a script can name, the steps it asks for and
// where the fault's own readings lead; and for each step, the faults still
// possible there and whether its reading tells them apart.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "instructor/fault_matrix.h"
#include "wizard/symptom_scripts.h"

namespace voltaris {

struct FaultEntry;

// The catalogue's fault a wizard component stands for ("R11PC" is
// "R1.1.PC"); nullptr for a code that is no component.
const FaultEntry* FaultOfComponent(std::string_view component);

// What the station went through before a script's first step, as the
// symptom tells: nothing for most, a stroke each way for "went in and out
// once".
struct LeadIn {
    std::string name;  // empty: from rest
    std::vector<StationAction> actions;
};
std::vector<LeadIn> LeadInsOf(std::string_view script);

// The actions a step asks for: its button pressed, and released unless
// the step says to hold it; none for a step without a button.
std::vector<StationAction> StepActions(const ScriptStep& step);
// The instrument and test point a step asks for.
MatrixPoint StepPoint(const ScriptStep& step);

struct WizardWalk {
    std::string_view script;
    std::string lead;
    int row;                   // matrix row of the fault
    std::vector<float> steps;  // the steps it went through
    std::vector<std::int16_t> readings;
    Outcome end;
    bool Agrees() const;  // ends naming the fault's own component
};

struct WizardStepVerdict {
    std::string_view script;
    std::string lead;
    float step;
    std::vector<int> rows;               // the faults still possible at the step
    std::vector<std::int16_t> readings;  // each one's reading there
    // Two or more readings among them, or one fault left that the step
    // confirms; a step no fault reaches tells nothing apart.
    bool TellsApart() const;
};

struct WizardAgreement {
    std::vector<WizardWalk> walks;
    std::vector<WizardStepVerdict> steps;
};

// Every script with steps, every lead-in, every fault the script names.
WizardAgreement CheckWizardScripts();

}  // namespace voltaris
