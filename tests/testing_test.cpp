// Random faults, an applicant's test through the answer panel, and the
// results file it leaves, on the running program.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QAccessible>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/frmMain.h"
#include "core/fault_catalogue.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "shell/program_shell.h"
#include "testing/answer_panel.h"
#include "testing/results_file.h"
#include "testing/testing_routines.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_store.h"
#include "tests/read_only_folder.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

// ScriptedPrompter compares texts in full, so the \r\n breaks and the spaces before them are part
// of each expected box.
constexpr const char* kFirstFault =
    "A random fault has been generated for you to solve for.\r\n"
    "Operate the push-button control to see the malfunction\r\n"
    "and use the various testing probes to resolve the problem.";
constexpr const char* kWrong =
    "Wrong answer. Select Retry to try this fault again \r\n"
    "or Cancel to go to the next fault. If you choose \r\n"
    " Cancel, you will be charged with an Incorrect Answer.";
constexpr const char* kTooMany = "Sorry. Too many wrong answers. You have been \r\ncharged for an Incorrect Answer.";
constexpr const char* kCharged = "You have been charged for an Incorrect Answer.";
constexpr const char* kResolved = "Problem Resolved Correctly.";
constexpr const char* kComplete = "Testing Complete. Notify Test Master.";
// clock.time is a fraction of a day: 0.5 is noon, and one second is 1/86400, so 95 * kSecond is
// 1:35.
constexpr double kSecond = 1.0 / 86400.0;

// Builds an expected box with no action while it is shown.
ExpectedBox Box(std::string text, Answer answer, Buttons buttons, Icon icon, std::string title) {
    return {std::move(text), answer, buttons, icon, std::move(title), {}};
}

