/*
 * Hooks the fault matrix menu item to the password window, which then calls OpenFaultMatrix to
 * show the matrix window and bring it forward.
 */
#include "instructor/instructor_routines.h"

#include <QAction>

#include "app/program.h"
#include "instructor/frmFaultMatrix.h"
#include "testmaster/testmaster_routines.h"

namespace voltaris {

void OpenFaultMatrix(Program& p) {
    frmFaultMatrix* w = p.windows.Matrix();
    w->show();
    w->raise();
    w->activateWindow();
}

void FaultMatrixCommand(Program& p) { OpenAfterPassword(p, OpenFaultMatrix); }

void ConnectInstructorCommands(Program& p) {
    // Without that menu item, nothing is connected and the command does nothing.
    if (QAction* a = p.menus.Item("mnuTMFaultMatrix"))
        QObject::connect(a, &QAction::triggered, &p, [&p] { FaultMatrixCommand(p); });
}

}  // namespace voltaris
