// Random faults, the applicant's test and the answer panel.

#include "testing/testing_routines.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "app/controls.h"
#include "app/error_log.h"
#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "panel/circuit_routines.h"
#include "core/fault_catalogue.h"
#include "instruments/instrument_routines.h"
#include "testing/answer_panel.h"
#include "testing/results_file.h"

namespace voltaris {
namespace {

constexpr int kFaultCount = static_cast<int>(kFaultCatalogue.size());

constexpr const char* kFirstFaultMessage =
    "A random fault has been generated for you to solve for.\r\n"
    "Operate the push-button control to see the malfunction\r\n"
    "and use the various testing probes to resolve the problem.";
constexpr const char* kWrongAnswerMessage =
    "Wrong answer. Select Retry to try this fault again \r\n"
    "or Cancel to go to the next fault. If you choose \r\n"
    " Cancel, you will be charged with an Incorrect Answer.";
constexpr const char* kTooManyWrongMessage =
    "Sorry. Too many wrong answers. You have been \r\ncharged for an Incorrect Answer.";
constexpr const char* kTestAlreadyRunningMessage =
    "An applicant is already being tested. A new test can be started\r\n"
    "once that test has ended.";
constexpr const char* kStillTestingMessage =
    "An Applicant is still being tested.\r\nDo you really want to exit the application?";

std::int32_t Draw(Program& p) {
    return static_cast<std::int32_t>(std::floor(p.random().Next() * kFaultCount)) + 1;
}

bool AlreadyGiven(const std::vector<std::int32_t>& given, std::int32_t number) {
    return std::find(given.begin(), given.end(), number) != given.end();
}

// lst1 shows the faults given, one number a line.
void ShowGivenFaults(Program& p) {
    QListWidget* list = p.mainWindow()->lst1();
    list->clear();
    for (const std::int32_t n : p.scoring.GivenFaults) list->addItem(QString::number(n));
}

template <class T>
void CountUp(T& count) {
    if (count < std::numeric_limits<T>::max()) ++count;
}

// The running test's file, in the folder it started in.
std::string ResultsPath(const Program& p) {
    return (p.test.ResultsFolder.empty() ? p.shell.ResultsFolder : p.test.ResultsFolder) + p.test.ResultsFileName;
}

// A write that failed is told at once and logged; the test goes on.
// `later` says what becomes of it: "The program will try again with the
// next answer." while the test goes on.
void ReportWriteFailure(Program& p, const char* what, const WriteError& error,
                        std::string_view later = "The program will try again with the next answer.") {
    AppendErrorLog(p.shell.DataFolder, ErrorLogEntry(what, error.number, error.description));
    p.Box("The results file \"" + p.test.ResultsFileName + "\" could not be written (" + error.description +
              ").\r\nNotify the Test Master. " + std::string(later),
          Buttons::Ok, Icon::Warning, "Results File Error");
}

// Records that failed before go first, so none is lost while the disk lets us write.
std::optional<WriteError> WriteUnwrittenRecords(Program& p) {
    auto& unwritten = p.scoring.unwritten;
    while (!unwritten.empty()) {
        const UnwrittenRecord& r = unwritten.front();
        if (auto error = WriteAnswerRecord(ResultsPath(p), r.writePos, r.problemName, r.result, r.elapsed))
            return error;
        unwritten.erase(unwritten.begin());
    }
    return std::nullopt;
}

// An answer option: the arrow keys choose the option they move to, as in
// any radio group, also while none is chosen yet (Qt then only moves the
// focus). Choosing by key is a click, so the mouse's routine runs.
class AnswerOption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QRadioButton::keyPressEvent(e);
        switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right: break;
            default: return;
        }
        auto* to = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (to && to != this && to->group() == group() && !to->isChecked()) to->click();
    }
};

// The locks of the Test Master's options come off with the end of a test.
void LiftTestLocks(Program& p) {
    for (const char* item : {"mnuTMOptGenFault", "mnuTMOptShowFault", "mnuTMOptEnableSW", "mnuSWFaultList",
                             "mnuTMOptESNums", "mnuOptCripple", "mnuOptClearFaults"})
        p.menus.SetEnabled(item, true);
    p.menus.ShowFirst("mnuTMOptShowFault");  // "Hide Fault Condition"
    p.mainWindow()->lbl(2)->show();
}

}  // namespace

// ---------------------------------------------------------------------------
// Random faults.

void Timer1Tick(Program& p) { p.scoring.RandomPick = Draw(p); }

