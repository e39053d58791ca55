#include <QApplication>

#include "app/program.h"
#include "app/qt_services.h"
#include "app/start_up.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    voltaris::QtPrompter prompter;
    voltaris::SystemClock clock;
    voltaris::SystemRandom random;
    voltaris::Program program({prompter, clock, random,
                               QCoreApplication::applicationDirPath().toStdString(),
                               [] { QCoreApplication::quit(); }});
    if (!program.StartUp()) return 0;
    return app.exec();
}
