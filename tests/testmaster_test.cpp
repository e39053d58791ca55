// The Test Master's window on the running program: the password, the
// options and their locks, the applicant panel, the Password Manager.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "testmaster/default_password.h"
#include "testmaster/frmChangePassword.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_check.h"
#include "testmaster/password_store.h"
#include "testing/testing_routines.h"
#include "testmaster/testmaster_routines.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// Fixture for the Test Master window tests. Its PrepareFolder override puts one quickly hashed
// line for "kumquats" in Admin.txt. Its helpers open the password window from the menu, log in
// through it, and read Admin.txt back so tests can compare the file's bytes before and after an
// action.
class TestMasterTest : public StartedProgramTest {
protected:
    void PrepareFolder() override { WriteAdmin(QuickHashedLine("kumquats") + "\n"); }
    // Truncate means an earlier line never survives under the new one. The ASSERT_TRUE only
    // returns from this helper, so on a failed open the caller goes on with the file unwritten.
    void WriteAdmin(const std::string& content) {
        QFile f(dir->path() + QStringLiteral("/Admin.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content.data(), static_cast<qint64>(content.size()));
    }
    // A file that cannot be opened reads as an empty string, so a missing Admin.txt and an empty
    // one compare equal here.
    std::string Admin() const {
        QFile f(dir->path() + QStringLiteral("/Admin.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // EXPECT_NE records a failure but does not stop the test, so the pointer returned is whatever
    // passwordIfOpen gave, null included.
    frmPassword* Open() {
        Item("mnuTMOptLogin")->trigger();
        frmPassword* pw = program->windows.passwordIfOpen();
        EXPECT_NE(pw, nullptr);
        return pw;
    }
    // Types the password and presses Enter, as the Test Master does.
    void Login(frmPassword* pw, const QString& password) {
        // The text is set straight into the box, so only the Enter key goes through the window's
        // own key handling, which starts the check. The ASSERT_TRUE stops this helper as soon as
        // CheckAnswered reports false.
        pw->txtPassword()->setText(password);
        QTest::keyClick(pw->txtPassword(), Qt::Key_Return);
        ASSERT_TRUE(CheckAnswered(pw));
    }
    // Logs in with the password that PrepareFolder wrote, so the options panel is showing when
    // this returns.
    frmPassword* LoggedIn() {
        frmPassword* pw = Open();
        Login(pw, QStringLiteral("kumquats"));
        return pw;
    }
    // Index i picks one of the seven option boxes, numbered 0 to 6 in these tests.
    bool Ticked(frmPassword* pw, int i) const { return pw->chkOptions(i)->isChecked(); }
    // Heights are compared in twips (the Tw suffix): 1485 with the password panel alone, 3570 with
    // the options, and 5910 with the applicant panel as well.
    int HeightTw(frmPassword* pw) const { return pw->HeightTw(); }
};

TEST_F(TestMasterTest, TheWindowOpensOnThePasswordPanelAloneInTheMiddleAtTheTop) {
    frmPassword* pw = Open();
    EXPECT_EQ(pw->windowTitle(), QStringLiteral("Test Master Options: Password Required"));
    EXPECT_EQ(pw->WidthTw(), 4305);
    EXPECT_EQ(HeightTw(pw), 1485);
    EXPECT_EQ(pw->TopTw(), 0);
    // The expected left edge is (12000 - 4305) / 2 = 7695 / 2 = 3847 twips in integer division.
    // PxX converts it to pixels so it can be compared with x().
    EXPECT_EQ(pw->x(), program->scale().PxX((12000 - 4305) / 2));
    EXPECT_EQ(pw->txtPassword()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(pw->picOptions()->isVisible());
    EXPECT_FALSE(pw->lblNoPassword()->isVisible());
}

TEST_F(TestMasterTest, AWrongPasswordIsRefusedCaseAndAllAndTheBoxIsEmptied) {
    frmPassword* pw = Open();
    // Two case variants, a one-letter-short prefix and the empty string. Each one must be refused
    // with the same message, and the box must be cleared after each refusal.
    for (const char* wrong : {"KUMQUATS", "Kumquats", "kumquat", ""}) {
        SCOPED_TRACE(wrong);
        // One refusal is expected per attempt, so a second message for a single attempt would not
        // match.
        prompter.Expect("Password Incorrect. Access Denied.");
        Login(pw, QString::fromLatin1(wrong));
        EXPECT_TRUE(pw->txtPassword()->text().isEmpty());
        EXPECT_FALSE(pw->picOptions()->isVisible());
    }
}

TEST_F(TestMasterTest, TheRightPasswordShowsTheOptionsUntickedAndStartsTheTimer) {
    // Stopping Timer1 first means the isActive check below can only pass if the login restarted
    // it.
    m->Timer1()->stop();
    frmPassword* pw = LoggedIn();
    EXPECT_EQ(HeightTw(pw), 3570);
    EXPECT_TRUE(pw->picOptions()->isVisible());
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Ticked(pw, i)) << i;
    EXPECT_TRUE(m->Timer1()->isActive());
    EXPECT_EQ(pw->chkOptions(3)->toolTip(), QStringLiteral("Disables the \"Cripple\" ability and the related menu option"));
    EXPECT_EQ(pw->chkOptions(0)->text(), QStringLiteral("Disable Menu Item \"Show Fault\""));
}

// Pairs an option box index with the menu items that ticking it disables; box 1 disables two
// items.
struct LockCase {
    int box;
    std::vector<const char*> items;
};

TEST_F(TestMasterTest, EachBoxLocksItsMenuItemsAndLiftsThem) {
    const LockCase cases[] = {{0, {"mnuTMOptShowFault"}},
                              {1, {"mnuTMOptEnableSW", "mnuSWFaultList"}},
                              {2, {"mnuTMOptESNums"}},
                              {3, {"mnuOptCripple"}},
                              {4, {"mnuOptClearFaults"}}};
    frmPassword* pw = LoggedIn();
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.box);
        // The click is placed at (5,5) inside the box rather than at its default centre point. The
        // same click is repeated below to untick it, so each case leaves the box unticked for the
        // next one.
        QTest::mouseClick(pw->chkOptions(c.box), Qt::LeftButton, {}, QPoint(5, 5));
        for (const char* item : c.items) EXPECT_FALSE(Item(item)->isEnabled()) << item;
        // Box 0 does more than disable: it also changes the caption of the Show Fault item and
        // hides m->lbl(2), and unticking restores both.
        if (c.box == 0) {
            EXPECT_EQ(Item("mnuTMOptShowFault")->text(), QStringLiteral("Show Fault Condition"));
            EXPECT_FALSE(m->lbl(2)->isVisible());
        }
        QTest::mouseClick(pw->chkOptions(c.box), Qt::LeftButton, {}, QPoint(5, 5));
        for (const char* item : c.items) EXPECT_TRUE(Item(item)->isEnabled()) << item;
        if (c.box == 0) {
            EXPECT_EQ(Item("mnuTMOptShowFault")->text(), QStringLiteral("Hide Fault Condition"));
            EXPECT_TRUE(m->lbl(2)->isVisible());
        }
    }
}

TEST_F(TestMasterTest, CheckAllTicksAndUnticksTheFiveLocks) {
    frmPassword* pw = LoggedIn();
    // Box 5 ticks boxes 0 to 5 together and sets CheckAllOption. All six menu items from the lock
    // cases above become disabled at once.
    pw->chkOptions(5)->click();
    EXPECT_TRUE(program->tm.CheckAllOption);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Ticked(pw, i)) << i;
    for (const char* item : {"mnuTMOptShowFault", "mnuTMOptEnableSW", "mnuSWFaultList", "mnuTMOptESNums",
                             "mnuOptCripple", "mnuOptClearFaults"})
        EXPECT_FALSE(Item(item)->isEnabled()) << item;
    pw->chkOptions(5)->click();
    EXPECT_FALSE(program->tm.CheckAllOption);
    // Unticking box 5 clears every box it ticked, and the items and m->lbl(2) come back as they
    // were before.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Ticked(pw, i)) << i;
    EXPECT_TRUE(Item("mnuOptCripple")->isEnabled());
    EXPECT_TRUE(m->lbl(2)->isVisible());
}

TEST_F(TestMasterTest, TestAnApplicantOpensTheApplicantPanelWithEveryLock) {
    // hasFocus only reports true for a widget in the active window, so the focus checks below need
    // m to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    frmPassword* pw = LoggedIn();
    pw->chkOptions(6)->click();
    EXPECT_TRUE(program->tm.TestApplicantOption);
    // Ticking box 6 also ticks the other six boxes. The window grows to 5910 twips and puts the
    // focus in the applicant box.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Ticked(pw, i)) << i;
    EXPECT_EQ(HeightTw(pw), 5910);
    EXPECT_TRUE(pw->txtApplicant()->hasFocus());
    // Enter in the applicant box does not start anything; it only moves the focus on to the start
    // button.
    QTest::keyClick(pw->txtApplicant(), Qt::Key_Return);
    EXPECT_TRUE(pw->cmdApplicant()->hasFocus());
    pw->chkOptions(6)->click();
    EXPECT_FALSE(program->tm.TestApplicantOption);
    // Unticking box 6 clears only box 6. Boxes 0 to 5 stay ticked and the window keeps its larger
    // height.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Ticked(pw, i)) << i;
    EXPECT_EQ(HeightTw(pw), 5910);
}

// The controls that only a logged-in Test Master may use.
std::vector<QWidget*> TestMasterControls(frmPassword* pw) {
    // 13 widgets in all: the seven boxes, the cancel button, the applicant box, three optTestNum
    // choices and the start button.
    std::vector<QWidget*> controls;
    for (int i = 0; i < 7; ++i) controls.push_back(pw->chkOptions(i));
    controls.push_back(pw->cmdCancel());
    controls.push_back(pw->txtApplicant());
    for (int i = 0; i < 3; ++i) controls.push_back(pw->optTestNum(i));
    controls.push_back(pw->cmdApplicant());
    return controls;
}

// Every action an assistive technology offers on `w`, as a screen reader runs them.
void DoEveryAction(QWidget* w) {
    // ASSERT_NE only returns from this helper. A widget whose interface has no action interface
    // simply gets no actions performed.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    if (QAccessibleActionInterface* actions = a->actionInterface())
        for (const QString& name : actions->actionNames()) actions->doAction(name);
}

TEST_F(TestMasterTest, BeforeThePasswordNoKeyOrAccessibilityActionReachesAnOptionOrStartsATest) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    frmPassword* pw = Open();
    ASSERT_TRUE(pw->txtPassword()->hasFocus());
    // True when the focus sits anywhere inside either locked panel. isAncestorOf also counts
    // nested children, not only direct ones.
    const auto onLockedControl = [pw] {
        QWidget* f = QApplication::focusWidget();
        return pw->picOptions()->isAncestorOf(f) || pw->picApplicant()->isAncestorOf(f);
    };
    // Round the whole program with Tab, and back with Shift+Tab.
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        pw->txtPassword()->setFocus();
        // A fixed 60 presses in each direction. ASSERT_FALSE stops the test at the first step that
        // lands on a locked control and names the widget it landed on.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifier);
            ASSERT_FALSE(onLockedControl()) << QApplication::focusWidget()->objectName().toStdString();
        }
    }
    // Nor can the focus be put there, so no Enter or Space reaches them.
    for (QWidget* w : TestMasterControls(pw)) {
        // setFocus must have no effect on every listed control; otherwise a key press could still
        // reach the control.
        w->setFocus();
        EXPECT_FALSE(w->hasFocus()) << w->objectName().toStdString();
    }
    for (QWidget* w : TestMasterControls(pw)) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Each control must be reported as both invisible and disabled to assistive tools. Its
        // actions are still performed, and the checks after the wait show that none of them had
        // any effect.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_TRUE(a->state().invisible);
        EXPECT_TRUE(a->state().disabled);
        DoEveryAction(w);
    }
    // The pause gives any press action that was accepted time to turn into a click before the
    // state is checked.
    QTest::qWait(300);  // a pressed button clicks a moment later
    EXPECT_FALSE(program->test.TestRunning);
    // A started test would create a results file named after the applicant with ".vtr" added, as
    // the "Ann.vtr" check further down confirms. Its absence shows that no test began.
    EXPECT_FALSE(QFile::exists(dir->path() + QStringLiteral("/Mallory.vtr")));
    EXPECT_FALSE(program->tm.TestApplicantOption);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Ticked(pw, i)) << i;
    EXPECT_TRUE(Item("mnuOptCripple")->isEnabled());
    // The window still being open shows that the performed actions did not press the cancel button
    // either.
    EXPECT_EQ(program->windows.passwordIfOpen(), pw) << "\"OK / EXIT\" pressed";
    // Even called straight, the start asks for a logged-in Test Master.
    pw->txtApplicant()->setText(QStringLiteral("Mallory"));
    // Calling StartTest directly, with an applicant name already typed, still starts nothing,
    // because the login state is checked at the start itself and not only in the widgets.
    StartTest(*program);
    EXPECT_FALSE(program->test.TestRunning);

    // After the password the options are there, and "Test an Applicant" opens the rest.
    Login(pw, QStringLiteral("kumquats"));
    // Logging in shows the options but not the applicant panel. The start button stays disabled
    // until box 6 is ticked, which is done here through its accessibility action.
    EXPECT_FALSE(pw->picApplicant()->isVisible());
    EXPECT_FALSE(pw->cmdApplicant()->isEnabled());
    DoEveryAction(pw->chkOptions(6));
    EXPECT_TRUE(Ticked(pw, 6));
    EXPECT_TRUE(pw->picApplicant()->isVisible());
    for (QWidget* w : TestMasterControls(pw)) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
    }
    pw->txtApplicant()->setText(QStringLiteral("Ann"));
    // Only the start of the message is matched, and it must appear with an OK button, no icon and
    // the program title.
    prompter.ExpectStartingWith({"A random fault has been generated", Answer::Ok, Buttons::Ok, Icon::None,
                                 kProgramTitle, {}});
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(pw->cmdApplicant());
    // The test is started through the accessibility press action. QTRY_VERIFY polls the event loop
    // until TestRunning becomes true or its timeout passes.
    start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(program->test.TestRunning);
    EXPECT_TRUE(QFile::exists(dir->path() + QStringLiteral("/Ann.vtr")));
}

