// The program as shipped, with every message box printed and answered by
// its default button; built for the process tests and the benchmarks,
// installed nowhere. VOLTARIS_TEST_CHOOSE_ZOOM=<percent> chooses that zoom
// in the Window menu once the program is up, as a user would. Its own
// options, taken out before the program sees the command line:
//   --zoom <percent>         starts at that zoom, as the program's option does
//   --exit-at-first-frame    prints "first frame ..." once the main window is
//                            painted and on the screen, and ends there
//   --report-first-frame     prints it and runs on
//   --open-help              opens the help window once the program is up

#include <QAction>
#include <QTimer>

#include <cstring>
#include <optional>

#include "app/frmMain.h"
#include "app/program.h"
#include "shell/run_program.h"
#include "shell/window_menu.h"
#include "shell/zoom.h"
#include "tests/first_frame.h"
#include "tests/printing_prompter.h"

int main(int argc, char** argv) {
    voltaris::test_support::PrintingPrompter prompter;
    const std::optional<int> chooseZoom =
        voltaris::ParseZoom(qEnvironmentVariable("VOLTARIS_TEST_CHOOSE_ZOOM"));
    std::optional<int> startZoom;
    bool exitAtFirstFrame = false, reportFirstFrame = false, openHelp = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit-at-first-frame") == 0)
            exitAtFirstFrame = true;
        else if (std::strcmp(argv[i], "--report-first-frame") == 0)
            reportFirstFrame = true;
        else if (std::strcmp(argv[i], "--open-help") == 0)
            openHelp = true;
        else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc)
            startZoom = voltaris::ParseZoom(QString::fromLocal8Bit(argv[++i]));
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return voltaris::RunProgram(prompter, argc, argv, startZoom, [=](voltaris::Program& program) {
        if (chooseZoom)
            QTimer::singleShot(0, &program,
                               [&program, chooseZoom] { voltaris::ChooseZoom(program, *chooseZoom); });
        if (openHelp)
            QTimer::singleShot(0, &program, [&program] {
                if (QAction* contents = program.menus.Item("mnuHelpContents")) contents->trigger();
            });
        if (exitAtFirstFrame || reportFirstFrame)
            voltaris::test_support::WatchFirstFrame(program.mainWindow(), exitAtFirstFrame);
    });
}