// A started program with helpers to script the fault picks, fill in the applicant panel, answer
// through the answer panel, and read the results file's bytes.
class TestingTest : public StartedProgramTest {
protected:
    // The next random pick is fault number `fault`.
    void Pick(int fault) {
        // A single scripted value makes every draw this fault, and one tick makes RandomPick
        // ready. For(12) is 11.5 / 26, the middle of the twelfth of 26 equal slots.
        random.Script({FixedRandom::For(fault)});
        Timer1Tick(*program);
    }
    QRadioButton* Option(int index) const {
        // Options are numbered from 0: optAns(i) names fault i + 1.
        return Find<QRadioButton>(m->picList(), QStringLiteral("optAns(%1)").arg(index));
    }
    // Clicks the option naming fault `fault`, then OK.
    void Answer(int fault) {
        QTest::mouseClick(Option(fault - 1), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(m->picList(), "cmdAns"), Qt::LeftButton);
    }
    void ExpectWrong(voltaris::Answer answer) {
        prompter.Expect(Box(kWrong, answer, Buttons::RetryCancel, Icon::None, "Wrong Answer"));
    }
    // The applicant panel, as the Test Master reaches it.
    frmPassword* Applicant(const QString& name, int choice = 0) {
        frmPassword* pw = LoggedInOptions();
        pw->SetHeightTw(frmPassword::kApplicantHeight);
        pw->txtApplicant()->setText(name);
        pw->optTestNum(choice)->setChecked(true);
        return pw;
    }
    void ClickStart() {
        frmPassword* pw = program->windows.passwordIfOpen();
        ASSERT_NE(pw, nullptr);
        QTest::mouseClick(pw->cmdApplicant(), Qt::LeftButton);
    }
    // Starts a test for `name` with the first problem `fault`, at time `at`.
    void Start(const QString& name, int choice, int fault, double at = 0.5) {
        // The pick and the clock are set before the click, because the start puts the first
        // problem in and records the start time.
        Applicant(name, choice);
        Pick(fault);
        clock.time = at;
        prompter.Expect(kFirstFault);
        ClickStart();
        ASSERT_TRUE(program->test.TestRunning);
    }
    std::string FilePath(const std::string& name) const { return folder() + name; }
    // The results file out of reach for a while: a folder stands in its place.
    void PutAFolderInPlaceOf(const std::string& name) {
        // The file is renamed aside and an empty folder takes its name, so opening it for writing
        // fails with "Is a directory" until PutTheFileBack.
        const QString path = QString::fromStdString(FilePath(name));
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
        ASSERT_TRUE(QDir().mkdir(path));
    }
    void PutTheFileBack(const std::string& name) {
        const QString path = QString::fromStdString(FilePath(name));
        ASSERT_TRUE(QDir().rmdir(path));
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".away"), path));
    }
    // An unreadable or missing file reads as the empty string.
    std::string Bytes(const std::string& name) const {
        QFile f(QString::fromStdString(FilePath(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // lbl(1) is the main window's status line.
    QString Status1() const { return m->lbl(1)->text(); }
};

// --- Random faults --------------------------------------------------------------

TEST_F(TestingTest, TheTimerKeepsAPickReadyFromTheInjectedDice) {
    // Three draws while the timer is stopped: 0.0 gives 1, 0.999999 gives 26, and For(12) gives
    // 12, the ends and the middle of the range.
    random.Script({0.0, 0.999999, FixedRandom::For(12)});
    m->Timer1()->stop();
    for (int expected : {1, 26, 12}) {
        Timer1Tick(*program);
        EXPECT_EQ(program->scoring.RandomPick, expected);
    }
    // The timer draws once for each 100 ms it has been on, when the pick
    // is read; while it is off the pick stays.
    std::int64_t now = 5000;
    // The timer's clock gives `now` in milliseconds, moved only by hand; CatchUp runs the ticks
    // that are due.
    m->Timer1()->SetClock([&now] { return now; });
    random.Script({FixedRandom::For(7), FixedRandom::For(8), FixedRandom::For(9), FixedRandom::For(10)});
    m->Timer1()->start();
    // At 99 ms no period has passed, so the pick from before stays.
    now += 99;
    m->Timer1()->CatchUp();
    EXPECT_EQ(program->scoring.RandomPick, 12) << "no tick before the first interval";
    // At 100 ms one tick is due, and it draws For(7).
    now += 1;
    m->Timer1()->CatchUp();
    EXPECT_EQ(program->scoring.RandomPick, 7);
    now += 250;  // two more ticks due; stopping runs them first
    m->Timer1()->stop();
    // At 350 ms the ticks due at 200 and 300 drew 8 and 9 during the stop.
    EXPECT_EQ(program->scoring.RandomPick, 9);
    now += 10000;
    m->Timer1()->CatchUp();
    // While stopped, even 10 s of clock time draws nothing.
    EXPECT_EQ(program->scoring.RandomPick, 9);
    // Started again, the period starts from then.
    m->Timer1()->start();
    // The restart counts from then, so 150 ms later exactly one tick is due and draws 10.
    now += 150;
    m->Timer1()->CatchUp();
    EXPECT_EQ(program->scoring.RandomPick, 10);
    m->Timer1()->stop();
}

TEST_F(TestingTest, TheNextFaultIsThePickTheTicksSinceTheLastOneDrew) {
    // Held at 0 so that no tick is due before the first fault.
    std::int64_t now = 0;
    m->Timer1()->SetClock([&now] { return now; });
    // No tick yet: the first fault draws straight from the generator.
    random.Script({FixedRandom::For(3), FixedRandom::For(4), FixedRandom::For(5), FixedRandom::For(6)});
    m->Timer1()->start();
    prompter.Expect(kFirstFault);
    Trigger("mnuTMOptGenFault");
    EXPECT_EQ(program->cs.FaultNumber, 3);
    // Starting the timer here would have no effect without the message below: the fault's reset
    // leaves it off.
    EXPECT_FALSE(m->Timer1()->isActive()) << "the reset switches it off";
    // Three ticks in 300 ms: the third one's number is the next fault.
    m->Timer1()->start();
    // 300 ms gives three ticks, drawing 4, 5 and 6; the fault takes the last.
    now += 300;
    Trigger("mnuTMOptGenFault");
    EXPECT_EQ(program->cs.FaultNumber, 6);
}

TEST_F(TestingTest, TwentySixFaultsEachOnceThenTheListStartsOver) {
    std::vector<int> seen;
    // Fault 1 is asked for each round; the scripted pair cycles, so after 1 is given the draws
    // alternate 1 and 1 + i until the new fault is taken, and round i gives fault i + 1.
    for (int i = 0; i < 26; ++i) {
        // Always ask for fault 1: every repeat is replaced by fresh draws.
        random.Script({FixedRandom::For(1), FixedRandom::For(1 + i)});
        Timer1Tick(*program);
        // Only the first fault of a fresh list shows the introduction box.
        if (i == 0) prompter.Expect(kFirstFault);
        Trigger("mnuTMOptGenFault");
        seen.push_back(program->cs.FaultNumber);
        // The fault code always follows the catalogue entry of the fault number.
        EXPECT_EQ(program->cs.FaultCode, FindFault(program->cs.FaultNumber)->code);
        EXPECT_EQ(Status1(), QStringLiteral("Random Fault Generated"));
        EXPECT_TRUE(m->lbl(1)->isVisible());
    }
    std::vector<int> all(26);
    for (int i = 0; i < 26; ++i) all[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(seen, all);
    EXPECT_EQ(m->lst1()->count(), 26);
    EXPECT_TRUE(program->inst.WireNumbersShown);

    // A 27th request shows a box and empties the list, but the fault in place stays.
    const std::string code = program->cs.FaultCode;
    prompter.Expect("26 Faults Generated");
    Trigger("mnuTMOptGenFault");
    EXPECT_EQ(program->cs.FaultCode, code);
    EXPECT_EQ(m->lst1()->count(), 0);

    Pick(9);
    // Pick(9) gives PB3.PC once the list has started over.
    prompter.Expect(kFirstFault);  // the first fault since the list was emptied
    Trigger("mnuTMOptGenFault");
    EXPECT_EQ(program->cs.FaultCode, "PB3.PC");
    EXPECT_EQ(m->lst1()->count(), 1);
}

TEST_F(TestingTest, AFaultOpensBothSchematicsWithTheWireNumbersAndStopsTheTimer) {
    // Both schematics are closed first so the test shows that generating a fault opens them again.
    program->windows.esIfOpen()->close();
    program->windows.hsIfOpen()->close();
    Pick(4);
    prompter.Expect(kFirstFault);
    Trigger("mnuTMOptGenFault");
    EXPECT_TRUE(program->presence.ESOpen && program->presence.HSOpen);
    EXPECT_EQ(Item("mnuTMOptESNums")->text(), QStringLiteral("Hide Wire Numbers"));
    EXPECT_EQ(program->cs.FaultCode, "PB1.WS");
    EXPECT_EQ(m->lbl(2)->text(), QStringLiteral("Fault: PB1 Welded Shut"));
    EXPECT_FALSE(m->Timer1()->isActive());
    // The start time is set from the clock even outside an applicant's test.
    EXPECT_EQ(program->test.TestStartTime, clock.time);
}

// --- Starting a test ------------------------------------------------------------

TEST_F(TestingTest, EachForbiddenCharacterIsRefusedAndNoFileIsMade) {
    // Each of the eight characters is tried inside a name, refused with the same box, and leaves
    // the options window open.
    for (const char c : std::string("/\\:*?<>|")) {
        SCOPED_TRACE(std::string(1, c));
        Applicant(QStringLiteral("Ann") + QChar::fromLatin1(c) + QStringLiteral("Lee"));
        prompter.Expect(std::string(kForbiddenCharMessage));
        ClickStart();
        EXPECT_FALSE(program->test.TestRunning);
        EXPECT_EQ(program->test.ResultsFileName, "");
        EXPECT_NE(program->windows.passwordIfOpen(), nullptr) << "the options window stays open";
    }
    // Hidden files are listed too, so not even a dot-file may be made.
    EXPECT_EQ(QDir(dir->path()).entryList(QStringList{"*.vtr"}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(TestingTest, ANameWithAControlCharacterOrTooLongForAFileIsRefusedAndNoFileIsMade) {
    struct Case {
        QString name;
        std::string_view message;
    };
    const Case cases[] = {
        {QStringLiteral("Ann\tLee"), kForbiddenCharMessage},
        {QStringLiteral("Ann") + QChar(0x01) + QStringLiteral("Lee"), kForbiddenCharMessage},
        {QStringLiteral("Ann") + QChar(0x85) + QStringLiteral("Lee"), kForbiddenCharMessage},  // C1's next line
        {QString(252, QLatin1Char('n')), kNameTooLongMessage},  // 256 bytes with ".vtr"
        {QString(130, QChar(0xE9)), kNameTooLongMessage},       // 260 bytes of UTF-8 with ".vtr"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        Applicant(c.name);
        prompter.Expect(std::string(c.message));
        ClickStart();
        EXPECT_FALSE(program->test.TestRunning);
        EXPECT_EQ(program->test.ResultsFileName, "");
        EXPECT_NE(program->windows.passwordIfOpen(), nullptr) << "the options window stays open";
    }
    EXPECT_TRUE(QDir(dir->path()).entryList(QStringList{"*.vtr"}, QDir::Files | QDir::Hidden).isEmpty());
    // The longest name the folder takes starts the test.
    Applicant(QString(251, QLatin1Char('n')));
    Pick(1);
    prompter.Expect(kFirstFault);
    ClickStart();
    EXPECT_TRUE(program->test.TestRunning);
}

TEST_F(TestingTest, AnEmptyNameAsksAgainWithRetryAndGivesUpWithCancel) {
    // The trailing space is part of the box's text and must match.
    const char* text = "No name has been entered. Click Retry to enter a \r\nname or Cancel to exit. ";
    // Focus can only be checked once the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    program->tm.TestApplicantOption = true;
    frmPassword* pw = Applicant(QString());
    prompter.Expect(Box(text, Answer::Retry, Buttons::RetryCancel, Icon::None, "No Name Entered"));
    ClickStart();
    // Retry keeps the same window, puts the focus in the name field and leaves the option on.
    EXPECT_EQ(program->windows.passwordIfOpen(), pw);
    EXPECT_TRUE(pw->txtApplicant()->hasFocus());
    EXPECT_TRUE(program->tm.TestApplicantOption);

    prompter.Expect(Box(text, Answer::Cancel, Buttons::RetryCancel, Icon::None, "No Name Entered"));
    ClickStart();
    // Cancel closes the window and turns the option off.
    EXPECT_EQ(program->windows.passwordIfOpen(), nullptr);
    EXPECT_FALSE(program->tm.TestApplicantOption);
    EXPECT_FALSE(program->test.TestRunning);
}

TEST_F(TestingTest, AnExistingFileIsKeptWithNoAndBlankedWithYes) {
    // 1200 bytes, more than a results file, so the overwrite is seen to shrink the file as well as
    // blank it.
    QFile old(QString::fromStdString(FilePath("Ann.vtr")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(std::string(1200, 'x').c_str());
    old.close();
    const auto ask = [](voltaris::Answer a) {
        return Box("File already exists, Over-write?", a, Buttons::YesNo, Icon::Question, "Duplicate File Name Exists");
    };
    Applicant(QStringLiteral("Ann"));
    prompter.Expect(ask(Answer::No));
    ClickStart();
    EXPECT_FALSE(program->test.TestRunning);
    EXPECT_EQ(Bytes("Ann.vtr"), std::string(1200, 'x'));

    Pick(3);
    prompter.Expect(ask(Answer::Yes));
    prompter.Expect(kFirstFault);
    ClickStart();
    EXPECT_TRUE(program->test.TestRunning);
    // Yes leaves exactly 1110 spaces: the old 1200 bytes are cut, not just overwritten at the
    // front.
    EXPECT_EQ(Bytes("Ann.vtr"), std::string(1110, ' '));
}

// Two seats of a training room write into one shared folder and take the
// same applicant's name: the second is asked, as for any file that is
// there, and its No leaves the first seat's running test untouched.
TEST_F(TestingTest, TwoSeatsTakingOneNameInASharedFolderOneGetsTheFileAndTheOtherIsAsked) {
    // A subfolder that both programs use for results.
    const std::string share = folder() + "share/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(share)));
    program->shell.ResultsFolder = share;

    // The other seat: a program of its own, in a folder of its own.
    QTemporaryDir seatFolder;
    ASSERT_TRUE(seatFolder.isValid());
    // The seat gets its own circuit description so its start-up succeeds.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Circuit Description.txt"),
                            seatFolder.filePath(QStringLiteral("Circuit Description.txt"))));
    ScriptedPrompter seatPrompter;
    FixedClock seatClock;
    FixedRandom seatRandom;
    auto seat = std::make_unique<Program>(
        Services{seatPrompter, seatClock, seatRandom, seatFolder.path().toStdString(), [] {}});
    ASSERT_TRUE(StartUp(*seat));
    seat->shell.ResultsFolder = share;
    // The seat takes the name first and writes one record at the front of the shared file.
    ASSERT_EQ(BeginTest(*seat, {"Ann", 3}), TestStart::Started);
    ASSERT_FALSE(WriteAnswerRecord(share + "Ann.vtr", 1, "FU1 Blown", "Correct", "00:00:07"));

    Applicant(QStringLiteral("Ann"));
    prompter.Expect(Box("File already exists, Over-write?", Answer::No, Buttons::YesNo, Icon::Question,
                        "Duplicate File Name Exists"));
    ClickStart();
    EXPECT_FALSE(program->test.TestRunning);
    // The file still holds the seat's record, 40 bytes followed by 1070 spaces, so No left it
    // untouched.
    EXPECT_EQ(Bytes("share/Ann.vtr"), "FU1 Blown           Correct   00:00:07  " + std::string(1070, ' '));
    EXPECT_TRUE(seat->test.TestRunning);

    // A name of its own starts at once.
    Applicant(QStringLiteral("Bo"));
    Pick(1);
    prompter.Expect(kFirstFault);
    ClickStart();
    EXPECT_TRUE(program->test.TestRunning);
    // A new name gets a blank file of 1110 spaces in the shared folder.
    EXPECT_EQ(Bytes("share/Bo.vtr"), std::string(1110, ' '));
    EXPECT_TRUE(seatPrompter.AllAnswered());
    // The seat's test is marked ended by hand before the seat is destroyed, as it was never
    // finished.
    seat->test.TestRunning = false;
    seat.reset();
}

// The results folder on a share that goes away mid-test (unmounted, the
// server down): the answer is told, kept in memory and written with the
// next one once the folder is back; the error log stays on the seat.
TEST_F(TestingTest, AResultsFolderThatGoesAwayMidTestKeepsTheAnswersAndWritesThemWhenItIsBack) {
    const QString room = QString::fromStdString(folder()) + QStringLiteral("room");
    ASSERT_TRUE(QDir().mkpath(room));
    // Results go to a subfolder, and the program's own folder must get no copy.
    program->shell.ResultsFolder = room.toStdString() + "/";
    Start(QStringLiteral("Jo"), 0, 2, 0.5);
    EXPECT_EQ(Bytes("room/Jo.vtr"), std::string(1110, ' '));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("Jo.vtr"))));

    // Renaming the folder away makes the write fail with "No such file or directory".
    ASSERT_TRUE(QDir().rename(room, room + QStringLiteral(".away")));
    clock.time = 0.5 + 10 * kSecond;
    prompter.Expect(kResolved);
    prompter.Expect(Box("The results file \"Jo.vtr\" could not be written (No such file or directory).\r\n"
                        "Notify the Test Master. The program will try again with the next answer.",
                        Answer::Ok, Buttons::Ok, Icon::Warning, "Results File Error"));
    Pick(3);
    Answer(2);
    // The answer is held in memory, and Error.log is written in the program's folder, never in the
    // results folder.
    ASSERT_EQ(program->scoring.unwritten.size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(FilePath("Error.log"))));
    EXPECT_FALSE(QFile::exists(room + QStringLiteral(".away/Error.log")));

    // Another folder chosen meanwhile does not split the test's file.
    program->shell.ResultsFolder = folder();
    ASSERT_TRUE(QDir().rename(room + QStringLiteral(".away"), room));
    clock.time = 0.5 + 20 * kSecond;
    prompter.Expect(kResolved);
    Pick(4);
    Answer(3);
    EXPECT_TRUE(program->scoring.unwritten.empty());
    // The held record lands at byte 0 and the new one at byte 40 in room/Jo.vtr: the file's path
    // was fixed when the test began.
    const std::string bytes = Bytes("room/Jo.vtr");
    EXPECT_EQ(bytes.substr(0, 20), "FU2 Blown           ");
    EXPECT_EQ(bytes.substr(40, 20), "FU3 Blown           ");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("Jo.vtr"))));
}