TEST_F(TestMasterTest, OkExitClosesAndTheNextLoginPutsTheLeftOnOptionsBackInForce) {
    frmPassword* pw = LoggedIn();
    pw->chkOptions(6)->click();
    // Clicking cmdCancel closes the window and leaves the options ticked in the program's state.
    QTest::mouseClick(pw->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(program->windows.passwordIfOpen(), nullptr);
    // The end of a test lifts the locks; the options stay on.
    for (const char* item : {"mnuTMOptShowFault", "mnuTMOptEnableSW", "mnuSWFaultList", "mnuTMOptESNums",
                             "mnuOptCripple", "mnuOptClearFaults"})
        program->menus.SetEnabled(item, true);
    pw = Open();
    // A fresh window starts again on the password panel alone, even though box 6 was left on.
    EXPECT_EQ(HeightTw(pw), 1485) << "only the password panel again";
    EXPECT_FALSE(pw->picOptions()->isVisible());
    Login(pw, QStringLiteral("kumquats"));
    // After login all seven boxes show ticked, Cripple is disabled again, and the applicant panel
    // is open at 5910 twips.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Ticked(pw, i)) << i;
    EXPECT_FALSE(Item("mnuOptCripple")->isEnabled());
    EXPECT_EQ(HeightTw(pw), 5910);
}

TEST_F(TestMasterTest, HideFaultConditionTogglesTheFaultLabel) {
    // The menu item works without any login. Each trigger flips both its caption and whether
    // m->lbl(2) is hidden.
    Item("mnuTMOptShowFault")->trigger();
    EXPECT_EQ(Item("mnuTMOptShowFault")->text(), QStringLiteral("Show Fault Condition"));
    EXPECT_TRUE(m->lbl(2)->isHidden());
    Item("mnuTMOptShowFault")->trigger();
    EXPECT_EQ(Item("mnuTMOptShowFault")->text(), QStringLiteral("Hide Fault Condition"));
    EXPECT_FALSE(m->lbl(2)->isHidden());
}

TEST_F(TestMasterTest, HelpNamesTheDeliveredPassword) {
    frmPassword* pw = Open();
    // The message is built from DefaultTestMasterPassword with CRLF line breaks. The check after
    // the click ties that value to the "kumquats" line the fixture writes.
    prompter.Expect("The default password is \"" + std::string(DefaultTestMasterPassword()) +
                    "\". It is recommended that\r\n"
                    "you change it before anyone is tested. See \"Change Password\"\r\n"
                    "under the menu item \"Test Master\".");
    QTest::mouseClick(pw->cmdHelp(), Qt::LeftButton);
    EXPECT_EQ(DefaultTestMasterPassword(), "kumquats");
}

// --- A password file in other states ---------------------------------------------

using PasswordFileStateTest = ProgramTest;

TEST_F(PasswordFileStateTest, AMissingFileLetsNoPasswordInAndSaysHowToRestoreIt) {
    // Nothing is written to Admin.txt before the program starts here, unlike in TestMasterTest.
    StartProgram();
    Trigger("mnuTMOptLogin");
    frmPassword* pw = program->windows.passwordIfOpen();
    ASSERT_NE(pw, nullptr);
    EXPECT_TRUE(pw->lblNoPassword()->isVisible());
    // Both the delivered password and an empty box get the same missing-file message, sent here
    // through the button rather than the Enter key.
    for (const char* tried : {"kumquats", ""}) {
        pw->txtPassword()->setText(QString::fromLatin1(tried));
        // The box is built with empty text, and the long message is then assigned to its text
        // field.
        ExpectedBox box{"", Answer::Ok, Buttons::Ok, Icon::None, kProgramTitle, {}};
        box.text =
            "The Test Master password file \"Admin.txt\" in the program's folder is missing, so no password can "
            "be accepted.\r\nTo restore the delivered password, close the program and run it once as:\r\n"
            "    voltaris --restore-default-password";
        prompter.Expect(std::move(box));
        QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
        ASSERT_TRUE(CheckAnswered(pw));
        EXPECT_FALSE(pw->picOptions()->isVisible());
    }
}

TEST_F(PasswordFileStateTest, AScrambledFileIsReadAndRewrittenHashedAtTheFirstLogin) {
    QFile f(dir->path() + QStringLiteral("/Admin.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The test writes the scrambled form that an older file uses. The ASSERT_EQ below checks that
    // it takes 6 bytes for the 3-character password.
    f.write(ScrambledPasswordText("Ab7").c_str());
    f.close();
    ASSERT_EQ(ScrambledPasswordText("Ab7").size(), 6u);
    StartProgram();
    Trigger("mnuTMOptLogin");
    frmPassword* pw = program->windows.passwordIfOpen();
    prompter.Expect("Password Incorrect. Access Denied.");
    // A case change alone is refused, so the scrambled form keeps letter case.
    pw->txtPassword()->setText(QStringLiteral("ab7"));
    QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(pw));
    pw->txtPassword()->setText(QStringLiteral("Ab7"));
    QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(pw));
    EXPECT_TRUE(pw->picOptions()->isVisible());
    // The file was closed after writing, so reopening it reads what the successful login wrote
    // back.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string now = f.readAll().toStdString();
    // rfind with start position 0 can only match at offset 0, so this checks that the file now
    // starts with the pbkdf2-sha256 prefix.
    EXPECT_EQ(now.rfind("pbkdf2-sha256:600000:", 0), 0u) << now;
    const TestMasterCredential c = ParseCredential(now);
    EXPECT_TRUE(VerifyPassword(c, "Ab7"));
}

// --- The Password Manager --------------------------------------------------------------

class PasswordManagerTest : public TestMasterTest {
protected:
    frmChangePassword* Manager() {
        Item("mnuTMPassword")->trigger();
        frmChangePassword* w = program->windows.changePasswordIfOpen();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Fills the three boxes in order: txt(0) gets the current password, txt(1) the new one, and
    // txt(2) the repeat.
    void Fill(frmChangePassword* w, const char* old, const char* fresh, const char* again) {
        w->txt(0)->setText(QString::fromLatin1(old));
        w->txt(1)->setText(QString::fromLatin1(fresh));
        w->txt(2)->setText(QString::fromLatin1(again));
    }
};

TEST_F(PasswordManagerTest, IsAWindowOfItsOwnWithItsBoxesHidingWhatIsTyped) {
    frmChangePassword* w = Manager();
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Password Manager"));
    // Size in pixels, unlike the twip sizes checked on the password window.
    EXPECT_EQ(w->size(), QSize(312, 128));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w->txt(i)->echoMode(), QLineEdit::Password);
    QTest::mouseClick(w->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(program->windows.changePasswordIfOpen(), nullptr);
}

TEST_F(PasswordManagerTest, AChangeWorksAtOnceAndTheOldPasswordNoLonger) {
    frmChangePassword* w = Manager();
    Fill(w, "kumquats", "Lime-42", "Lime-42");
    prompter.Expect("Password Changed.");
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(w));
    EXPECT_EQ(program->windows.changePasswordIfOpen(), nullptr);
    // After a save the file holds a line with the pbkdf2-sha256 prefix.
    EXPECT_NE(Admin().find("pbkdf2-sha256:600000:"), std::string::npos);
    frmPassword* pw = Open();
    prompter.Expect("Password Incorrect. Access Denied.");
    // The old password is refused at once and the new one is accepted, all in the same running
    // program.
    Login(pw, QStringLiteral("kumquats"));
    Login(pw, QStringLiteral("Lime-42"));
    EXPECT_TRUE(pw->picOptions()->isVisible());
}

TEST_F(PasswordManagerTest, TheChecksComeInOrderAndNothingIsStoredOnAFailure) {
    const std::string before = Admin();
    frmChangePassword* w = Manager();
    // The old password is checked before the new pair. Here "a" and "b" also differ, yet only the
    // incorrect-password message appears.
    Fill(w, "wrong", "a", "b");
    prompter.Expect("Password Incorrect");
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(w));
    // With the old password right, an empty repeat box is reported before any comparison of the
    // two new boxes is made.
    Fill(w, "kumquats", "a", "");
    prompter.Expect("Please re-enter password.");
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(w));
    Fill(w, "kumquats", "a", "b");
    prompter.Expect("Passwords do not match.");
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(w));
    EXPECT_NE(program->windows.changePasswordIfOpen(), nullptr);
    // After three failed attempts the manager stays open and Admin.txt is unchanged byte for byte.
    EXPECT_EQ(Admin(), before);
}

