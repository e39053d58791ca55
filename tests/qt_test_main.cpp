// Runs the window tests inside one application object.

#include <QApplication>

#include <gtest/gtest.h>

#include "app/start_up.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest does it at build time) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    return RUN_ALL_TESTS();
}
