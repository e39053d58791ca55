/*
 * The entry point. When there are arguments, it parses them in a short-lived QCoreApplication
 * before any window exists. Help, version and the password restore are answered there and the
 * program ends, while zoom and the results folder are checked and carried forward. Each error
 * prints to stderr and exits with 1. Qt's own toolkit options are registered as hidden, so the
 * parser accepts them, and argv itself reaches RunProgram unchanged.
 */
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

#include "app/identity.h"
#include "app/qt_services.h"
#include "shell/run_program.h"
#include "shell/zoom.h"
#include "testing/results_folder.h"
#include "testmaster/password_file.h"

namespace {

// `voltaris --restore-default-password`: puts the delivered Test Master
// password back where the program writes its files.
int RestoreDefaultPasswordCommand() {
    // The message joins the folder and Admin.txt directly, with no separator between them.
    const std::string folder = voltaris::DecideDataFolder(voltaris::ProgramFolder());
    std::string error;
    if (!voltaris::RestoreDefaultPassword(folder, error)) {
        std::fprintf(stderr, "Voltaris: the Test Master password could not be restored in %sAdmin.txt: %s\n",
                     folder.c_str(), error.c_str());
        return 1;
    }
    std::printf("The delivered Test Master password has been restored in %sAdmin.txt.\n", folder.c_str());
    return 0;
}

// Qt's own options, which the window toolkit takes from the same command
// line: they pass here unseen and reach it unchanged.
void PassToolkitOptions(QCommandLineParser& parser) {
    const char* withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                               "qwindowicon", "qwindowtitle", "session", "display", "geometry", "name",
                               "visual", "style", "stylesheet", "qmljsdebugger"};
    const char* flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    for (const char* name : withValue) {
        // Giving the option a value name makes the parser take the next word too. Otherwise
        // "-style fusion" would leave "fusion" as a positional argument and fail at the
        // unexpected-argument check.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// What the command line asks for before any window is made. --help,
// --version and --restore-default-password are answered without a
// display and give `exitCode`; without one the program starts.
struct CommandLine {
    std::optional<int> exitCode;
    std::optional<int> zoom;  // per cent
    std::optional<std::string> resultsFolder;
};

CommandLine RunCommandLine(int argc, char** argv) {
    // This application is destroyed when the function returns, before RunProgram makes its own.
    QCoreApplication app(argc, argv);
    voltaris::SetApplicationIdentity();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Voltaris, a trainer and skills test for industrial electricians: operate, measure and find the\n"
        "faults of one hydraulic gear shifter's 120 V control circuit. Without options, the program starts;\n"
        "--help, --version and --restore-default-password print and end without opening a window."));
    // A single-dash word such as -style is read as a long option, which is how Qt's toolkit
    // options are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("Prints this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Prints the program's version and ends."));
    const QCommandLineOption restore(
        QStringLiteral("restore-default-password"),
        QStringLiteral("Puts the delivered Test Master password back into Admin.txt where the program "
                       "writes its files, and ends."));
    const QCommandLineOption zoom(
        QStringLiteral("zoom"),
        QStringLiteral("Draws the program larger: 100, 125, 150 or 200 per cent. The zoom is remembered "
                       "for later starts, as one chosen in the Window menu is."),
        QStringLiteral("percent"));
    const QCommandLineOption resultsFolder(
        QStringLiteral("results-folder"),
        QStringLiteral("Writes the applicants' results files into this folder (a training room's shared "
                       "folder, mounted on every seat) and opens the results there. The folder is "
                       "remembered for later starts."),
        QStringLiteral("folder"));
    parser.addOptions({help, version, restore, zoom, resultsFolder});
    PassToolkitOptions(parser);

    // An unknown option or a missing value fails here.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "Voltaris: %s\nTry \"voltaris --help\".\n", qPrintable(parser.errorText()));
        return {1, {}, {}};
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        std::fprintf(stderr, "Voltaris: unexpected argument \"%s\".\nTry \"voltaris --help\".\n",
                     qPrintable(extra.front()));
        return {1, {}, {}};
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return {0, {}, {}};
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", voltaris::kApplicationName, voltaris::ProgramVersion());
        return {0, {}, {}};
    }
    // The restore's own status, 0 or 1, becomes the exit code.
    if (parser.isSet(restore)) return {RestoreDefaultPasswordCommand(), {}, {}};
    CommandLine line;
    if (parser.isSet(resultsFolder)) {
        const QString folder = parser.value(resultsFolder);
        // A folder that is rejected ends the program. An accepted folder is stored as the path
        // that ResultsFolderPath gives.
        if (const QString problem = voltaris::ResultsFolderProblem(folder); !problem.isEmpty()) {
            std::fprintf(stderr, "Voltaris: \"%s\" cannot be the results folder: %s.\n", qPrintable(folder),
                         qPrintable(problem));
            return {1, {}, {}};
        }
        line.resultsFolder = voltaris::ResultsFolderPath(folder);
    }
    // Without --zoom the line goes back with only the results folder, if one was given.
    if (!parser.isSet(zoom)) return line;
    const std::optional<int> percent = voltaris::ParseZoom(parser.value(zoom));
    // An empty result means the value was rejected, for example "110".
    if (!percent) {
        std::fprintf(stderr,
                     "Voltaris: the zoom is 100, 125, 150 or 200 (per cent), not \"%s\".\n"
                     "Try \"voltaris --help\".\n",
                     qPrintable(parser.value(zoom)));
        return {1, {}, {}};
    }
    line.zoom = percent;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // A plain start looks at no options and goes straight to the window.
    CommandLine line;
    // With no arguments the parser never runs, and the zoom and the results folder stay empty.
    if (argc > 1) {
        line = RunCommandLine(argc, argv);
        // exitCode is set only for help, version, restore or an error; a zoom or a folder alone
        // leaves it empty, and the program starts.
        if (line.exitCode) return *line.exitCode;
    }
    voltaris::QtPrompter prompter;
    return voltaris::RunProgram(prompter, argc, argv, line.zoom, {}, line.resultsFolder);
}