TEST_F(PasswordManagerTest, EnterMovesOnBoxByBoxAndSavesFromTheLast) {
    frmChangePassword* w = Manager();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txt(0)->setFocus();
    w->txt(0)->setText(QStringLiteral("nope"));
    prompter.Expect("Password Incorrect");
    QTest::keyClick(w->txt(0), Qt::Key_Return);
    ASSERT_TRUE(CheckAnswered(w));
    w->txt(0)->setText(QStringLiteral("kumquats"));
    // Enter in the first box checks the old password. Success moves the focus to the new-password
    // box instead of saving.
    QTest::keyClick(w->txt(0), Qt::Key_Return);
    ASSERT_TRUE(CheckAnswered(w));
    EXPECT_TRUE(w->txt(1)->hasFocus());
    // Enter in an empty new-password box neither moves the focus nor shows a message.
    QTest::keyClick(w->txt(1), Qt::Key_Return);  // empty: nothing happens
    EXPECT_TRUE(w->txt(1)->hasFocus());
    w->txt(1)->setText(QStringLiteral("Pear"));
    QTest::keyClick(w->txt(1), Qt::Key_Return);
    EXPECT_TRUE(w->txt(2)->hasFocus());
    prompter.Expect("Please re-enter password.");
    QTest::keyClick(w->txt(2), Qt::Key_Return);
    w->txt(2)->setText(QStringLiteral("Peach"));
    prompter.Expect("Passwords do not match.");
    // A mismatch sends the focus back to the new-password box so that both can be typed again.
    QTest::keyClick(w->txt(2), Qt::Key_Return);
    EXPECT_TRUE(w->txt(1)->hasFocus());
    w->txt(2)->setText(QStringLiteral("Pear"));
    prompter.Expect("Password Changed.");
    QTest::keyClick(w->txt(2), Qt::Key_Return);
    ASSERT_TRUE(CheckAnswered(w));
    // The file is read back and verified independently of the program's own state.
    EXPECT_TRUE(VerifyPassword(ParseCredential(Admin()), "Pear"));
}