TEST_F(TestingTest, StartingATestResetsItsStateAndPutsTheFirstProblemIn) {
    // Practice faults before the test do not shorten it.
    Pick(5);
    prompter.Expect(kFirstFault);
    Trigger("mnuTMOptGenFault");
    program->test.CorrectCount = 7;
    // choice 1 gives 10 problems, started at a clock time of 0.25.
    Start(QStringLiteral("Bo Lind"), 1, 5, 0.25);
    const ApplicantTest& t = program->test;
    EXPECT_EQ(t.ResultsFileName, "Bo Lind.vtr");
    EXPECT_EQ(t.ProblemCount, 10);
    EXPECT_EQ(t.ProblemsGiven, 0);
    EXPECT_EQ(t.CorrectCount, 0);
    // The per-problem arrays are sized to ProblemCount, and the first problem's start is the
    // test's start time.
    EXPECT_EQ(t.ProblemStart.size(), 10u);
    EXPECT_EQ(t.ProblemEnd.size(), 10u);
    EXPECT_EQ(t.ProblemElapsed.size(), 10u);
    EXPECT_EQ(t.ProblemStart[0], 0.25);
    EXPECT_EQ(t.TestStartTime, 0.25);
    EXPECT_EQ(m->lst1()->count(), 1);
    EXPECT_EQ(Status1(), QStringLiteral("Random Fault Generated: 1 of 10 Problems"));
    // Generating faults by hand is locked while the test runs, and the options window closes.
    EXPECT_FALSE(Item("mnuTMOptGenFault")->isEnabled());
    EXPECT_EQ(program->windows.passwordIfOpen(), nullptr);
    EXPECT_EQ(Bytes("Bo Lind.vtr"), std::string(1110, ' '));
}

