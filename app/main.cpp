/*
 * Starts the program: with --restore-default-password as the first argument it runs a console-only
 * command that puts the delivered Test Master password back in the data folder and exits;
 * otherwise it hands a Qt prompter to RunProgram for the windowed program.
 */
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <string_view>

#include "app/identity.h"
#include "app/qt_services.h"
#include "app/run_program.h"
#include "testmaster/password_file.h"

namespace {

// `voltaris --restore-default-password`: puts the delivered Test Master
// password back where the program writes its files, without a display.
int RestoreDefaultPasswordCommand(int argc, char** argv) {
    // QCoreApplication needs no display, and it is made before the identity and the data folder
    // are looked up.
    QCoreApplication app(argc, argv);
    voltaris::SetApplicationIdentity();
    // Both messages print the folder directly before Admin.txt, so the folder is used as ending in
    // its separator.
    const std::string folder = voltaris::DecideDataFolder(voltaris::ProgramFolder());
    std::string error;
    if (!voltaris::RestoreDefaultPassword(folder, error)) {
        std::fprintf(stderr, "Voltaris: the Test Master password could not be restored in %sAdmin.txt: %s\n",
                     folder.c_str(), error.c_str());
        // Exit status 1 on failure and 0 on success, so a script can tell the two apart.
        return 1;
    }
    std::printf("The delivered Test Master password has been restored in %sAdmin.txt.\n", folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument is checked; the option given anywhere else goes on to RunProgram
    // unchanged.
    if (argc > 1 && std::string_view(argv[1]) == "--restore-default-password")
        return RestoreDefaultPasswordCommand(argc, argv);
    voltaris::QtPrompter prompter;
    return voltaris::RunProgram(prompter, argc, argv);
}
