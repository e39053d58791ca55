#include "app/run_program.h"

#include <QApplication>

#include "app/program.h"
#include "app/qt_services.h"

namespace voltaris {

int RunProgram(Prompter& prompter, int& argc, char** argv) {
    QApplication app(argc, argv);
    SystemClock clock;
    SystemRandom random;
    Program program({prompter, clock, random, QCoreApplication::applicationDirPath().toStdString(),
                     [] { QCoreApplication::quit(); }});
    if (!program.StartUp()) return 0;
    return app.exec();
}

}  // namespace voltaris
