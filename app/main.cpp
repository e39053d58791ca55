#include "app/qt_services.h"
#include "app/run_program.h"

int main(int argc, char** argv) {
    voltaris::QtPrompter prompter;
    return voltaris::RunProgram(prompter, argc, argv);
}