void GenerateRandomFault(Program& p) {
    frmMain* m = p.mainWindow();
    m->Timer1()->CatchUp();  // the ticks that fell due since the last fault
    std::vector<std::int32_t>& given = p.scoring.GivenFaults;
    for (;;) {
        if (std::ssize(given) >= kFaultCount) {
            p.Box("26 Faults Generated");
            given.clear();
            ShowGivenFaults(p);
            return;
        }
        const std::int32_t candidate = p.scoring.RandomPick;
        p.cs.FaultNumber = candidate;
        // A repeat, or no pick yet, is replaced straight from the generator.
        if (candidate < 1 || candidate > kFaultCount || AlreadyGiven(given, candidate)) {
            p.scoring.RandomPick = Draw(p);
            continue;
        }
        given.push_back(candidate);
        ShowGivenFaults(p);
        break;
    }
    if (!p.presence.ESOpen) p.windows.ES();
    if (!p.presence.HSOpen) p.windows.HS();
    if (!p.inst.WireNumbersShown) ToggleWireNumbers(p);
    ResetCircuit(p);
    FaultCodeFromNumber(p);
    ApplyFault(p);
    p.scoring.WrongTries = 0;
    // ApplyFault put up "Random Fault Generated", with "n of m Problems" during a test.
    m->lbl(1)->show();
    if (given.size() == 1) {
        p.Box(kFirstFaultMessage);
        const double now = p.clock().TimeOfDay();
        if (!p.test.ProblemStart.empty()) p.test.ProblemStart[0] = now;
        p.test.TestStartTime = now;
        // A test ended while the box was up (a logout) stays ended with no time taken.
        if (p.test.TestRunning) p.test.TestClockStarted = true;
    }
}

bool FileNameHasBadChar(Program& p, const std::string& name) {
    // The folder's own limit; 255 bytes where it cannot be asked.
    const long limit = ::pathconf(p.shell.ResultsFolder.c_str(), _PC_NAME_MAX);
    const FileNameFit fit = CheckFileName(name, limit > 0 ? static_cast<std::size_t>(limit) : 255);
    if (HasForbiddenFileChar(name) || fit == FileNameFit::BadCharacter) {
        p.Box(std::string(kForbiddenCharMessage));
        return true;
    }
    if (fit == FileNameFit::TooLong) {
        p.Box(std::string(kNameTooLongMessage));
        return true;
    }
    return false;
}

TestStart BeginTest(Program& p, const ApplicantEntry& entry) {
    // The running test keeps its fault, its file and its place in the file.
    if (p.test.TestRunning) {
        p.Box(std::string(kTestAlreadyRunningMessage), Buttons::Ok, Icon::Warning);
        return TestStart::Refused;
    }
    ResetCircuit(p);
    if (entry.name.empty()) {
        const Answer a = p.Box("No name has been entered. Click Retry to enter a \r\nname or Cancel to exit. ",
                               Buttons::RetryCancel, Icon::None, "No Name Entered");
        return a == Answer::Retry ? TestStart::EnterNameAgain : TestStart::GivenUp;
    }
    p.test.ResultsFileName = entry.name + std::string(kResultsExtension);
    if (FileNameHasBadChar(p, p.test.ResultsFileName)) {
        p.test.ResultsFileName.clear();
        return TestStart::EnterNameAgain;
    }
    const std::string folder = p.shell.ResultsFolder;
    const std::string path = folder + p.test.ResultsFileName;
    const int problems = entry.problems;
    // A new file is made exclusively: in a folder several seats share, of
    // two taking one name at once only one gets it and the other is asked.
    std::optional<WriteError> error = CreateNewBlankResults(path);
    if (error && error->number == EEXIST && FileExists(folder, p.test.ResultsFileName)) {
        if (p.Box("File already exists, Over-write?", Buttons::YesNo, Icon::Question, "Duplicate File Name Exists") ==
            Answer::No)
            return TestStart::EnterNameAgain;
        error = CreateBlankResults(path);
    }
    // Without its file the test cannot keep a single answer: it does not start.
    if (error) {
        p.Box("The results file \"" + p.test.ResultsFileName + "\" cannot be created in " + FolderWords(p.shell, folder) +
                  " (" + error->description + ").\r\nThe test has not been started.",
              Buttons::Ok, Icon::Warning, "Results File Error");
        return TestStart::EnterNameAgain;
    }
    p.test.ResultsFolder = folder;
    p.test.ProblemCount = static_cast<std::int16_t>(problems);
    p.test.ResultsWritePos = 1;
    p.test.TestClockStarted = false;
    p.menus.SetEnabled("mnuTMOptGenFault", false);
    p.test.TestRunning = true;
    p.test.ProblemsGiven = p.test.CorrectCount = p.test.CompletedCount = p.test.AnswerModifiedCount = 0;
    p.test.ProblemStart.assign(static_cast<std::size_t>(problems), 0.0);
    p.test.ProblemEnd.assign(static_cast<std::size_t>(problems), 0.0);
    p.test.ProblemElapsed.assign(static_cast<std::size_t>(problems), 0.0);
    p.scoring.unwritten.clear();
    p.scoring.GivenFaults.clear();
    ShowGivenFaults(p);
    return TestStart::Started;
}