TEST_F(TestingTest, HostileNamesNeverReachOutsideTheFolderOrBringTheProgramDown) {
    // Over-long, dot-only, hidden, blank, accented and dash-led names; only the 300-letter one is
    // refused.
    const QString names[] = {QString(300, QChar('a')), QStringLiteral(".."), QStringLiteral("..."),
                             QStringLiteral(".hidden"), QStringLiteral("   "), QStringLiteral("Zoë Ångström"),
                             QStringLiteral("-rf")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Applicant(name);
        const std::string file = name.toStdString() + ".vtr";
        // Only the 300-letter name is over 200 characters; every other name starts a test.
        if (name.size() > 200) {
            // Longer than a file name may be: told before any file is tried, and the test does not start.
            prompter.Expect(std::string(kNameTooLongMessage));
            Pick(1);
            ClickStart();
            EXPECT_FALSE(program->test.TestRunning);
            continue;
        }
        Pick(1);
        prompter.Expect(kFirstFault);
        ClickStart();
        ASSERT_TRUE(program->test.TestRunning);
        EXPECT_EQ(Bytes(file).size(), 1110u);
        // Each test is ended by a Yes to the exit question, with its completion box, so the next
        // name starts afresh.
        prompter.Expect(Box("An Applicant is still being tested.\r\nDo you really want to exit the application?",
                            Answer::Yes, Buttons::YesNo, Icon::Question, "Voltaris"));
        prompter.Expect(kComplete);
        EXPECT_FALSE(TestQueryUnload(*program));
    }
    // Every file made lies in the program's folder and nowhere above it.
    QDir parent(dir->path());
    parent.cdUp();
    EXPECT_FALSE(QFile::exists(parent.filePath(QStringLiteral(".vtr"))));
    EXPECT_FALSE(QFile::exists(parent.filePath(QStringLiteral("...vtr"))));
}

