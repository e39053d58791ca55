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
// What the Test Master entered for the applicant.
struct ApplicantEntry {
    std::string name;
    int problems = 3;  // 3, 10 or 26
};
enum class TestStart {
    Started,         // the file is made and the test runs; the first problem comes next
    Refused,         // a test runs already
    EnterNameAgain,  // no name, a bad one, a file kept or not made: back to the name
    GivenUp,         // no name, and the Test Master cancelled
};
// The checks and the set-up of "Start Test Now", from the name on; the
// caller closes its window and gives the first problem (GenerateRandomFault).
TestStart BeginTest(Program& p, const ApplicantEntry& entry);
// Shows the refusal and answers true when the name holds a forbidden character.
bool FileNameHasBadChar(Program& p, const std::string& name);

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