// ---------------------------------------------------------------------------
// The answer panel.

void BuildAnswerPanel(Program& p) {
    QWidget* panel = p.mainWindow()->picList();
    const TwipScale& tw = p.scale();
    const auto place = [&tw](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(tw.PxX(left), tw.PxY(top), tw.PxX(width), tw.PxY(height));
    };
    auto* label2 = new QLabel(QStringLiteral("Click OK after selecting the Correct Answer"), panel);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(DesignFont("MS Sans Serif", 8.25, true));
    label2->adjustSize();
    label2->move(tw.PxX(2700), 0);
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("cmdAns"));
    place(ok, 6600, 0, 915, 220);
    QObject::connect(ok, &QPushButton::clicked, &p, [&p] { SubmitAnswer(p); });
    auto* replay = new QPushButton(QStringLiteral("Replay Fault"), panel);
    replay->setObjectName(QStringLiteral("cmdReplay"));
    place(replay, 7560, 0, 1635, 220);
    QObject::connect(replay, &QPushButton::clicked, &p, [&p] { ReplayFault(p); });
    auto* group = new QButtonGroup(panel);
    for (const FaultEntry& f : FaultCatalogue()) {
        const int i = f.number - 1;
        const AnswerPlace& at = kAnswerPlaces[static_cast<std::size_t>(i)];
        auto* option = new AnswerOption(QStr(f.answerCaption), panel);
        option->setObjectName(QStringLiteral("optAns(%1)").arg(i));
        place(option, at.left, at.top, at.width, kAnswerOptionHeight);
        group->addButton(option, i);
        // The judged answer is the option shown as chosen, whatever chose it
        // (a click, a key, an assistive technology's toggle).
        QObject::connect(option, &QRadioButton::clicked, &p, [&p, i] { SelectAnswer(p, i); });
        QObject::connect(option, &QRadioButton::toggled, &p, [&p, i](bool on) {
            if (on) SelectAnswer(p, i);
        });
    }
}

void SelectAnswer(Program& p, int index) {
    p.scoring.SelectedAnswer = static_cast<std::int16_t>(index + 1);
    p.mainWindow()->Timer1()->start();
}

void SubmitAnswer(Program& p) {
    ApplicantTest& t = p.test;
    const auto nextProblem = [&p, &t] {
        if (t.TestRunning && t.ProblemsGiven < t.ProblemCount) GenerateRandomFault(p);
    };
    if (p.scoring.SelectedAnswer == p.cs.FaultNumber) {
        p.Box("Problem Resolved Correctly.");
        p.scoring.WrongTries = 0;
        if (!t.TestRunning) {
            ResetCircuit(p);
            return;
        }
        t.AnswerResult = "Correct";
        CountUp(t.CorrectCount);
        CountUp(t.CompletedCount);
        RecordAnswer(p);
        nextProblem();
        return;
    }
    if (p.Box(kWrongAnswerMessage, Buttons::RetryCancel, Icon::None, "Wrong Answer") == Answer::Retry) {
        CountUp(p.scoring.WrongTries);
        CountUp(t.AnswerModifiedCount);
        if (p.scoring.WrongTries < 3) return;
        p.scoring.WrongTries = 0;
        p.Box(kTooManyWrongMessage);
        if (t.TestRunning) {
            t.AnswerResult = "Incorrect";
            CountUp(t.CompletedCount);
            RecordAnswer(p);
            nextProblem();
        }
        p.mainWindow()->Timer1()->stop();
        return;
    }
    p.Box("You have been charged for an Incorrect Answer.");
    p.mainWindow()->Timer1()->stop();
    if (t.TestRunning) {
        t.AnswerResult = "Incorrect";
        RecordAnswer(p);
        nextProblem();
    }
}

