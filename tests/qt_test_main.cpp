// Runs the window tests inside one application object.

#include <QApplication>

#include <gtest/gtest.h>

#include "shell/start_up.h"
#include "shell/zoom.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says these for every fixed-size window and every
// raised one; they are not about the program.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()") ||
        message == QLatin1String("This plugin does not support raise()"))
        return;
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest does it at build time) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    defaultHandler = qInstallMessageHandler(QuietHandler);
    // A CTest entry of its own runs the tests at a zoom, set as the program sets it.
    if (const auto zoom = voltaris::ParseZoom(qEnvironmentVariable("VOLTARIS_TEST_ZOOM"))) voltaris::ApplyZoom(*zoom);
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    return RUN_ALL_TESTS();
}
