// A program whose own folder is not where it writes, as when it is
// installed: the delivered files are read from its folder, everything it
// writes lands in the data folder, and the program's folder is left as it
// was delivered.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "app/error_log.h"
#include "app/frmMain.h"
#include "shell/program_shell.h"
#include "testing/frmFile.h"
#include "testing/results_file.h"
#include "testing/results_viewer.h"
#include "testing/testing_routines.h"
#include "testmaster/frmChangePassword.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_store.h"
#include "testmaster/testmaster_routines.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// Fixture that gives the program a temporary layout with "lib/voltaris" as the program's folder
// and "share/Voltaris" as the data folder, and records what the program's folder held before the
// program ran.
class SeparateDataFolderTest : public ProgramTest {
protected:
    // Both subfolders must exist before anything is written into them. The delivered Admin.txt
    // holds the hashed line for "kumquats". The description file is copied only when the build put
    // one beside the test binary, because the result of QFile::copy is not checked.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(QDir(dir->path()).mkpath(QStringLiteral("lib/voltaris")));
        ASSERT_TRUE(QDir(dir->path()).mkpath(QStringLiteral("share/Voltaris")));
        delivered = QuickHashedLine("kumquats") + "\n";
        Write(AppPath("Admin.txt"), delivered);
        // The other delivered file, where the build has put one beside the tests.
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Circuit Description.txt"),
                    QString::fromStdString(AppPath("Circuit Description.txt")));
        // The listing is taken after every delivered file is in place. Taken earlier, the copied
        // description would look like something the program wrote.
        deliveredNames = AppNames();
    }
    // Names only, hidden ones included, so a lock file or dotfile left in the program's folder
    // shows up as a difference. Of the delivered contents, only Admin.txt is compared, in
    // ExpectProgramFolderAsDelivered.
    QStringList AppNames() const {
        return QDir(QString::fromStdString(AppPath(""))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The program gets the fixture's prompter, clock and random, the program's folder, a quit
    // callback that counts calls, and the data folder last. Both folders are passed with a
    // trailing "/" because the name given is empty.
    void Make() {
        program = std::make_unique<Program>(Services{prompter, clock, random, AppPath(""), [this] { ++quitCalls; },
                                                     DataPath("")});
        // Makes a request for a menu item name that does not exist fail the test instead of
        // passing unnoticed.
        program->menus.onMissing = [](std::string_view name) {
            ADD_FAILURE() << "the program asked for a menu item that does not exist: " << name;
        };
    }
    void Start() {
        Make();
        ASSERT_TRUE(StartUp(*program));
    }

    // With an empty name both paths end in "/", for example "<tmp>/lib/voltaris/". The shell's
    // folders are compared against these exact strings.
    std::string AppPath(const std::string& name) const { return dir->path().toStdString() + "/lib/voltaris/" + name; }
    std::string DataPath(const std::string& name) const { return dir->path().toStdString() + "/share/Voltaris/" + name; }
    // Truncates any existing file. The second assertion requires every byte to have been written.
    static void Write(const std::string& path, const std::string& content) {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content.data(), static_cast<qint64>(content.size())), static_cast<qint64>(content.size()));
    }
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // compare alike.
    static std::string Read(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // The program's folder holds what was delivered and nothing else.
    void ExpectProgramFolderAsDelivered() const {
        EXPECT_EQ(AppNames(), deliveredNames);
        EXPECT_EQ(Read(AppPath("Admin.txt")), delivered);
    }
    // Opens the change-password window from its menu item and fills the old password, then the new
    // one twice. The expected confirmation is registered before the click on Save that raises it.
    // CheckAnswered then confirms that the message was consumed.
    void ChangePassword(const char* old, const char* fresh) {
        program->mainWindow()->item("mnuTMPassword")->trigger();
        frmChangePassword* w = program->windows.changePasswordIfOpen();
        ASSERT_NE(w, nullptr);
        w->txt(0)->setText(QString::fromLatin1(old));
        w->txt(1)->setText(QString::fromLatin1(fresh));
        w->txt(2)->setText(QString::fromLatin1(fresh));
        prompter.Expect("Password Changed.");
        QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
        ASSERT_TRUE(CheckAnswered(w));
    }

    std::string delivered;
    QStringList deliveredNames;
};

// The shell keeps each folder exactly as passed in. The lock file is in the data folder, and the
// program's folder listing is unchanged, so the lock was not taken there.
TEST_F(SeparateDataFolderTest, TheFoldersAreKeptApartAndTheLockIsTakenWhereTheFilesAreWritten) {
    Start();
    EXPECT_EQ(program->shell.AppFolder, AppPath(""));
    EXPECT_EQ(program->shell.DataFolder, DataPath(""));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(DataPath("voltaris.lock"))));
    ExpectProgramFolderAsDelivered();
}

