#include "app/run_program.h"

#include <QApplication>

#include <csignal>
#include <string>

#include "app/frmMain.h"
#include "app/identity.h"
#include "app/program.h"
#include "app/qt_services.h"
#include "app/start_up.h"
#include "app/unix_signals.h"
#include "testing/testing_routines.h"

namespace voltaris {

void CloseOnSignal(Program& program) {
    // An applicant's test is closed with its totals written, as the close
    // guard's "Yes" does, without waiting for anyone to answer.
    if (program.test.TestRunning) EndTest(program, false);
    // A box left open would hold the close back: it goes first.
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
    if (frmMain* main = program.mainWindow()) main->close();
}

int RunProgram(Prompter& prompter, int& argc, char** argv) {
    QApplication app(argc, argv);
    SetApplicationIdentity();
    SetDesktopIdentity();
    SetUpApplication();
    SystemClock clock;
    SystemRandom random;
    // Where the files are written is decided here, once, before the lock is taken.
    const std::string folder = ProgramFolder();
    Program program({prompter, clock, random, folder, [] { QCoreApplication::quit(); }, DecideDataFolder(folder)});
    // Logout, a closed terminal or a system shutdown end the program as
    // "E&xit" does. Before the main window exists only the start-up's own
    // box can be waiting; closing it lets the start-up end.
    UnixSignalWatcher signalWatcher({SIGTERM, SIGHUP, SIGINT}, [&program](int) { CloseOnSignal(program); });
    if (!program.StartUp()) return 0;
    // A signal that came while start-up waited in a box has already shut
    // the program down; the event loop would never be told to end.
    if (program.ShuttingDown()) return 0;
    return app.exec();
}

}  // namespace voltaris
