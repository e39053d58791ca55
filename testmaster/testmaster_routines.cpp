// The Test Master password, the options window and its locks.

#include "testmaster/testmaster_routines.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

#include <sys/stat.h>

#include "app/frmMain.h"
#include "app/program.h"
#include "testing/results_viewer.h"
#include "testing/testing_routines.h"
#include "testmaster/default_password.h"
#include "testmaster/frmChangePassword.h"
#include "testmaster/frmPassword.h"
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
    struct stat st {};
    if (p.shell.DataFolder != p.shell.AppFolder &&
        ::lstat((p.shell.DataFolder + std::string(kPasswordFileName)).c_str(), &st) == 0)
        return p.shell.DataFolder;
    return p.shell.AppFolder;
}

void FocusName(Program& p) {
    if (frmPassword* pw = p.windows.passwordIfOpen()) {
        p.windows.clientArea()->setActiveSubWindow(pw);
        pw->txtApplicant()->setFocus();
    }
}

std::string MissingFileAdvice(const Program& p) {
    const TestMasterCredential& c = p.tm.credential;
    const std::string where = PasswordFolder(p) == p.shell.AppFolder ? "the program's folder" : DataFolderWords(p.shell);
    return "The Test Master password file \"Admin.txt\" in " + where + " is " + c.problem +
           ", so no password can be accepted.\r\nTo restore the delivered password, close the program and run "
           "it once as:\r\n    voltaris --restore-default-password";
}

void Tick(frmPassword* pw, int box, bool ticked) { pw->chkOptions(box)->setChecked(ticked); }

}  // namespace

// ---------------------------------------------------------------------------
// The password.

void LoadTestMasterPassword(Program& p) { p.tm.credential = LoadCredential(PasswordFolder(p)); }

bool VerifyTestMasterPassword(Program& p, const std::string& text) {
    return VerifyPassword(p.tm.credential, text);
}

void PasswordEntered(Program& p) {
    frmPassword* pw = p.windows.passwordIfOpen();
    if (!pw) return;
    const std::string text = pw->txtPassword()->text().toStdString();
    if (p.tm.credential.form == TestMasterCredential::Form::None) {
        pw->txtPassword()->clear();
        p.Box(MissingFileAdvice(p));
        return;
    }
    if (!VerifyTestMasterPassword(p, text)) {
        p.Box("Password Incorrect. Access Denied.");
        pw->txtPassword()->clear();
        return;
    }
    // A password kept in the old scrambled form is stored hashed from now on.
    if (p.tm.credential.form == TestMasterCredential::Form::Scrambled) {
        const std::string line = HashedPasswordLine(text);
        if (!line.empty() && WritePasswordFile(p.shell.DataFolder, line).empty()) LoadTestMasterPassword(p);
    }
    if (p.test.OpenResultsPending) {
        p.test.OpenResultsPending = false;
        OpenResultsChooser(p);
        pw->close();
        return;
    }
    p.mainWindow()->Timer1()->start();
    ShowTestMasterOptions(p);
}

void ShowPasswordHelp(Program& p) {
    std::string text = "The default password is \"" + std::string(DefaultTestMasterPassword()) +
                       "\". It is recommended that\r\n"
                       "you change it before anyone is tested. See \"Change Password\"\r\n"
                       "under the menu item \"Test Master\".";
    if (p.tm.credential.form == TestMasterCredential::Form::None) text += "\r\n\r\n" + MissingFileAdvice(p);
    p.Box(text);
}

void SaveThisPassword(Program& p) {
    frmChangePassword* w = p.windows.changePasswordIfOpen();
    if (!w) return;
    if (!VerifyTestMasterPassword(p, w->txt(0)->text().toStdString())) {
        p.Box("Password Incorrect");
        w->txt(0)->setFocus();
        return;
    }
    if (w->txt(2)->text().isEmpty()) {
        p.Box("Please re-enter password.");
        return;
    }
    if (w->txt(2)->text() != w->txt(1)->text()) {
        p.Box("Passwords do not match.");
        w->txt(1)->setFocus();
        return;
    }
    const std::string line = HashedPasswordLine(w->txt(2)->text().toStdString());
    const std::string error = line.empty() ? std::string("no random salt could be drawn")
                                           : WritePasswordFile(p.shell.DataFolder, line);
    if (!error.empty()) {
        // The old file and the old password stay in force.
        std::string cause = error;
        if (!cause.empty() && cause.back() == '.') cause.pop_back();  // the sentence goes on after it
        p.Box("The new password could not be saved (" + cause + ").\r\nThe old password is still in force.",
              Buttons::Ok, Icon::Warning);
        return;
    }
    LoadTestMasterPassword(p);
    p.Box("Password Changed.");
    w->close();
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
    for (int box = 0; box < 5; ++box) {
        const QAction* item = p.menus.Item(kLockedItems[box]);
        Tick(pw, box, item && !item->isEnabled());
    }
    Tick(pw, 5, p.tm.CheckAllOption);
    Tick(pw, 6, p.tm.TestApplicantOption);
}

void ApplyTestMasterOption(Program& p, int box) {
    frmPassword* pw = p.windows.passwordIfOpen();
    if (!pw || !pw->LoggedIn() || box < 0 || box > 6) return;
    const bool ticked = pw->chkOptions(box)->isChecked();
    frmMain* m = p.mainWindow();
    switch (box) {
        case 0:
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
            p.menus.SetEnabled("mnuSWFaultList", !ticked);
            break;
        case 2:
        case 3:
        case 4:
            p.menus.SetEnabled(kLockedItems[box], !ticked);
            break;
        case 5:
            p.tm.CheckAllOption = ticked;
            for (int i = 0; i <= 5; ++i) Tick(pw, i, ticked);
            break;
        case 6:
            p.tm.TestApplicantOption = ticked;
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
    switch (BeginTest(p, entry)) {
        case TestStart::Started:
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

void ConnectTestMasterCommands(Program& p) {
    const auto on = [&p](const char* name, void (*routine)(Program&)) {
        if (QAction* a = p.menus.Item(name)) QObject::connect(a, &QAction::triggered, &p, [&p, routine] { routine(p); });
    };
    on("mnuTMOptLogin", OpenTestMasterOptions);
    on("mnuTMOptShowFault", ToggleFaultCondition);
    on("mnuTMPassword", OpenPasswordManager);
    on("mnuOpenTestee", OpenTesteeResults);
}

}  // namespace voltaris