TEST_F(SeparateDataFolderTest, APasswordChangeWritesTheUsersCopyWhichEveryLaterStartReads) {
    Start();
    // No user copy exists yet, so this password is accepted from the program folder's Admin.txt.
    EXPECT_TRUE(VerifyTestMasterPassword(*program, "kumquats"));  // the delivered file
    ChangePassword("kumquats", "Lime-42");
    // Loading the credential straight from the data folder shows the change was written there. The
    // check that follows shows the program's Admin.txt kept the old hash.
    EXPECT_TRUE(VerifyPassword(LoadCredential(DataPath("")), "Lime-42"));
    EXPECT_TRUE(VerifyTestMasterPassword(*program, "Lime-42"));
    EXPECT_FALSE(VerifyTestMasterPassword(*program, "kumquats"));
    ExpectProgramFolderAsDelivered();

    // A fresh program still accepts only the new password, so the user's copy is read at start and
    // is not just state kept in memory.
    program.reset();
    Start();
    EXPECT_TRUE(VerifyTestMasterPassword(*program, "Lime-42"));
    EXPECT_FALSE(VerifyTestMasterPassword(*program, "kumquats"));

    // A damaged copy of the user's is what counts; it lets no password in
    // and says where it is.
    program.reset();
    // The delivered file still holds a valid hash for "kumquats", yet the damaged user copy wins
    // and rejects it.
    Write(DataPath("Admin.txt"), "garbage\n");
    Start();
    EXPECT_FALSE(VerifyTestMasterPassword(*program, "kumquats"));
    program->mainWindow()->item("mnuTMOptLogin")->trigger();
    frmPassword* pw = program->windows.passwordIfOpen();
    ASSERT_NE(pw, nullptr);
    pw->txtPassword()->setText(QStringLiteral("kumquats"));
    // The folder named in the message is the data folder without its trailing slash, because
    // substr drops the last character of DataPath(""). The message's lines are joined with "\r\n".
    prompter.Expect("The Test Master password file \"Admin.txt\" in the folder \"" + DataPath("").substr(0, DataPath("").size() - 1) +
                    "\" is damaged, so no password can be accepted.\r\nTo restore the delivered password, close the "
                    "program and run it once as:\r\n    voltaris --restore-default-password");
    QTest::mouseClick(pw->cmdPassword(), Qt::LeftButton);
    ASSERT_TRUE(CheckAnswered(pw));
    pw->close();
    ExpectProgramFolderAsDelivered();
}

TEST_F(SeparateDataFolderTest, AnApplicantsResultsAndTheErrorLogGoToTheDataFolderAndTheChooserOpensThere) {
    Start();
    frmPassword* pw = LoggedInOptions();
    pw->SetHeightTw(frmPassword::kApplicantHeight);
    pw->txtApplicant()->setText(QStringLiteral("Ann"));
    pw->optTestNum(0)->setChecked(true);
    // Scripts the random source with one fixed value before the timer tick, so the generated fault
    // is the same on every run.
    random.Script({FixedRandom::For(4)});
    Timer1Tick(*program);
    prompter.Expect(
        "A random fault has been generated for you to solve for.\r\n"
        "Operate the push-button control to see the malfunction\r\n"
        "and use the various testing probes to resolve the problem.");
    QTest::mouseClick(pw->cmdApplicant(), Qt::LeftButton);
    ASSERT_TRUE(program->test.TestRunning);
    // The applicant's results file already exists in the data folder, at its full fixed size, as
    // soon as the test starts.
    EXPECT_EQ(Read(DataPath("Ann.vtr")).size(), static_cast<std::size_t>(kResultsFileSize));
    EndTest(*program, false);
    std::string degree;
    const ResultsRead results = ReadResults(DataPath(""), "Ann.vtr", degree);
    EXPECT_EQ(results.status, ReadStatus::Ok);
    EXPECT_EQ(results.totals[0], "3");

    // The whole log equals this one entry, so the report created Error.log in the data folder
    // rather than appending to an existing log.
    const std::string entry = ErrorLogEntry("ESLoad", 53, "File not found");
    prompter.ExpectProgramError(entry);
    program->ReportProgramError("ESLoad", 53, "File not found");
    EXPECT_EQ(Read(DataPath("Error.log")), entry);

    // The results chooser opens where the results are.
    OpenResultsChooser(*program);
    frmFile* chooser = program->windows.fileIfOpen();
    ASSERT_NE(chooser, nullptr);
    // cleanPath removes the trailing slash that DataPath("") carries, so the chooser's folder is
    // compared in that form.
    EXPECT_EQ(chooser->Folder(), QDir::cleanPath(QString::fromStdString(DataPath(""))));
    chooser->close();
    // After a results file, an error log and the chooser, the program's folder still holds only
    // what was delivered.
    ExpectProgramFolderAsDelivered();
}

}  // namespace
}  // namespace voltaris::test_support
