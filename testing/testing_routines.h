#pragma once
// Random faults, the applicant's test and the answer panel: the routines
// of the testing subsystem. Each takes the program as its context.

#include <string>

class QWidget;

namespace voltaris {

class Program;

// Random faults and the test.
void Timer1Tick(Program& p);            // a new RandomPick
void GenerateRandomFault(Program& p);   // mnuTMOptGenFault, and each problem of a test
void StartTest(Program& p);             // "Start Test Now"
// Shows the refusal and answers true when the name holds a forbidden character.
bool FileNameHasBadChar(Program& p, const std::string& name);
void OpenTesteeResults(Program& p);     // mnuOpenTestee

// The answer panel.
void BuildAnswerPanel(Program& p);      // the controls of picList, once, at start-up
void SelectAnswer(Program& p, int index);  // click of optAns(index)
void SubmitAnswer(Program& p);          // click of cmdAns ("OK")
void RecordAnswer(Program& p);
// Ends the running test and writes its totals; `tellUser` false ends it
// without the closing message (a logout or shutdown).
void EndTest(Program& p, bool tellUser = true);
void ShowAnswerList(Program& p);        // mnuTMOptList
// The close guard of the main window: true cancels the close.
bool TestQueryUnload(Program& p);

// Connects Timer1 and the testing menu commands.
void ConnectTestingCommands(Program& p);

}  // namespace voltaris
