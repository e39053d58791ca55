#include "shell/program_shell.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include <memory>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "app/window_fit.h"
#include "core/circuit_state.h"
#include "core/fault_catalogue.h"
#include "help/help_routines.h"
#include "instructor/instructor_routines.h"
#include "instruments/frmES.h"
#include "instruments/instrument_keys.h"
#include "instruments/instrument_routines.h"
#include "panel/panel_routines.h"
#include "panel/station_keys.h"
#include "shell/menu_wiring.h"
#include "shell/window_menu.h"
#include "testing/testing_routines.h"
#include "testmaster/testmaster_routines.h"
#include "wizard/wizard_routines.h"

namespace voltaris {
namespace {

// What the ladder asks of the windows, answered by the subsystems' routines.
class CircuitWindows final : public CircuitHost {
public:
    explicit CircuitWindows(Program& program) : program_(program) {}
    bool ESOpen() const override { return program_.presence.ESOpen; }
    bool HSOpen() const override { return program_.presence.HSOpen; }
    void RefreshTestReadings() override { voltaris::RefreshTestReadings(program_); }
    void LocateTransducerPort() override { voltaris::LocateTransducerPort(program_); }
    void MoveShifterPieces() override { voltaris::MoveShifterPieces(program_); }
    void StartMotionTimer() override { program_.MotionTimer()->start(); }
    void StopMotionTimer() override {
        program_.MotionTimer()->stop();
        DescribeShifter(program_);  // the stroke is over
    }
    void MotionFailed() override { program_.Box("Time Error"); }

private:
    Program& program_;
};

// The main window, frame and all, inside the screen's free area: on a
// small screen or at a large zoom it opens smaller, and the child-window
// area scrolls to what it cannot show.
void FitOnScreen(QWidget* w) {
    if (!w->screen()) return;
    const QSize size = w->size().boundedTo(RoomOnScreen(w));
    if (size != w->size()) w->resize(size);
    MoveOnScreen(w);
}

void FitMainWindow(Program& p, int widthTw) {
    frmMain* main = p.mainWindow();
    FitOnScreen(main);
    // The windows and panels keep the places of the width it opens at; the
    // client area scrolls sideways to them, the child-window area both ways.
    if (main->width() < p.scale().PxX(widthTw)) {
        p.shell.LayoutWidthTw = widthTw;
        main->KeepClientWidth(p.scale().PxX(widthTw));
    }
}

void MainResize(Program& p) {
    if (!p.StartedUp() || p.ShuttingDown()) return;
    if (!p.presence.ShifterShown) p.windows.HC();
    if (!p.presence.PBStationShown) p.windows.PB();
    p.mainWindow()->FitBottomPanel();
    ReadCircuitDescription(p);
}

}  // namespace

bool StartUp(Program& p) {
    if (!p.TakeInstanceLock()) return false;

    frmMain* main = p.MakeMainWindow();
    p.SetCircuitWindows(std::make_unique<CircuitWindows>(p));
    p.SetMainWindowHooks({[&p] { MainResize(p); }, [&p] { return TestQueryUnload(p); }});
    ConnectMenuCommands(p);
    BuildAnswerPanel(p);
    ConnectWizardCommands(p);
    ConnectTestingCommands(p);
    ConnectTestMasterCommands(p);
    ConnectInstructorCommands(p);
    ConnectHelpCommands(p);
    ConnectStationKeys(p);
    ConnectInstrumentKeys(p);
    ConnectWindowCommands(p);
    main->mdiArea()->setBackground(VbColour(kLightGrey));

    // The design size, or 12000 x 9000 on a screen at least 9000 twips high.
    int width = 11880, height = 8595;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (p.scale().TwY(screen->geometry().height()) >= 9000) {
            width = 12000;
            height = 9000;
        }
    }
    main->move(p.scale().PxX(165), p.scale().PxY(450));
    main->resize(p.scale().PxX(width), p.scale().PxY(height));
    main->winId();
    FitMainWindow(p, width);

    // The answer panel goes to the corner of the bottom panel, behind the logic text.
    main->picList()->hide();
    main->picList()->move(0, 0);
    main->picList()->show();
    main->SetCaption(2, QStr(kNoFaultText));
    LoadTestMasterPassword(p);
    p.test.ResultsWritePos = 1;
    SetCircuitDefaults(p.cs);

    p.windows.MM();  // places itself beside the shifter and the station, opening them first
    p.windows.ES();
    p.windows.HS();
    p.windows.TextHelp();
    SelectVoltageProbes(p);
    main->Timer1()->start();
    p.MarkStartedUp();
    main->show();  // its first resize runs MainResize
    // A window manager's frame is known once the window is up, on some
    // desktops only a while after.
    QTimer::singleShot(0, main, [&p, width] { FitMainWindow(p, width); });
    PlaceAgainWhenTheFrameChanges(main, [&p, width] { FitMainWindow(p, width); });
    // Showing the main window activates the newest child window; the
    // electrical schematic is the one in use, its drawing holds the focus.
    if (frmES* es = p.windows.esIfOpen()) {
        p.windows.clientArea()->setActiveSubWindow(es);
        es->picES()->setFocus();
    }
    return true;
}

}  // namespace voltaris
