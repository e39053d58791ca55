#pragma once
// The Test Master's routines: the password, the options that lock menu
// features for a test, and the menu commands that reach them. Each takes
// the program as its context.

#include <string>

namespace voltaris {

class Program;

// The password.
void LoadTestMasterPassword(Program& p);
bool VerifyTestMasterPassword(Program& p, const std::string& text);
// OK or Enter on the password panel, the Password Manager's Enter in the
// old-password box and its Save. Each starts a check off the window's
// thread and acts on its answer; nothing while the window's check runs.
void PasswordEntered(Program& p);
void OldPasswordEntered(Program& p);
void SaveThisPassword(Program& p);
void ShowPasswordHelp(Program& p);  // "Help"

// The options.
void ShowTestMasterOptions(Program& p);
void SyncOptionBoxes(Program& p);
void ApplyTestMasterOption(Program& p, int box);
// "Start Test Now": the applicant's name and problem count from the
// options window to the test, which closes the window once it runs.
void StartTest(Program& p);

// Menu commands.
void OpenTesteeResults(Program& p);      // mnuOpenTestee
void OpenTestMasterOptions(Program& p);  // mnuTMOptLogin
void ToggleFaultCondition(Program& p);   // mnuTMOptShowFault
void OpenPasswordManager(Program& p);    // mnuTMPassword
// A Test Master's window: at once while the open password window has
// accepted the password, else once it does (in place of the options).
void OpenAfterPassword(Program& p, void (*open)(Program&));
// mnuTMClass: the password first, then the class results window.
void OpenClassResults(Program& p);
// The class results window, shown and brought forward (after the password).
void ShowClassResults(Program& p);
void ConnectTestMasterCommands(Program& p);

}  // namespace voltaris