TEST_F(TestingTest, AFolderThatCannotBeWrittenStartsNoTestAndSaysWhy) {
    // Root ignores permission bits; a folder below a regular file cannot exist.
    program.reset();
    QFile plain(dir->path() + QStringLiteral("/plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The folder lies below a regular file, so the circuit copy fails too and MakeProgramIn queues
    // the start-up's refusal box.
    MakeProgramIn(plain.fileName().toStdString() + "/sub");
    ASSERT_TRUE(StartUp(*program));
    m = program->mainWindow();
    Applicant(QStringLiteral("Ann"));
    // The text is set after Box so the long message can be split across lines.
    ExpectedBox box = Box("", Answer::Ok, Buttons::Ok, Icon::Warning, "Results File Error");
    box.text = "The results file \"Ann.vtr\" cannot be created in the program's folder (Not a directory).\r\n"
               "The test has not been started.";
    prompter.Expect(std::move(box));
    ClickStart();
    EXPECT_FALSE(program->test.TestRunning);
    // Nothing of the test is set up: ProblemCount stays 0, fault generation stays unlocked, and
    // the options window stays open.
    EXPECT_EQ(program->test.ProblemCount, 0);
    EXPECT_TRUE(Item("mnuTMOptGenFault")->isEnabled());
    EXPECT_NE(program->windows.passwordIfOpen(), nullptr);
}

TEST_F(TestingTest, AStartTheDiskRefusesLeavesNoFileBehindAndKeepsAnOldOne) {
    // A full disk: no file may grow past 0 bytes while the start runs.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignored, the
    // write fails with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    none.rlim_cur = 0;
    // Bo already has a file, so Bo's start first asks to overwrite it.
    const std::string oldFile = "an earlier test";
    {
        QFile f(QString::fromStdString(FilePath("Bo.vtr")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oldFile.c_str());
    }
    for (const char* name : {"Ann", "Bo"}) {
        SCOPED_TRACE(name);
        Applicant(QString::fromLatin1(name));
        if (std::string(name) == "Bo")
            prompter.Expect(Box("File already exists, Over-write?", Answer::Yes, Buttons::YesNo, Icon::Question,
                                "Duplicate File Name Exists"));
        // Only the start of the text is checked, since the reason in brackets comes from the
        // system.
        prompter.ExpectStartingWith(Box("The results file \"" + std::string(name) +
                                            ".vtr\" cannot be created in the program's folder (",
                                        Answer::Ok, Buttons::Ok, Icon::Warning, "Results File Error"));
        // The limit is lowered just before the click and restored right after, so only the start's
        // own writes meet it.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
        ClickStart();
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(program->test.TestRunning);
    }
    // The previous handler is put back once both names are done.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("Ann.vtr")))) << "the start made it and takes it away";
    EXPECT_EQ(Bytes("Bo.vtr"), oldFile) << "a file that was there stays";
}

// --- The answer panel -------------------------------------------------------------

TEST_F(TestingTest, TheAnswerPanelHoldsTheTwentySixFaultsAtTheirPlaces) {
    QWidget* list = m->picList();
    EXPECT_EQ(Find<QLabel>(list, "Label2")->text(), QStringLiteral("Click OK after selecting the Correct Answer"));
    EXPECT_TRUE(Find<QLabel>(list, "Label2")->font().bold());
    // Geometry is in pixels, after scaling.
    EXPECT_EQ(Find(list, "cmdAns")->geometry(), QRect(440, 0, 61, 15));
    EXPECT_EQ(Find<QPushButton>(list, "cmdAns")->text(), QStringLiteral("OK"));
    EXPECT_EQ(Find<QPushButton>(list, "cmdReplay")->text(), QStringLiteral("Replay Fault"));
    // Each catalogue entry's option sits at index number − 1, shows answerCaption, and is placed
    // by kAnswerPlaces scaled from twips, 255 twips tall.
    for (const FaultEntry& f : FaultCatalogue()) {
        const int i = f.number - 1;
        SCOPED_TRACE(i);
        QRadioButton* o = Option(i);
        EXPECT_EQ(o->text().toStdString(), f.answerCaption);
        const AnswerPlace& at = kAnswerPlaces[static_cast<std::size_t>(i)];
        EXPECT_EQ(o->geometry(), QRect(program->scale().PxX(at.left), program->scale().PxY(at.top),
                                       program->scale().PxX(at.width), program->scale().PxY(255)));
    }
    // One group: choosing one clears the others.
    QTest::mouseClick(Option(3), Qt::LeftButton);
    // Option 20 names fault 21; choosing it clears option 3, since the group is exclusive.
    QTest::mouseClick(Option(20), Qt::LeftButton);
    EXPECT_FALSE(Option(3)->isChecked());
    EXPECT_TRUE(Option(20)->isChecked());
    EXPECT_EQ(program->scoring.SelectedAnswer, 21);
    // Choosing an option turns the random pick's timer on.
    EXPECT_TRUE(m->Timer1()->isActive());
}

TEST_F(TestingTest, PracticeAnswersAreJudgedButNothingIsCounted) {
    // A practice fault, generated outside an applicant's test.
    Pick(2);
    prompter.Expect(kFirstFault);
    Trigger("mnuTMOptGenFault");
    // A wrong answer (fault 3 for fault 2), then Cancel: charged, yet the fault stays in and the
    // timer stays off.
    ExpectWrong(Answer::Cancel);
    prompter.Expect(kCharged);
    Answer(3);
    EXPECT_EQ(program->cs.FaultCode, "FU2") << "the fault stays in";
    EXPECT_FALSE(m->Timer1()->isActive());
    prompter.Expect(kResolved);
    // The right answer clears the fault, but outside a test nothing is counted.
    Answer(2);
    EXPECT_EQ(program->cs.FaultCode, "");
    EXPECT_EQ(program->test.CorrectCount, 0);
    EXPECT_EQ(program->test.ProblemsGiven, 0);
}

// Each way of choosing an option: the one the user sees chosen is judged.
TEST_F(TestingTest, TheAnswerJudgedIsTheOptionShownAsChosenWhateverChoseIt) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // All options share one QButtonGroup, reached through the first.
    const auto* group = Option(0)->group();
    ASSERT_NE(group, nullptr);
    // Mouse, keyboard and accessibility routes, each of which must choose option 9.
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"mouse", [this] { QTest::mouseClick(Option(9), Qt::LeftButton); }},
        // No option is chosen yet: the arrow that lands on one chooses it.
        {"arrow key",
         [this] {
             Option(8)->setFocus();
             QTest::keyClick(Option(8), Qt::Key_Down);
             EXPECT_TRUE(Option(9)->hasFocus());
         }},
        {"screen reader's toggle",
         [this] {
             QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Option(9));
             a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
    };
    for (const auto& [route, choose] : routes) {
        SCOPED_TRACE(route);
        // Nothing chosen, and nothing remembered from before.
        auto* g = const_cast<QButtonGroup*>(group);
        if (QAbstractButton* chosen = g->checkedButton()) {
            g->setExclusive(false);
            chosen->setChecked(false);
            g->setExclusive(true);
        }
        program->scoring.SelectedAnswer = 0;
        m->Timer1()->stop();
        program->scoring.GivenFaults.clear();  // the same fault again
        Pick(10);            // R1.1 Welded Shut, option 9
        prompter.Expect(kFirstFault);
        Trigger("mnuTMOptGenFault");
        ASSERT_EQ(program->cs.FaultNumber, 10);
        choose();
        EXPECT_TRUE(Option(9)->isChecked());
        EXPECT_EQ(program->scoring.SelectedAnswer, 10);
        EXPECT_TRUE(m->Timer1()->isActive()) << "choosing an option starts the random pick";
        prompter.Expect(kResolved);
        // OK clears the fault, which shows the chosen option was judged right.
        QTest::mouseClick(Find<QPushButton>(m->picList(), "cmdAns"), Qt::LeftButton);
        EXPECT_EQ(program->cs.FaultCode, "");
    }
    // With an option chosen the arrows move the choice, as in any radio group.
    Option(9)->setFocus();
    QTest::keyClick(Option(9), Qt::Key_Down);
    EXPECT_TRUE(Option(10)->isChecked());
    EXPECT_EQ(program->scoring.SelectedAnswer, 11);
}

// One way through a problem: the answer to each "Wrong Answer" box, whether a right answer
// follows, and the result and counts expected after it.
struct TriesCase {
    const char* name;
    // The rows read as follows. A Cancel at any try ends the problem Incorrect and not completed.
    // Three Retries end it with the "too many" box, counted as completed with three changes. Each
    // Retry before a right answer counts one change.
    std::vector<voltaris::Answer> wrongAnswers;  // the user's answer to each "Wrong Answer" box
    bool thenRight;
    const char* result;
    int correct, completed, modified;
};

// clang-format off
const TriesCase kTriesCases[] = {
    {"RightAtOnce",          {},                                          true,  "Correct",   1, 1, 0},
    {"RetryTwiceThenRight",  {Answer::Retry, Answer::Retry},             true,  "Correct",   1, 1, 2},
    {"RetryThreeTimes",      {Answer::Retry, Answer::Retry, Answer::Retry}, false, "Incorrect", 0, 1, 3},
    {"Cancel",               {Answer::Cancel},                           false, "Incorrect", 0, 0, 0},
    {"RetryThenCancel",      {Answer::Retry, Answer::Cancel},            false, "Incorrect", 0, 0, 1},
};
// clang-format on

class ThreeTriesTest : public TestingTest, public ::testing::WithParamInterface<TriesCase> {};

TEST_P(ThreeTriesTest, RecordsTheFirstProblemAndMovesOn) {
    const TriesCase& c = GetParam();
    // Fault 10 starts at 0.5 and is answered 95 s later, which the record shows as 00:01:35.
    Start(QStringLiteral("Cy"), 0, 10);  // R1.1 Welded Shut
    clock.time = 0.5 + 95 * kSecond;
    for (std::size_t i = 0; i < c.wrongAnswers.size(); ++i) {
        ExpectWrong(c.wrongAnswers[i]);
        // The boxes come in this order: the wrong-answer box, the charge if cancelled, then the
        // "too many" box after the third try.
        if (c.wrongAnswers[i] == Answer::Cancel) prompter.Expect(kCharged);
        if (i == 2) prompter.Expect(kTooMany);
        // The answer that ends the problem also picks the next one, so the pick is scripted before
        // it.
        if (i + 1 == c.wrongAnswers.size() && !c.thenRight) Pick(11);  // the next problem
        // The option of fault 1 is always wrong for fault 10.
        Answer(1);
    }
    if (c.thenRight) {
        prompter.Expect(kResolved);
        Pick(11);
        Answer(10);
    }
    const ApplicantTest& t = program->test;
    EXPECT_EQ(t.ProblemsGiven, 1);
    EXPECT_EQ(t.CorrectCount, c.correct);
    EXPECT_EQ(t.CompletedCount, c.completed);
    EXPECT_EQ(t.AnswerModifiedCount, c.modified);
    EXPECT_EQ(t.AnswerResult, c.result);
    // The next record goes at byte 41, counting from 1, after one 40-byte record.
    EXPECT_EQ(t.ResultsWritePos, 41);
    EXPECT_EQ(program->scoring.WrongTries, 0) << "no tries carried into the next problem";
    EXPECT_EQ(program->cs.FaultCode, "R1.1.PC");
    EXPECT_EQ(Status1(), QStringLiteral("Random Fault Generated: 2 of 3 Problems"));
    // A record is the problem's name and result padded together to 30 bytes, then the time padded
    // to 10.
    std::string record = std::string("R1.1 Welded Shut    ") + c.result;
    record.resize(30, ' ');
    record += "00:01:35  ";
    EXPECT_EQ(Bytes("Cy.vtr").substr(0, 40), record);
    EXPECT_EQ(Bytes("Cy.vtr").size(), 1110u);
}

INSTANTIATE_TEST_SUITE_P(Tries, ThreeTriesTest, ::testing::ValuesIn(kTriesCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The worked example, through the answer panel, byte for byte.
TEST_F(TestingTest, AThreeProblemTestLeavesTheWorkedExampleInItsFile) {
    // 10 × 3600 seconds after midnight.
    const double t0 = 10 * 3600 * kSecond;  // 10:00:00
    Start(QStringLiteral("Dee Ray"), 0, 2, t0);
    clock.time = t0 + 95 * kSecond;  // FU2 Blown solved in 1:35
    prompter.Expect(kResolved);
    Pick(12);
    Answer(2);
    EXPECT_EQ(Status1(), QStringLiteral("Random Fault Generated: 2 of 3 Problems"));
    clock.time = t0 + (95 + 250) * kSecond;  // R1.2 Welded Shut given up after 4:10
    ExpectWrong(Answer::Cancel);
    prompter.Expect(kCharged);
    Pick(26);
    Answer(13);
    EXPECT_EQ(Status1(), QStringLiteral("Random Fault Generated: 3 of 3 Problems"));
    // One wrong try (option 25 for fault 26), then Retry.
    clock.time = t0 + (95 + 250 + 60) * kSecond;
    ExpectWrong(Answer::Retry);
    Answer(25);
    clock.time = t0 + (95 + 250 + 125) * kSecond;  // Valve Spool Stuck solved in 2:05
    prompter.Expect(kResolved);
    prompter.Expect(kComplete);
    Answer(26);

    // Three 40-byte records, spaces up to byte 1040, then seven 10-byte totals: 120 + 920 + 70 =
    // 1110. 66 is 2 correct of 3 as a whole percentage, 00:07:50 is 95 + 250 + 125 seconds,
    // 00:03:55 is half of that, and the last 1 is the one retried problem.
    std::string golden;
    const auto field = [&golden](const std::string& text, std::size_t width) {
        golden += text + std::string(width - text.size(), ' ');
    };
    field("FU2 Blown", 20), field("Correct", 10), field("00:01:35", 10);
    field("R1.2 Welded Shut", 20), field("Incorrect", 10), field("00:04:10", 10);
    field("Valve Spool Stuck", 20), field("Correct", 10), field("00:02:05", 10);
    golden += std::string(1040 - 120, ' ');
    for (const char* total : {"3", "2", "2", "66", "00:07:50", "00:03:55", "1"}) field(total, 10);
    ASSERT_EQ(golden.size(), 1110u);
    EXPECT_EQ(Bytes("Dee Ray.vtr"), golden);

    const ApplicantTest& t = program->test;
    EXPECT_FALSE(t.TestRunning);
    // The write position is back at 1 for the next test, and generation is unlocked again.
    EXPECT_EQ(t.ResultsWritePos, 1);
    EXPECT_TRUE(Item("mnuTMOptGenFault")->isEnabled());
    EXPECT_EQ(program->cs.FaultCode, "");

    std::string degree;
    // ReadResults parses the file back; the degree of each row and the grade come from the
    // program's own tables.
    const ResultsRead read = ReadResults(folder(), "Dee Ray.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].degree, "Elementary");
    EXPECT_EQ(read.rows[1].degree, "Difficult");
    EXPECT_EQ(read.rows[2].degree, "Difficult");
    EXPECT_EQ(read.grade, "D+");
}

TEST_F(TestingTest, ASecondStartWhileATestRunsIsRefusedAndBothFilesReadBack) {
    Start(QStringLiteral("Ann"), 0, 3);
    prompter.Expect(kResolved);
    Pick(5);
    Answer(3);
    // The Test Master tries to start another applicant meanwhile.
    Applicant(QStringLiteral("Bob"), 1);
    prompter.Expect(Box("An applicant is already being tested. A new test can be started\r\n"
                        "once that test has ended.",
                        Answer::Ok, Buttons::Ok, Icon::Warning, "Voltaris"));
    ClickStart();
    EXPECT_TRUE(program->test.TestRunning);
    EXPECT_EQ(program->test.ResultsFileName, "Ann.vtr");
    EXPECT_EQ(program->test.ProblemCount, 3);
    EXPECT_EQ(program->cs.FaultNumber, 5) << "the running problem keeps its fault";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("Bob.vtr"))));
    // The options window is closed before the running test goes on.
    program->windows.passwordIfOpen()->close();
    prompter.Expect(kResolved);
    Pick(7);
    Answer(5);
    prompter.Expect(kResolved);
    prompter.Expect(kComplete);
    Answer(7);

    // The next test writes from its first record again.
    Start(QStringLiteral("Bob"), 0, 2);
    for (int fault : {2, 4, 6}) {
        prompter.Expect(kResolved);
        if (fault < 6) Pick(fault + 2);
        else prompter.Expect(kComplete);
        Answer(fault);
    }
    const std::pair<const char*, std::vector<std::string>> files[] = {
        {"Ann.vtr", {"FU3 Blown", "PB1 Poor Contacts", "PB2 Poor Contacts"}},
        {"Bob.vtr", {"FU2 Blown", "PB1 Welded Shut", "PB2 Welded Shut"}},
    };
    for (const auto& [name, problems] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Bytes(name).size(), 1110u);
        EXPECT_EQ(Bytes(name).substr(0, 9), problems[0].substr(0, 9));
        std::string degree;
        const ResultsRead read = ReadResults(folder(), name, degree);
        ASSERT_EQ(read.status, ReadStatus::Ok);
        ASSERT_EQ(read.rows.size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(read.rows[r].name, problems[r]);
        // The third total reads 3 in both files.
        EXPECT_EQ(read.totals[2], "3");
    }
}

TEST_F(TestingTest, EveryLockOfTheTestMasterComesOffAtTheEnd) {
    Start(QStringLiteral("Eve"), 0, 1);
    // The Test Master's locks are set by hand before any answer, and the fault label is hidden.
    for (const char* item : {"mnuTMOptShowFault", "mnuTMOptEnableSW", "mnuSWFaultList", "mnuTMOptESNums",
                             "mnuOptCripple", "mnuOptClearFaults"})
        program->menus.SetEnabled(item, false);
    program->menus.ShowSecond("mnuTMOptShowFault");
    m->lbl(2)->hide();
    program->scoring.SelectedAnswer = 0;
    for (int fault : {1, 2, 3}) {
        prompter.Expect(kResolved);
        if (fault < 3) Pick(fault + 1);
        if (fault == 3) prompter.Expect(kComplete);
        Answer(fault);
    }
    // At the end every item is unlocked again, the Show Fault item has its caption back, and the
    // fault label is shown.
    for (const char* item : {"mnuTMOptGenFault", "mnuTMOptShowFault", "mnuTMOptEnableSW", "mnuSWFaultList",
                             "mnuTMOptESNums", "mnuOptCripple", "mnuOptClearFaults"})
        EXPECT_TRUE(Item(item)->isEnabled()) << item;
    EXPECT_EQ(Item("mnuTMOptShowFault")->text(), QStringLiteral("Hide Fault Condition"));
    EXPECT_TRUE(m->lbl(2)->isVisible());
}

// --- Leaving during a test ------------------------------------------------------------

constexpr const char* kStillTesting = "An Applicant is still being tested.\r\nDo you really want to exit the application?";

TEST_F(TestingTest, ClosingDuringATestAsksNoKeepsItAndYesWritesTheTotals) {
    // choice 1 gives 10 problems; fault 6 is solved in 30 s.
    Start(QStringLiteral("Flo"), 1, 6, 0.5);
    clock.time = 0.5 + 30 * kSecond;
    prompter.Expect(kResolved);
    Pick(7);
    Answer(6);
    prompter.Expect(Box(kStillTesting, Answer::No, Buttons::YesNo, Icon::Question, "Voltaris"));
    // Closing asks first; No keeps the window shown, the test running, and the quit hook
    // untouched.
    m->close();
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(program->test.TestRunning);
    EXPECT_EQ(quitCalls, 0);

    clock.time = 0.5 + 90 * kSecond;
    prompter.Expect(Box(kStillTesting, Answer::Yes, Buttons::YesNo, Icon::Question, "Voltaris"));
    prompter.Expect(kComplete);
    // Exit with Yes ends the test, writing its totals, then quits once.
    Trigger("mnuOpenExit");
    EXPECT_EQ(quitCalls, 1);
    const std::string bytes = Bytes("Flo.vtr");
    ASSERT_EQ(bytes.size(), 1110u);
    // The second record's 40 bytes stay blank, since that problem was open at the exit.
    EXPECT_EQ(bytes.substr(40, 40), std::string(40, ' ')) << "no record for the problem never answered";
    std::string degree;
    const ResultsRead read = ReadResults(folder(), "Flo.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.rows.size(), 10u);
    // 10 problems with 1 correct gives 10 percent, and 00:01:30 runs from the start to the exit.
    EXPECT_EQ(read.totals, (std::array<std::string, 7>{"10", "1", "1", "10", "00:01:30", "00:01:30", "0"}));
    EXPECT_EQ(read.grade, "F");
}

TEST_F(TestingTest, ATestWithNothingCompletedStillClosesAndReads) {
    // Fault 8 is answered wrongly and given up after 20 s, so nothing is completed.
    Start(QStringLiteral("Gus"), 0, 8, 0.5);
    clock.time = 0.5 + 20 * kSecond;
    ExpectWrong(Answer::Cancel);
    prompter.Expect(kCharged);
    Pick(9);
    Answer(1);
    prompter.Expect(Box(kStillTesting, Answer::Yes, Buttons::YesNo, Icon::Question, "Voltaris"));
    prompter.Expect(kComplete);
    EXPECT_FALSE(TestQueryUnload(*program));
    EXPECT_FALSE(program->test.TestRunning);
    EXPECT_TRUE(Item("mnuTMOptGenFault")->isEnabled());
    std::string degree;
    const ResultsRead read = ReadResults(folder(), "Gus.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.rows[0].name, "PB3 Welded Shut");
    // With nothing completed, the counts and the second time read 0 and 00:00:00, and the file
    // still reads back Ok.
    EXPECT_EQ(read.totals, (std::array<std::string, 7>{"3", "0", "0", "0", "00:00:20", "00:00:00", "0"}));
}

TEST_F(TestingTest, AProblemAcrossMidnightTakesItsRealTime) {
    const double late = 1.0 - 30 * kSecond;  // 23:59:30
    // The problem starts 30 s before midnight.
    Start(QStringLiteral("Hal"), 0, 14, late);
    clock.time = 40 * kSecond;  // 00:00:40
    prompter.Expect(kResolved);
    Pick(15);
    Answer(14);
    // 30 s before midnight plus 40 s after makes 70 s, which reads 00:01:10 in the first record's
    // time field at byte 30.
    EXPECT_EQ(Bytes("Hal.vtr").substr(30, 8), "00:01:10");
}

TEST_F(TestingTest, ARecordThatCannotBeWrittenIsToldLoggedAndWrittenWithTheNext) {
    Start(QStringLiteral("Ivy"), 0, 20, 0.5);
    // The file is replaced by a folder right after the start.
    PutAFolderInPlaceOf("Ivy.vtr");
    clock.time = 0.5 + 10 * kSecond;
    prompter.Expect(kResolved);
    ExpectedBox told = Box("", Answer::Ok, Buttons::Ok, Icon::Warning, "Results File Error");
    told.text = "The results file \"Ivy.vtr\" could not be written (Is a directory).\r\n"
                "Notify the Test Master. The program will try again with the next answer.";
    prompter.Expect(told);
    Pick(21);
    Answer(20);
    // The problem counter advances though its record was not written.
    EXPECT_EQ(program->test.ProblemsGiven, 1);
    QFile log(QString::fromStdString(folder() + "Error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith("An error occurred in RecordAnswer.\r\n"));

    // Once the file is back, the next answer writes the held record at byte 0 and the new one at
    // byte 40.
    PutTheFileBack("Ivy.vtr");
    clock.time = 0.5 + 25 * kSecond;
    prompter.Expect(kResolved);
    Pick(22);
    Answer(21);
    const std::string bytes = Bytes("Ivy.vtr");
    EXPECT_EQ(bytes.substr(0, 20), "R2.3 Welded Shut    ");
    EXPECT_EQ(bytes.substr(40, 20), "R2.3 Poor Contacts  ");
    EXPECT_EQ(bytes.size(), 1110u);
}

// The results folder turns read-only during a test (a share remounted, a
// disk taken away): the answers are held back and written once it can be
// written again, the end of the test included, asked for by Retry.
TEST_F(TestingTest, AFolderThatTurnsReadOnlyMidTestLosesNoAnswerAndTheEndIsWrittenOnRetry) {
    Start(QStringLiteral("Jo"), 0, 2, 0.5);
    const QString path = QString::fromStdString(FilePath("Jo.vtr"));
    clock.time = 0.5 + 10 * kSecond;
    prompter.Expect(kResolved);
    Pick(3);
    // The first answer is written normally, before the folder changes.
    Answer(2);  // written

    const QFileDevice::Permissions before = QFile::permissions(path);
    // Read-only for its owner, so a user who is not root cannot write it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));  // for a user who is not root
    auto readOnly = std::make_unique<test_support::ReadOnlyFolder>(folder());
    // An empty problem() means the read-only folder took effect.
    ASSERT_EQ(readOnly->problem(), "");
    // Makes the folder and the file writable again; it runs as the second retry box's action.
    const auto writable = [&] {
        readOnly.reset();
        ASSERT_TRUE(QFile::setPermissions(path, before));
    };
    // Root meets the read-only mount, anyone else the file's own bits.
    const std::string reason = std::generic_category().message(::geteuid() == 0 ? EROFS : EACCES);
    clock.time = 0.5 + 20 * kSecond;
    prompter.Expect(kResolved);
    prompter.Expect(Box("The results file \"Jo.vtr\" could not be written (" + reason +
                            ").\r\nNotify the Test Master. The program will try again with the next answer.",
                        Answer::Ok, Buttons::Ok, Icon::Warning, "Results File Error"));
    Pick(4);
    // The second answer is held back, yet counted as given.
    Answer(3);  // held back
    EXPECT_EQ(program->test.ProblemsGiven, 2);

    clock.time = 0.5 + 30 * kSecond;
    prompter.Expect(kResolved);
    prompter.Expect(kComplete);
    // Still read-only at the end: asked once, Retry while it still fails, then again once it can be written.
    ExpectedBox retry = Box("The results file \"Jo.vtr\" could not be written (" + reason +
                                ").\r\nThe end of this test is not saved yet. Click Retry once the folder can be "
                                "written again, or Cancel to leave it unsaved.",
                            Answer::Retry, Buttons::RetryCancel, Icon::Warning, "Results File Error");
    // Two retry boxes: the first Retry fails again while the folder is still read-only, and the
    // second box makes it writable before its Retry.
    prompter.Expect(retry);
    retry.whileShown = writable;
    prompter.Expect(retry);
    Answer(4);
    EXPECT_FALSE(program->test.TestRunning);
    EXPECT_TRUE(program->scoring.unwritten.empty());

    const std::string bytes = Bytes("Jo.vtr");
    EXPECT_EQ(bytes.substr(0, 20), "FU2 Blown           ");
    EXPECT_EQ(bytes.substr(40, 20), "FU3 Blown           ");
    EXPECT_EQ(bytes.substr(80, 20), "PB1 Welded Shut     ");
    // The totals hold 3 problems at byte 1040 and 100 percent at byte 1070, for 3 correct of 3.
    EXPECT_EQ(bytes.substr(1040, 10), "3         ");
    EXPECT_EQ(bytes.substr(1070, 10), "100       ");
    EXPECT_EQ(bytes.size(), 1110u);
}

TEST_F(TestingTest, AnEndThatCannotBeWrittenWhileTheProgramClosesSaysItIsNotSaved) {
    Start(QStringLiteral("Kit"), 0, 2, 0.5);
    // The file is out of reach before the test ends.
    PutAFolderInPlaceOf("Kit.vtr");
    prompter.Expect(Box("The results file \"Kit.vtr\" could not be written (Is a directory).\r\nNotify the Test "
                        "Master. The end of this test is not saved.",
                        Answer::Ok, Buttons::Ok, Icon::Warning, "Results File Error"));
    EndTest(*program, false);  // a logout: no one to ask again
    EXPECT_FALSE(program->test.TestRunning);
    // The file is put back once the box has come.
    PutTheFileBack("Kit.vtr");
}

// --- The keyboard alone ---------------------------------------------------------------

// The Test Master logs in and starts a test, and the applicant takes it,
// with keys only: each key goes to the control that has the focus, or to
// the menu that is open, as the keyboard's do.
class KeyboardOnlyTest : public TestingTest {
protected:
    // StartedProgramTest's SetUp is skipped, so Admin.txt can hold the quick hashed password line
    // before the start, and the login checks what the folder holds.
    void SetUp() override {
        ProgramTest::SetUp();
        QFile admin(dir->path() + QStringLiteral("/Admin.txt"));
        ASSERT_TRUE(admin.open(QIODevice::WriteOnly));
        admin.write((QuickHashedLine(kTestMasterPassword) + "\n").c_str());
        admin.close();
        StartProgram();
        m = program->mainWindow();
        m->Timer1()->stop();  // the picks come from the test's dice
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    }
    // An open popup menu takes the keys before the focused control, as on a desktop.
    static QWidget* Target() {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        return QApplication::focusWidget();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = Target();
        ASSERT_NE(target, nullptr) << "nothing has the focus";
        QTest::keyClick(target, key, modifiers);
    }
    void Type(const QString& text) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Tab until `w` has the focus.
    void TabTo(QWidget* w) {
        // At most 80 Tabs, so a control Tab never reaches fails the test instead of looping
        // forever.
        for (int i = 0; i < 80 && QApplication::focusWidget() != w; ++i) Key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w) << "Tab never reaches " << w->objectName().toStdString();
    }
    // Tab into the answer list, then the arrows to the option, Space to choose it.
    void ChooseAnswer(int fault) {
        QWidget* target = Option(fault - 1);
        // The focus is on a radio button inside the answer panel.
        const auto inList = [this] {
            return qobject_cast<QRadioButton*>(QApplication::focusWidget()) &&
                   m->picList()->isAncestorOf(QApplication::focusWidget());
        };
        for (int i = 0; i < 80 && !inList(); ++i) Key(Qt::Key_Tab);
        ASSERT_TRUE(inList()) << "Tab never reaches the answer list";
        for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i) {
            const QPoint at = QApplication::focusWidget()->pos(), to = target->pos();
            // A column more than 5 px away calls for Left or Right; otherwise Up or Down moves
            // within the column.
            Key(to.x() > at.x() + 5   ? Qt::Key_Right
                : to.x() < at.x() - 5 ? Qt::Key_Left
                : to.y() > at.y()     ? Qt::Key_Down
                                      : Qt::Key_Up);
        }
        ASSERT_EQ(QApplication::focusWidget(), target);
        Key(Qt::Key_Space);
        ASSERT_TRUE(Option(fault - 1)->isChecked());
    }
    void PressOk() {
        // Tab to the OK button, then Space presses it.
        TabTo(Find(m->picList(), QStringLiteral("cmdAns")));
        Key(Qt::Key_Space);
    }
};

TEST_F(KeyboardOnlyTest, ATestMasterStartsATestAndAnApplicantTakesItWithTheKeyboardAlone) {
    // Alt+E opens "T&est Master"; the arrows and Enter choose the login.
    Key(Qt::Key_E, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The menu is activated while it is open, as on a desktop: the password
    // check runs the event loop later, which must not find that still queued.
    QCoreApplication::processEvents();
    // Down until the login item is active, at most 10 times, then Return chooses it.
    for (int i = 0; i < 10 && menu->activeAction() != Item("mnuTMOptLogin"); ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    frmPassword* pw = program->windows.passwordIfOpen();
    ASSERT_NE(pw, nullptr);
    // Typed into the password field, which has the focus; Return starts the check.
    Type(QStringLiteral("kumquats"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(CheckAnswered(pw));
    TabTo(pw->chkOptions(6));
    Key(Qt::Key_Space);  // "Test an Applicant"
    // Turning the option on moves the focus to the name field, and Return then moves it to the
    // start button.
    ASSERT_EQ(QApplication::focusWidget(), pw->txtApplicant());
    Type(QStringLiteral("Kay"));
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), pw->cmdApplicant());
    Pick(3);
    prompter.Expect(kFirstFault);
    Key(Qt::Key_Space);  // "Start Test Now"
    ASSERT_TRUE(program->test.TestRunning);

    // The machine from the keys: In held with F5, the probe moved by the arrows.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(program->cs.PB2Held);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_FALSE(program->cs.PB2Held);

    // Each answer is chosen by the keys; the next fault is picked before OK, and the last shows
    // the completion box.
    const int faults[] = {3, 17, 22};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(faults[i]);
        ChooseAnswer(faults[i]);
        prompter.Expect(kResolved);
        if (i < 2)
            Pick(faults[i + 1]);
        else
            prompter.Expect(kComplete);
        PressOk();
    }
    EXPECT_FALSE(program->test.TestRunning);
    const std::string bytes = Bytes("Kay.vtr");
    ASSERT_EQ(bytes.size(), 1110u);
    EXPECT_EQ(bytes.substr(0, 30), "FU3 Blown           Correct   ");
    // Byte 1050 holds the count of correct answers.
    EXPECT_EQ(bytes.substr(1050, 10), "3         ") << "three correct";
}

}  // namespace
}  // namespace voltaris::test_support
