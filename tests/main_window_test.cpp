#include <QAction>
#include <QLabel>

#include "app/frmMain.h"
#include "tests/test_support.h"

namespace voltaris::testing {
namespace {

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, StartsWithItsStatusLabels) {
    StartProgram();
    frmMain* m = program->mainWindow();
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Voltaris"));
    EXPECT_EQ(Find<QLabel>(m, "lbl(2)")->text(), QStringLiteral("All Devices Functioning Normally"));
}

}  // namespace
}  // namespace voltaris::testing