void RecordAnswer(Program& p) {
    ApplicantTest& t = p.test;
    const auto k = static_cast<std::size_t>(t.ProblemsGiven);
    // Never past the last problem: the time arrays hold exactly ProblemCount entries.
    if (!t.TestRunning || t.ProblemsGiven >= t.ProblemCount || k >= t.ProblemStart.size()) return;
    const double now = p.clock().TimeOfDay();
    t.ProblemEnd[k] = now;
    t.ProblemElapsed[k] = Duration(t.ProblemStart[k], now);
    const FaultEntry* fault = FindFault(p.cs.FaultNumber);
    p.scoring.unwritten.push_back({t.ResultsWritePos, fault ? std::string(fault->answerCaption) : std::string(),
                                   t.AnswerResult, DurationText(t.ProblemElapsed[k])});
    const bool last = t.ProblemsGiven + 1 >= t.ProblemCount;
    if (const auto error = WriteUnwrittenRecords(p)) {
        // After the last answer the end of the test asks to try again.
        if (last)
            AppendErrorLog(p.shell.DataFolder, ErrorLogEntry("RecordAnswer", error->number, error->description));
        else
            ReportWriteFailure(p, "RecordAnswer", *error);
    }
    t.ResultsWritePos += kAnswerRecordSize;
    CountUp(t.ProblemsGiven);
    if (t.ProblemsGiven == t.ProblemCount) {
        EndTest(p);
    } else {
        t.ProblemStart[static_cast<std::size_t>(t.ProblemsGiven)] = p.clock().TimeOfDay();
    }
}

void EndTest(Program& p, bool tellUser) {
    ApplicantTest& t = p.test;
    if (!t.TestRunning) return;
    // A test with no problem completed closes the same way; its average reads 00:00:00.
    if (tellUser) p.Box("Testing Complete. Notify Test Master.");
    t.TestRunning = false;
    const double total = t.TestClockStarted ? Duration(t.TestStartTime, p.clock().TimeOfDay()) : 0.0;
    const ResultsTotals totals{t.ProblemCount,
                               t.CompletedCount,
                               t.CorrectCount,
                               CorrectPercent(t.CorrectCount, t.ProblemCount),
                               DurationText(total),
                               AverageText(total, t.CompletedCount),
                               t.AnswerModifiedCount};
    const auto writeAll = [&p, &totals] {
        auto error = WriteUnwrittenRecords(p);
        return error ? error : WriteTotals(ResultsPath(p), totals);
    };
    std::optional<WriteError> error = writeAll();
    if (error && !tellUser) {
        // The program is closing: nothing will try again.
        ReportWriteFailure(p, "EndTest", *error, "The end of this test is not saved.");
        error.reset();
    }
    if (error) AppendErrorLog(p.shell.DataFolder, ErrorLogEntry("EndTest", error->number, error->description));
    // No next answer will carry what is held back: the Test Master is asked
    // to let the program try again until it lands, or to leave it unsaved.
    while (error) {
        const Answer again =
            p.Box("The results file \"" + t.ResultsFileName + "\" could not be written (" + error->description +
                      ").\r\nThe end of this test is not saved yet. Click Retry once the folder can be written "
                      "again, or Cancel to leave it unsaved.",
                  Buttons::RetryCancel, Icon::Warning, "Results File Error");
        if (again != Answer::Retry) break;
        error = writeAll();
    }
    t.ResultsWritePos = 1;
    LiftTestLocks(p);
    ResetCircuit(p);
}

void ShowAnswerList(Program& p) { p.mainWindow()->picList()->show(); }

bool TestQueryUnload(Program& p) {
    if (!p.test.TestRunning) return false;
    const Answer a = p.Box(kStillTestingMessage, Buttons::YesNo, Icon::Question,
                           p.mainWindow()->windowTitle().toStdString());
    if (a == Answer::No) return true;
    EndTest(p);
    return false;
}

void ConnectTestingCommands(Program& p) {
    frmMain* m = p.mainWindow();
    m->Timer1()->SetTick([&p] { Timer1Tick(p); });
    if (QAction* a = p.menus.Item("mnuTMOptGenFault"))
        QObject::connect(a, &QAction::triggered, &p, [&p] { GenerateRandomFault(p); });
    if (QAction* a = p.menus.Item("mnuTMOptList"))
        QObject::connect(a, &QAction::triggered, &p, [&p] { ShowAnswerList(p); });
}

}  // namespace voltaris
