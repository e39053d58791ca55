#include "shell/run_program.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/frmMain.h"
#include "app/identity.h"
#include "app/program.h"
#include "app/qt_services.h"
#include "app/qt_text.h"
#include "shell/program_shell.h"
#include "shell/start_up.h"
#include "shell/unix_signals.h"
#include "shell/zoom.h"
#include "testing/results_folder.h"
#include "testing/testing_routines.h"

namespace voltaris {
namespace {

// The zoom this run is drawn at: the command line's, remembered for later
// starts, else the one remembered.
int DecideZoom(const QString& settings, std::optional<int> commandLine) {
    if (!commandLine) return StoredZoom(settings);
    QString error;
    if (!StoreZoom(settings, *commandLine, error))
        std::fprintf(stderr, "Voltaris: the zoom could not be remembered in %s: %s.\n", qPrintable(settings),
                     qPrintable(error));
    return *commandLine;
}

// The results folder of this run: the command line's, remembered for later
// starts, else the one remembered, else the data folder. A remembered one
// that is not there now (a share not mounted yet) stays the choice: the
// start of a test then says it cannot write there.
std::string DecideResultsFolder(const QString& settings, const std::optional<std::string>& commandLine,
                                const std::string& dataFolder) {
    if (commandLine) {
        QString error;
        if (!StoreResultsFolder(settings, QStr(*commandLine), error))
            std::fprintf(stderr, "Voltaris: the results folder could not be remembered in %s: %s.\n",
                         qPrintable(settings), qPrintable(error));
        return *commandLine;
    }
    const QString stored = StoredResultsFolder(settings);
    return stored.isEmpty() ? dataFolder : ResultsFolderPath(stored);
}

// A new copy of the program, with the desktop's own scale and the same
// arguments, at `zoom`.
bool StartAgain(int zoom, const QStringList& arguments, const QByteArray& desktopScale) {
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(RestartArguments(arguments, zoom));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (desktopScale.isEmpty())
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    else
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLocal8Bit(desktopScale));
    process.setProcessEnvironment(environment);
    if (process.startDetached()) return true;
    std::fprintf(stderr, "Voltaris could not be started again: %s\n", qPrintable(process.errorString()));
    return false;
}

}  // namespace

void CloseOnSignal(Program& program) {
    // An applicant's test is closed with its totals written, as the close
    // guard's "Yes" does, without waiting for anyone to answer.
    if (program.test.TestRunning) EndTest(program, false);
    // A box left open would hold the close back: it goes first.
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
    if (frmMain* main = program.mainWindow()) main->close();
}

int RunProgram(Prompter& prompter, int& argc, char** argv, std::optional<int> zoom,
               const std::function<void(Program&)>& started, const std::optional<std::string>& resultsFolder) {
    // The zoom is the toolkit's scale, set before the application is made.
    SetApplicationIdentity();
    const QString settings = SettingsFile();
    const int percent = DecideZoom(settings, zoom);
    const QByteArray desktopScale = ApplyZoom(percent);
    // The toolkit takes its own options out of the arguments; a new start gets them all.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    SetDesktopIdentity();
    SetUpApplication();
    SystemClock clock;
    SystemRandom random;
    // Where the files are written is decided here, once, before the lock is taken.
    const std::string folder = ProgramFolder();
    std::optional<int> startAgainAt;
    int code = 0;
    {
        Program program({prompter, clock, random, folder, [] { QCoreApplication::quit(); },
                         DecideDataFolder(folder), percent, settings.toStdString()});
        program.shell.ResultsFolder = DecideResultsFolder(settings, resultsFolder, program.shell.DataFolder);
        // Logout, a closed terminal or a system shutdown end the program as
        // "E&xit" does. Before the main window exists only the start-up's own
        // box can be waiting; closing it lets the start-up end.
        UnixSignalWatcher signalWatcher({SIGTERM, SIGHUP, SIGINT},
                                        [&program](int) { CloseOnSignal(program); });
        if (!StartUp(program)) return 0;
        // A signal that came while start-up waited in a box has already shut
        // the program down; the event loop would never be told to end.
        if (program.ShuttingDown()) return 0;
        if (started) started(program);
        code = app.exec();
        startAgainAt = program.StartAgainAt();
    }
    // The program and its lock are gone: the new copy can take the lock.
    if (startAgainAt && !StartAgain(*startAgainAt, arguments, desktopScale)) return 1;
    return code;
}

}  // namespace voltaris
