// The program as shipped, with every message box printed and answered by
// its default button; built for the process tests, installed nowhere.
// VOLTARIS_TEST_CHOOSE_ZOOM=<percent> chooses that zoom in the Window menu
// once the program is up, as a user would.

#include <QTimer>

#include "app/program.h"
#include "shell/run_program.h"
#include "shell/window_menu.h"
#include "shell/zoom.h"
#include "tests/printing_prompter.h"

int main(int argc, char** argv) {
    voltaris::testing::PrintingPrompter prompter;
    const std::optional<int> zoom = voltaris::ParseZoom(qEnvironmentVariable("VOLTARIS_TEST_CHOOSE_ZOOM"));
    return voltaris::RunProgram(prompter, argc, argv, std::nullopt, [zoom](voltaris::Program& program) {
        if (zoom) QTimer::singleShot(0, &program, [&program, zoom] { voltaris::ChooseZoom(program, *zoom); });
    });
}