TEST_F(PasswordManagerTest, ADiskThatRefusesTheWriteKeepsTheOldFileAndPassword) {
    const std::string before = Admin();
    frmChangePassword* w = Manager();
    Fill(w, "kumquats", "Plum", "Plum");
    // No file may grow past 0 bytes while Save runs: the write itself fails.
    rlimit old{};
    // The current limit is saved so it can be put back exactly. A file size limit of 0 makes any
    // write that would make a file larger than 0 bytes fail.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it makes
    // the write fail with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    none.rlim_cur = 0;
    ExpectedBox box{"The new password could not be saved (", Answer::Ok, Buttons::Ok, Icon::Warning, kProgramTitle, {}};
    // whileShown puts the old limit back as soon as the warning is on screen, so nothing that runs
    // after the box is still held to 0 bytes.
    box.whileShown = [&old] { setrlimit(RLIMIT_FSIZE, &old); };
    prompter.ExpectStartingWith(std::move(box));
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    // The check is on its way; the disk refuses what its answer writes.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    EXPECT_TRUE(CheckAnswered(w));  // the limit goes back whatever happened
    // Restoring the limit again, and the previous SIGXFSZ handler, covers the case where
    // whileShown never ran.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_NE(prompter.shown().back().text.find("The old password is still in force."), std::string::npos);
    // The reason sits inside the parentheses opened by the message. A reason that ends in a full
    // stop, such as "(Disk full.).", would leave ".)." in the text, and that sequence must not
    // appear.
    EXPECT_EQ(prompter.shown().back().text.find(".)."), std::string::npos) << prompter.shown().back().text;
    EXPECT_EQ(Admin(), before);
    EXPECT_NE(program->windows.changePasswordIfOpen(), nullptr) << "the Password Manager stays open";
    // Besides the file on disk, the password the program checks against is still the old one.
    EXPECT_TRUE(VerifyTestMasterPassword(*program, "kumquats"));
    EXPECT_FALSE(VerifyTestMasterPassword(*program, "Plum"));
}

