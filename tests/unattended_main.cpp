// The program as shipped, with every message box printed and answered by
// its default button; built for the process tests, installed nowhere.

#include "app/run_program.h"
#include "tests/printing_prompter.h"

int main(int argc, char** argv) {
    voltaris::testing::PrintingPrompter prompter;
    return voltaris::RunProgram(prompter, argc, argv);
}
