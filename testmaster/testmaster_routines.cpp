// The Test Master password, the options window and its locks.

#include "testmaster/testmaster_routines.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

#include <sys/stat.h>

#include <optional>

#include "app/error_log.h"
#include "app/frmMain.h"
#include "app/program.h"
#include "testing/results_viewer.h"
#include "testing/testing_routines.h"
#include "testmaster/default_password.h"
#include "testmaster/frmChangePassword.h"
#include "testmaster/frmClass.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_check.h"
#include "testmaster/password_file.h"
#include "testmaster/password_store.h"

namespace voltaris {
namespace {

// The menu item each of the first five boxes locks.
constexpr const char* kLockedItems[5] = {"mnuTMOptShowFault", "mnuTMOptEnableSW", "mnuTMOptESNums",
                                         "mnuOptCripple", "mnuOptClearFaults"};

// The folder "Admin.txt" is read from: the user's copy, when the program
// writes elsewhere and one is there, else the delivered one.
std::string PasswordFolder(const Program& p) {
    // Only whether lstat succeeds matters here; it does not follow links, so any entry named like
    // the password file, even a link to nothing, makes the data folder the choice.
    struct stat st {};
    // When the two folders are the same, the check is skipped; the fallback below names that same
    // folder anyway.
    if (p.shell.DataFolder != p.shell.AppFolder &&
        ::lstat((p.shell.DataFolder + std::string(kPasswordFileName)).c_str(), &st) == 0)
        return p.shell.DataFolder;
    return p.shell.AppFolder;
}

// Used when BeginTest asks for the name again: the password window is made active and the caret
// goes to the applicant's name box; with no such window open it does nothing.
void FocusName(Program& p) {
    if (frmPassword* pw = p.windows.passwordIfOpen()) {
        p.windows.clientArea()->setActiveSubWindow(pw);
        pw->txtApplicant()->setFocus();
    }
}

std::string MissingFileAdvice(const Program& p) {
    const TestMasterCredential& c = p.tm.credential;
    // The folder is named as PasswordFolder chose it, so the message points at the file that was
    // actually read.
    const std::string where = PasswordFolder(p) == p.shell.AppFolder ? "the program's folder" : DataFolderWords(p.shell);
    // The credential's problem text is placed after "is", so it must read as the end of that
    // sentence.
    return "The Test Master password file \"Admin.txt\" in " + where + " is " + c.problem +
           ", so no password can be accepted.\r\nTo restore the delivered password, close the program and run "
           "it once as:\r\n    voltaris --restore-default-password";
}

// Callers pass boxes 0 to 6, the range ApplyTestMasterOption accepts.
void Tick(frmPassword* pw, int box, bool ticked) { pw->chkOptions(box)->setChecked(ticked); }

// A check that could not use the cryptography library is refused like a
// wrong password; the log says why.
void LogLibraryFailure(Program& p, std::string_view routine, const PasswordVerdict& verdict) {
    // Only a check that recorded a failure is logged, so an ordinary wrong password leaves no
    // entry.
    if (!verdict.failure.empty()) AppendErrorLog(p.shell.DataFolder, ErrorLogEntry(routine, 0, verdict.failure));
}

// The answers arrive on the window's thread. A window closed meanwhile has
// dropped its check; a credential changed meanwhile is judged again.
void PasswordAnswered(Program& p, const PasswordVerdict& verdict, const TestMasterCredential& judged) {
    frmPassword* pw = p.windows.passwordIfOpen();
    if (!pw || p.ShuttingDown()) return;
    // Returning into PasswordEntered drops this answer and checks the text now in the box against
    // the new credential.
    if (!SameCredential(judged, p.tm.credential)) return PasswordEntered(p);
    LogLibraryFailure(p, "PasswordEntered", verdict);
    // A refusal keeps the window open and empties the box for another try.
    if (!verdict.accepted) {
        p.Box("Password Incorrect. Access Denied.");
        pw->txtPassword()->clear();
        return;
    }
    // An accepted scrambled password is rewritten as its hashed line in the data folder.
    // WritePasswordFile returns an empty string on success, and only then is the credential
    // reloaded. PasswordFolder then finds the new file in the data folder, so the hashed form is
    // in force. After a failed write the scrambled form stays loaded, and the next login tries
    // again.
    if (judged.form == TestMasterCredential::Form::Scrambled && !verdict.newLine.empty() &&
        WritePasswordFile(p.shell.DataFolder, verdict.newLine).empty())
        LoadTestMasterPassword(p);
    // Order of outcomes: a pending results chooser, then a queued window, and only otherwise the
    // options. Both of the first two close the password window, so the options never show for
    // them.
    if (p.test.OpenResultsPending) {
        p.test.OpenResultsPending = false;
        OpenResultsChooser(p);
        pw->close();
        return;
    }
    if (p.tm.OpenAfterLogin) {
        // The callback is moved out and the member cleared before it runs, so a window it queues
        // anew is not wiped afterwards.
        const std::function<void()> open = std::move(p.tm.OpenAfterLogin);
        p.tm.OpenAfterLogin = nullptr;
        open();
        pw->close();
        return;
    }
    // Only a plain login, with nothing pending or queued, starts Timer1.
    p.mainWindow()->Timer1()->start();
    ShowTestMasterOptions(p);
}

void SaveAnswered(Program& p, const QString& fresh, const QString& again, const PasswordVerdict& verdict,
                  const TestMasterCredential& judged) {
    frmChangePassword* w = p.windows.changePasswordIfOpen();
    if (!w || p.ShuttingDown()) return;
    if (!SameCredential(judged, p.tm.credential)) return SaveThisPassword(p);
    LogLibraryFailure(p, "SaveThisPassword", verdict);
    // The old password decides first; the new boxes are compared only after it is accepted.
    if (!verdict.accepted) {
        p.Box("Password Incorrect");
        w->txt(0)->setFocus();
        return;
    }
    if (again.isEmpty()) {
        p.Box("Please re-enter password.");
        return;
    }
    if (again != fresh) {
        p.Box("Passwords do not match.");
        w->txt(1)->setFocus();
        return;
    }
    const std::string& line = verdict.newLine;
    // Three cases. A hashed line is written, giving an error text or empty. No line and no failure
    // means the salt could not be drawn. No line with a failure means the library could not be
    // loaded.
    const std::string error = !line.empty()              ? WritePasswordFile(p.shell.DataFolder, line)
                              : verdict.failure.empty() ? std::string("no random salt could be drawn")
                                                        : std::string("the cryptography library could not be loaded");
    if (!error.empty()) {
        // The old file and the old password stay in force.
        std::string cause = error;
        // For example "disk full." becomes "(disk full)", since the message continues after the
        // bracket.
        if (!cause.empty() && cause.back() == '.') cause.pop_back();  // the sentence goes on after it
        p.Box("The new password could not be saved (" + cause + ").\r\nThe old password is still in force.",
              Buttons::Ok, Icon::Warning);
        return;
    }
    // Reloading reads the file just written, so the check in memory and the file agree.
    LoadTestMasterPassword(p);
    p.Box("Password Changed.");
    w->close();
}

}  // namespace

// ---------------------------------------------------------------------------
// The password.

void LoadTestMasterPassword(Program& p) { p.tm.credential = LoadCredential(PasswordFolder(p)); }

bool VerifyTestMasterPassword(Program& p, const std::string& text) {
    return VerifyPassword(p.tm.credential, text);
}

void PasswordEntered(Program& p) {
    frmPassword* pw = p.windows.passwordIfOpen();
    // A second OK or Enter while a check runs is ignored instead of starting another.
    if (!pw || pw->CheckRunning()) return;
    const std::string text = pw->txtPassword()->text().toStdString();
    // With no password loaded, nothing can match, so no check is started and the advice is shown
    // instead.
    if (p.tm.credential.form == TestMasterCredential::Form::None) {
        pw->txtPassword()->clear();
        p.Box(MissingFileAdvice(p));
        return;
    }
    // A password kept in the old scrambled form is stored hashed from now on.
    std::optional<std::string> rehash;
    // The typed text goes along so the same task can produce its hashed line; PasswordAnswered
    // writes that line only if the check accepts.
    if (p.tm.credential.form == TestMasterCredential::Form::Scrambled) rehash = text;
    pw->Check().Start(p.tm.credential, text, std::move(rehash),
                      [&p](const PasswordVerdict& verdict, const TestMasterCredential& judged) {
                          PasswordAnswered(p, verdict, judged);
                      });
}

void ShowPasswordHelp(Program& p) {
    std::string text = "The default password is \"" + std::string(DefaultTestMasterPassword()) +
                       "\". It is recommended that\r\n"
                       "you change it before anyone is tested. See \"Change Password\"\r\n"
                       "under the menu item \"Test Master\".";
    if (p.tm.credential.form == TestMasterCredential::Form::None) text += "\r\n\r\n" + MissingFileAdvice(p);
    p.Box(text);
}

void OldPasswordEntered(Program& p) {
    frmChangePassword* w = p.windows.changePasswordIfOpen();
    if (!w || w->CheckRunning()) return;
    // With no text to rehash, this check only judges the old password.
    w->Check().Start(p.tm.credential, w->txt(0)->text().toStdString(), std::nullopt,
                     [&p](const PasswordVerdict& verdict, const TestMasterCredential& judged) {
                         frmChangePassword* open = p.windows.changePasswordIfOpen();
                         if (!open || p.ShuttingDown()) return;
                         // A credential changed during the check sends the old-password box
                         // through a fresh check.
                         if (!SameCredential(judged, p.tm.credential)) return OldPasswordEntered(p);
                         if (verdict.accepted)
                             open->txt(1)->setFocus();
                         else
                             p.Box("Password Incorrect");
                     });
}

void SaveThisPassword(Program& p) {
    frmChangePassword* w = p.windows.changePasswordIfOpen();
    if (!w || w->CheckRunning()) return;
    const QString fresh = w->txt(1)->text();
    const QString again = w->txt(2)->text();
    // The new password is hashed in the same task, once it is known to be stored.
    std::optional<std::string> rehash;
    // For example, new "abc" and again "abc" are hashed. New "abc" and again "abd" are not;
    // SaveAnswered then reports the mismatch.
    if (!again.isEmpty() && again == fresh) rehash = again.toStdString();
    w->Check().Start(p.tm.credential, w->txt(0)->text().toStdString(), std::move(rehash),
                     [&p, fresh, again](const PasswordVerdict& verdict, const TestMasterCredential& judged) {
                         SaveAnswered(p, fresh, again, verdict, judged);
                     });
}

// ---------------------------------------------------------------------------
// The options.

void ShowTestMasterOptions(Program& p) {
    frmPassword* pw = p.windows.passwordIfOpen();
    if (!pw) return;
    pw->SetHeightTw(frmPassword::kOptionsHeight);
    // The boxes act only once the password is in, so the panel comes first.
    pw->ShowOptionsPanel();
    SyncOptionBoxes(p);
}

void SyncOptionBoxes(Program& p) {
    frmPassword* pw = p.windows.passwordIfOpen();
    if (!pw) return;
    // Each of boxes 0 to 4 is ticked when its menu item exists and is disabled; an item the menus
    // do not have shows unticked.
    for (int box = 0; box < 5; ++box) {
        const QAction* item = p.menus.Item(kLockedItems[box]);
        Tick(pw, box, item && !item->isEnabled());
    }
    // Boxes 5 and 6 come from the stored flags, not from any menu item.
    Tick(pw, 5, p.tm.CheckAllOption);
    Tick(pw, 6, p.tm.TestApplicantOption);
}

void ApplyTestMasterOption(Program& p, int box) {
    frmPassword* pw = p.windows.passwordIfOpen();
    // Clicks before the password is accepted, and box numbers outside 0 to 6, change nothing.
    if (!pw || !pw->LoggedIn() || box < 0 || box > 6) return;
    const bool ticked = pw->chkOptions(box)->isChecked();
    frmMain* m = p.mainWindow();
    switch (box) {
        case 0:
            // Ticking shows the item's second caption and hides lbl(2); unticking shows the first
            // caption and lbl(2) again. Either way the item is disabled while ticked.
            if (ticked) {
                p.menus.ShowSecond("mnuTMOptShowFault");  // "Show Fault Condition"
                m->lbl(2)->hide();
            } else {
                p.menus.ShowFirst("mnuTMOptShowFault");
                m->lbl(2)->show();
            }
            p.menus.SetEnabled("mnuTMOptShowFault", !ticked);
            break;
        case 1:
            p.menus.SetEnabled("mnuTMOptEnableSW", !ticked);
            // Box 1 locks two items, mnuSWFaultList along with its own.
            p.menus.SetEnabled("mnuSWFaultList", !ticked);
            break;
        case 2:
        case 3:
        case 4:
            // For boxes 2 to 4, the box number indexes kLockedItems directly.
            p.menus.SetEnabled(kLockedItems[box], !ticked);
            break;
        case 5:
            p.tm.CheckAllOption = ticked;
            // Boxes 0 to 5 all take the new state, box 5 itself included.
            for (int i = 0; i <= 5; ++i) Tick(pw, i, ticked);
            break;
        case 6:
            p.tm.TestApplicantOption = ticked;
            // Ticking ticks all seven boxes and swaps the options for the applicant panel.
            // Unticking only clears the flag.
            if (ticked) {
                for (int i = 0; i <= 6; ++i) Tick(pw, i, true);
                pw->SetHeightTw(frmPassword::kApplicantHeight);
                pw->ShowApplicantPanel();
                pw->txtApplicant()->setFocus();
            }
            break;
    }
}

// ---------------------------------------------------------------------------
// Menu commands.

void OpenTestMasterOptions(Program& p) { p.windows.Password()->show(); }

void StartTest(Program& p) {
    // Only a Test Master who gave the password in this window starts a test.
    frmPassword* pw = p.windows.passwordIfOpen();
    if (!pw || !pw->LoggedIn()) return;
    const ApplicantEntry entry{pw->txtApplicant()->text().toStdString(), pw->ChosenProblemCount()};
    // Refused leaves everything as it is. EnterNameAgain keeps the window and moves focus back to
    // the name box.
    switch (BeginTest(p, entry)) {
        case TestStart::Started:
            // The class's results are not for the applicant's eyes.
            if (frmClass* w = p.windows.classIfOpen()) w->close();
            pw->close();
            GenerateRandomFault(p);
            break;
        case TestStart::EnterNameAgain: FocusName(p); break;
        case TestStart::GivenUp:
            // "Test an Applicant" goes off as if the Test Master had unticked it.
            if (QCheckBox* box = pw->chkOptions(6)) box->setChecked(false);
            p.tm.TestApplicantOption = false;
            pw->close();
            break;
        case TestStart::Refused: break;
    }
}

void OpenTesteeResults(Program& p) {
    // A queued window is dropped so that the login opens the results chooser.
    p.tm.OpenAfterLogin = nullptr;
    p.test.OpenResultsPending = true;
    p.windows.Password()->show();
}

void ToggleFaultCondition(Program& p) {
    switch (p.menus.Toggle("mnuTMOptShowFault")) {
        case Toggled::ToSecond: p.mainWindow()->lbl(2)->hide(); break;  // now "Show Fault Condition"
        case Toggled::ToFirst: p.mainWindow()->lbl(2)->show(); break;
        case Toggled::Neither: break;
    }
}

void OpenPasswordManager(Program& p) {
    frmChangePassword* w = p.windows.ChangePassword();
    w->show();
    w->raise();
    w->activateWindow();
}

void OpenAfterPassword(Program& p, void (*open)(Program&)) {
    // A pending results chooser is cancelled, so this window is what the login opens.
    p.test.OpenResultsPending = false;
    // Already logged in: the window opens at once and any queued one is dropped.
    if (frmPassword* pw = p.windows.passwordIfOpen(); pw && pw->LoggedIn()) {
        p.tm.OpenAfterLogin = nullptr;
        open(p);
        return;
    }
    Program* program = &p;
    // The stored callback keeps a pointer to the program and the routine; PasswordAnswered runs it
    // once, after the password is accepted.
    p.tm.OpenAfterLogin = [program, open] { open(*program); };
    p.windows.Password()->show();
}

void OpenClassResults(Program& p) { OpenAfterPassword(p, ShowClassResults); }

void ShowClassResults(Program& p) {
    frmClass* w = p.windows.ClassResults();
    w->show();
    w->raise();
    w->activateWindow();
}

void ConnectTestMasterCommands(Program& p) {
    const auto on = [&p](const char* name, void (*routine)(Program&)) {
        // Menu items that are not found are skipped. With &p as the context object, Qt drops each
        // connection when the program object is destroyed.
        if (QAction* a = p.menus.Item(name)) QObject::connect(a, &QAction::triggered, &p, [&p, routine] { routine(p); });
    };
    on("mnuTMOptLogin", OpenTestMasterOptions);
    on("mnuTMOptShowFault", ToggleFaultCondition);
    on("mnuTMPassword", OpenPasswordManager);
    on("mnuOpenTestee", OpenTesteeResults);
    on("mnuTMClass", OpenClassResults);
}

}  // namespace voltaris