// --- A check that takes a while -------------------------------------------------------

// "Admin.txt" at the highest work factor the store reads, so a check lasts
// long enough for the window to show it; every assertion is on events.
class SlowCheckTest : public PasswordManagerTest {
protected:
    void PrepareFolder() override {
        // Being static, the line is computed once and reused by every test in this fixture, so the
        // slow hashing at kMaxWorkFactor runs only once. It uses a fixed 16-byte vector. The tests
        // below log in with "kumquats".
        static const std::string line =
            HashedPasswordLine(kTestMasterPassword, std::vector<std::uint8_t>(16, 0x42), kMaxWorkFactor);
        // An empty line means the hash could not be made. Writing it would leave a file that no
        // password can match.
        ASSERT_FALSE(line.empty());
        WriteAdmin(line + "\n");
    }
    void SetUp() override {
        PasswordManagerTest::SetUp();
        // Returning early avoids touching m after the base SetUp has failed.
        if (HasFatalFailure()) return;
        // Timer1 is stopped so that the tests can check later whether only a successful login
        // starts it again.
        m->Timer1()->stop();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    }
    static bool PointerBusy() {
        // True only while an override cursor is set and its shape is BusyCursor.
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }
    // Lets a task still on the thread pool end and its answer, if any, arrive.
    static void LetTheTaskEnd() {
        // waitForDone blocks until every task in the global pool has finished. processEvents then
        // delivers queued answers, and the explicit DeferredDelete pass runs pending deleteLater
        // calls, which processEvents alone does not. After that a QPointer to a closed window
        // reads null.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

enum class Attempt { ClickOk, Enter };

TEST_F(SlowCheckTest, WhileTheCheckRunsTheBoxOkAndEnterWaitThePointerIsBusyAndNoSecondAttemptStarts) {
    for (const Attempt attempt : {Attempt::ClickOk, Attempt::Enter}) {
        SCOPED_TRACE(static_cast<int>(attempt));
        frmPassword* pw = Open();
        const std::size_t shown = prompter.shown().size();
        pw->txtPassword()->setFocus();
        // "Kumquats" is wrong only in case, so the slow check runs all the way and ends in a
        // refusal.
        pw->txtPassword()->setText(QStringLiteral("Kumquats"));
        if (attempt == Attempt::ClickOk)
            QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
        else
            QTest::keyClick(pw->txtPassword(), Qt::Key_Return);
        // Right after the submit the check is still running. The box and button are disabled and
        // the pointer is busy until the answer arrives.
        ASSERT_TRUE(pw->CheckRunning());
        EXPECT_FALSE(pw->txtPassword()->isEnabled());
        EXPECT_FALSE(pw->cmdPassword()->isEnabled());
        EXPECT_TRUE(PointerBusy());
        // Nothing starts a second check, nor shows anything yet.
        QTest::keyClick(pw->txtPassword(), Qt::Key_Return);
        QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
        PasswordEntered(*program);
        EXPECT_EQ(prompter.shown().size(), shown);
        prompter.Expect("Password Incorrect. Access Denied.");
        ASSERT_TRUE(CheckAnswered(pw));
        // Exactly one message for the single attempt, even though four submits were made.
        EXPECT_EQ(prompter.shown().size(), shown + 1) << "one answer for one attempt";
        EXPECT_TRUE(pw->txtPassword()->isEnabled());
        EXPECT_TRUE(pw->cmdPassword()->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(pw->txtPassword()->text().isEmpty());
        // The focus is back where the attempt left it: on the button clicked, in the box.
        EXPECT_TRUE((attempt == Attempt::ClickOk ? static_cast<QWidget*>(pw->cmdPassword()) : pw->txtPassword())
                        ->hasFocus());
        EXPECT_FALSE(pw->picOptions()->isVisible());
        // The window is closed so that the next round opens a fresh one.
        pw->close();
    }
    // The right one shows the options once the answer is in, not before.
    frmPassword* pw = Open();
    pw->txtPassword()->setText(QStringLiteral("kumquats"));
    QTest::keyClick(pw->txtPassword(), Qt::Key_Return);
    ASSERT_TRUE(pw->CheckRunning());
    // Neither the options nor Timer1 may come before the answer; both appear only after
    // CheckAnswered.
    EXPECT_FALSE(pw->picOptions()->isVisible());
    EXPECT_FALSE(m->Timer1()->isActive());
    ASSERT_TRUE(CheckAnswered(pw));
    EXPECT_TRUE(pw->picOptions()->isVisible());
    EXPECT_TRUE(pw->LoggedIn());
    EXPECT_TRUE(m->Timer1()->isActive());
    EXPECT_TRUE(pw->txtPassword()->hasFocus());
}

TEST_F(SlowCheckTest, TheProgramKeepsAnsweringWhileTheCheckRuns) {
    frmPassword* pw = Open();
    bool ranDuringCheck = false;
    // Posted before the check starts, so it comes before the answer can.
    QMetaObject::invokeMethod(pw, [&] {
        ranDuringCheck = pw->CheckRunning();
        Item("mnuTMOptShowFault")->trigger();  // the main window's menus still work
    }, Qt::QueuedConnection);
    Login(pw, QStringLiteral("kumquats"));
    EXPECT_TRUE(ranDuringCheck);
    // The caption changed, so the triggered menu action ran during the wait.
    EXPECT_EQ(Item("mnuTMOptShowFault")->text(), QStringLiteral("Show Fault Condition"));
    EXPECT_TRUE(pw->picOptions()->isVisible());
}

TEST_F(SlowCheckTest, APasswordChangedDuringTheCheckIsTheOneThatCounts) {
    frmPassword* pw = Open();
    pw->txtPassword()->setText(QStringLiteral("kumquats"));
    QTest::keyClick(pw->txtPassword(), Qt::Key_Return);
    ASSERT_TRUE(pw->CheckRunning());
    // The credential is replaced with one for "Lime-42" while the check of "kumquats" is still
    // running. The answer is then a refusal, and the options stay hidden.
    program->tm.credential = ParseCredential(QuickHashedLine("Lime-42"));
    prompter.Expect("Password Incorrect. Access Denied.");
    ASSERT_TRUE(CheckAnswered(pw));
    EXPECT_FALSE(pw->picOptions()->isVisible());
}

// Four ways the window or the program can go away while a check is still running.
enum class Ending { CloseWindow, CloseWindowForResults, ShutDown, DestroyProgram };

TEST_F(SlowCheckTest, AnAnswerAfterTheWindowOrTheProgramIsGoneIsDroppedSafely) {
    for (const Ending ending : {Ending::CloseWindow, Ending::CloseWindowForResults, Ending::ShutDown,
                                Ending::DestroyProgram}) {
        SCOPED_TRACE(static_cast<int>(ending));
        // The previous round reset program, so it is started again here and m is fetched again
        // from the new program.
        if (!program) StartProgram();
        m = program->mainWindow();
        m->Timer1()->stop();
        // Triggering mnuOpenTestee also opens the password window, as the check below requires.
        // That case is then ended the same way as CloseWindow.
        if (ending == Ending::CloseWindowForResults)
            Item("mnuOpenTestee")->trigger();
        else
            Open();
        QPointer<frmPassword> pw = program->windows.passwordIfOpen();
        ASSERT_TRUE(pw);
        pw->txtPassword()->setText(QStringLiteral("kumquats"));
        QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
        ASSERT_TRUE(pw->CheckRunning());
        switch (ending) {
            case Ending::CloseWindow:
            case Ending::CloseWindowForResults: pw->close(); break;
            case Ending::ShutDown: program->ShutDownProgram(); break;
            // Destroying the program while the pool task still runs checks that the late answer
            // finds nothing it can reach.
            case Ending::DestroyProgram: program.reset(); break;
        }
        // The busy pointer is removed at once by the ending itself, not by the answer.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        LetTheTaskEnd();
        // Once the task has ended and its answer has been delivered, no message was shown for it.
        EXPECT_TRUE(prompter.shown().empty());
        EXPECT_FALSE(pw) << "the window went with its close";
        if (ending == Ending::CloseWindow || ending == Ending::CloseWindowForResults) {
            EXPECT_EQ(program->windows.passwordIfOpen(), nullptr);
            // For mnuOpenTestee, closing the window during the check drops the results chooser
            // that would have opened, and clears OpenResultsPending.
            EXPECT_EQ(program->windows.fileIfOpen(), nullptr) << "no results chooser";
            EXPECT_FALSE(program->test.OpenResultsPending);
            EXPECT_FALSE(m->Timer1()->isActive());
        }
        // Resetting at the end of every round makes the next round start its own program. For
        // DestroyProgram, program is already null here.
        program.reset();
    }
}

TEST_F(SlowCheckTest, ThePasswordManagerWaitsTheSameWayForTheOldPasswordAndForTheSave) {
    frmChangePassword* w = Manager();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Checks one state, waiting or idle, across every control. Cancel stays enabled in both
    // states, so the manager can always be closed.
    const auto expectWaiting = [w](bool waiting) {
        EXPECT_EQ(w->CheckRunning(), waiting);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w->txt(i)->isEnabled(), !waiting) << i;
        EXPECT_EQ(w->cmdSave()->isEnabled(), !waiting);
        EXPECT_TRUE(w->cmdCancel()->isEnabled());
        EXPECT_EQ(PointerBusy(), waiting);
    };
    // Enter in the old-password box.
    w->txt(0)->setFocus();
    w->txt(0)->setText(QStringLiteral("kumquats"));
    QTest::keyClick(w->txt(0), Qt::Key_Return);
    expectWaiting(true);
    // A second Enter while the old password is being checked is ignored.
    QTest::keyClick(w->txt(0), Qt::Key_Return);
    ASSERT_TRUE(CheckAnswered(w));
    expectWaiting(false);
    EXPECT_TRUE(w->txt(1)->hasFocus());
    // Save: the old password is checked and the new one hashed off the window's thread.
    const std::string before = Admin();
    w->txt(1)->setText(QStringLiteral("Lime-42"));
    w->txt(2)->setText(QStringLiteral("Lime-42"));
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    expectWaiting(true);
    // A second click, an Enter in the repeat box and a direct SaveThisPassword call during the
    // save must all change nothing. The file and the message list are checked straight after.
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    QTest::keyClick(w->txt(2), Qt::Key_Return);
    SaveThisPassword(*program);
    EXPECT_EQ(Admin(), before) << "nothing is written before the answer";
    EXPECT_TRUE(prompter.shown().empty());
    prompter.Expect("Password Changed.");
    ASSERT_TRUE(CheckAnswered(w));
    // One message for the single save, even though four saves were requested.
    EXPECT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(program->windows.changePasswordIfOpen(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(VerifyPassword(ParseCredential(Admin()), "Lime-42"));
    // Both the file on disk and the program's own check accept the new password.
    EXPECT_TRUE(VerifyTestMasterPassword(*program, "Lime-42"));
}

TEST_F(SlowCheckTest, CancelDuringTheSaveStoresNothing) {
    const std::string before = Admin();
    frmChangePassword* w = Manager();
    Fill(w, "kumquats", "Lime-42", "Lime-42");
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    ASSERT_TRUE(w->CheckRunning());
    // Cancel works while the save is running: the window closes and the busy pointer goes away
    // without waiting for the answer.
    QTest::mouseClick(w->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(program->windows.changePasswordIfOpen(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    LetTheTaskEnd();
    // After the task has finished, its answer shows nothing and writes nothing.
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(Admin(), before);
    EXPECT_TRUE(VerifyTestMasterPassword(*program, "kumquats"));
}


// What the window is told when the cryptography library cannot be opened:
// a refusal, with the reason for the error log.
TEST(PasswordJudgeTest, WithoutTheLibraryNoHashedPasswordIsAcceptedAndTheVerdictSaysWhy) {
    // The library name points at a file that cannot be loaded, so every call below that is given
    // missing runs without cryptography.
    CryptoLibrary missing("libvoltaris-no-such-library.so.0");
    const TestMasterCredential hashed = ParseCredential(QuickHashedLine("kumquats"));
    ASSERT_EQ(hashed.form, TestMasterCredential::Form::Hashed);
    // With a hashed credential and no library, even the right password is refused. newLine stays
    // empty, so there is nothing to write back.
    const PasswordVerdict refused = JudgePassword(hashed, "kumquats", std::string("plums"), missing);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.newLine, "");
    // The failure text names the library that could not be loaded.
    EXPECT_NE(refused.failure.find("libvoltaris-no-such-library.so.0 could not be loaded"), std::string::npos)
        << refused.failure;

    // An old scrambled password still lets the Test Master in; it is only
    // not rewritten hashed.
    const TestMasterCredential scrambled = ParseCredential(ScrambledPasswordText("kumquats"));
    // With a scrambled credential, the right password is accepted without the library. No hashed
    // line is produced, and the same failure text is still returned.
    const PasswordVerdict in = JudgePassword(scrambled, "kumquats", std::string("kumquats"), missing);
    EXPECT_TRUE(in.accepted);
    EXPECT_EQ(in.newLine, "");
    EXPECT_EQ(in.failure, refused.failure);

    // The call without the library argument accepts the same hashed credential and reports no
    // failure.
    const PasswordVerdict system = JudgePassword(hashed, "kumquats", std::nullopt);
    EXPECT_TRUE(system.accepted);
    EXPECT_EQ(system.failure, "");
}

}  // namespace
}  // namespace voltaris::test_support
