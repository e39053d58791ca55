// A scripted 10-problem test in a process of its own, for the kill test:
// the program's own start-up, test and results-file code, driven as an
// applicant would through the answer panel. After write number N (0 the
// blank file, 1 to 10 the answer records, 11 the totals) it prints
// "written N" and waits there to be killed. With "term" as the mode it
// instead waits in the event loop after the second record for a signal;
// with "term-first" it waits for one while the first problem's box is up,
// in the event loop the box would run.
//
// Usage: results_kill_driver FOLDER N|term|term-first

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frmMain.h"
#include "app/program.h"
#include "shell/program_shell.h"
#include "shell/run_program.h"
#include "shell/start_up.h"
#include "shell/unix_signals.h"
#include "testing/testing_routines.h"
#include "testmaster/frmPassword.h"
#include "tests/test_support.h"

namespace {

using voltaris::Answer;
using voltaris::Message;

int stopAfter = -1;  // the write to stop after; -1 for the signal modes
bool waitAtFirstBox = false;

void Written(int n) {
    std::printf("written %d\n", n);
    std::fflush(stdout);
    if (n == stopAfter)
        for (;;) ::pause();  // killed here
}

// Answers every box with OK; the two boxes that come right after a write
// report it.
class DriverPrompter : public voltaris::Prompter {
public:
    Answer Show(const Message& m) override {
        if (m.text.rfind("A random fault has been generated", 0) == 0) {
            Written(0);
            if (waitAtFirstBox) {
                std::printf("waiting\n");
                std::fflush(stdout);
                QEventLoop box;
                box.exec();  // until the program quits
            }
        }
        if (m.text == "Testing Complete. Notify Test Master.") Written(10);
        return Answer::Ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string folder = argv[1];
    const std::string mode = argv[2];
    const bool signalMode = mode == "term" || mode == "term-first";
    stopAfter = signalMode ? -1 : std::atoi(argv[2]);
    waitAtFirstBox = mode == "term-first";
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    DriverPrompter prompter;
    voltaris::testing::FixedClock clock;
    voltaris::testing::FixedRandom random;
    voltaris::Program program({prompter, clock, random, folder, [] { QCoreApplication::quit(); }});
    voltaris::UnixSignalWatcher watcher({SIGTERM, SIGHUP, SIGINT},
                                        [&program](int) { voltaris::CloseOnSignal(program); });
    if (!StartUp(program)) return 3;

    voltaris::frmPassword* pw = voltaris::testing::LogInTestMaster(program);
    if (!pw) return 5;
    pw->ShowApplicantPanel();
    pw->txtApplicant()->setText(QStringLiteral("Kim"));
    pw->optTestNum(1)->setChecked(true);
    clock.time = 0.25;
    // Problem k is fault number k, solved in a minute.
    random.Script({voltaris::testing::FixedRandom::For(1)});
    voltaris::Timer1Tick(program);
    if (waitAtFirstBox) {
        // The Test Master's click comes from the running event loop, as at a desk.
        QTimer::singleShot(0, pw->cmdApplicant(), &QPushButton::click);
        return app.exec();
    }
    pw->cmdApplicant()->click();
    if (!program.test.TestRunning) return 4;
    for (int k = 1; k <= 10; ++k) {
        clock.time = 0.25 + k * 60.0 / 86400.0;
        random.Script({voltaris::testing::FixedRandom::For(k + 1)});
        voltaris::Timer1Tick(program);
        voltaris::SelectAnswer(program, k - 1);
        voltaris::SubmitAnswer(program);
        if (k < 10) Written(k);
        if (mode == "term" && k == 2) {
            std::printf("waiting\n");
            std::fflush(stdout);
            return app.exec();
        }
    }
    Written(11);
    return 0;
}
