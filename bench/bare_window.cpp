// The anchor of the start-up and idle benchmarks: a bare Qt program with a
// main window's parts, a menu bar and a child-window area, at the size the
// program's main window opens at, and nothing else. It takes the same
// benchmark flags as the program built for the tests:
//   --zoom <percent>         the toolkit's scale, as the program applies it
//   --exit-at-first-frame    ends the moment its first frame is on the screen
//   --report-first-frame     says so and runs on

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <cstdlib>
#include <cstring>

#include "tests/first_frame.h"

int main(int argc, char** argv) {
    bool exitAtFirstFrame = false, reportFirstFrame = false;
    int zoom = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit-at-first-frame") == 0) exitAtFirstFrame = true;
        if (std::strcmp(argv[i], "--report-first-frame") == 0) reportFirstFrame = true;
        if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) zoom = std::atoi(argv[++i]);
    }
    if (zoom != 100) qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom / 100.0, 'g', 6));

    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setCentralWidget(new QMdiArea);
    for (const char* title : {"&File", "&Options", "&Test", "&Window", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    // The program's main window: 12000 x 9000 twips at 15 a pixel, within the screen.
    QSize size(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    window.resize(size);
    window.show();
    if (exitAtFirstFrame || reportFirstFrame)
        voltaris::test_support::WatchFirstFrame(&window, exitAtFirstFrame);
    return app.exec();
}
