#pragma once
// The Service Wizard's routines: choosing a symptom, showing a step on the
// assistant panel, checking the measurement when OK is clicked, naming
// the bad component, and switching the wizard off and on. Each takes the
// program as its context.

#include <string_view>

namespace voltaris {

class Program;

// Click of a symptom item of "Select Symptom from List".
void ChooseSymptom(Program& p, std::string_view symptomCode);
void ShowWizardStep(Program& p);
// tmrSW: the highlight of the step's boxes ends.
void WizardHighlightTick(Program& p);
// mnuTMOptEnableSW: "Disable Service Wizard" / "Enable Service Wizard".
void ToggleServiceWizard(Program& p);

// cmdOK of the panel.
void CheckWizardStep(Program& p);
void ReportBadReading(Program& p);
void ReportWrongSymptom(Program& p);
// Names the component, ends the script and clears every fault.
void ReportBadComponent(Program& p, std::string_view componentCode);

// Builds the assistant panel into picSW and connects the symptom items,
// the panel's controls and mnuTMOptEnableSW.
void ConnectWizardCommands(Program& p);

}  // namespace voltaris
