#include "app/program.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "app/error_log.h"
#include "app/frmMain.h"
#include "app/instance_lock.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "app/window_menu.h"
#include "core/circuit_routines.h"
#include "core/fault_catalogue.h"
#include "help/help_routines.h"
#include "instruments/frmES.h"
#include "instruments/instrument_keys.h"
#include "instruments/instrument_routines.h"
#include "panel/panel_routines.h"
#include "panel/station_keys.h"
#include "testing/testing_routines.h"
#include "testmaster/testmaster_routines.h"
#include "wizard/wizard_routines.h"

namespace voltaris {
namespace {

// The main window, frame and all, inside the screen's free area: on a
// small screen or at a large zoom it opens smaller, and the child-window
// area scrolls to what it cannot show.
void FitOnScreen(QWidget* w) {
    const QScreen* screen = w->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // The frame the desktop adds, known once the window exists (on some
    // desktops only once it is shown); its corner is the window's place.
    const QMargins m = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    const QSize size = w->size().boundedTo(free.size() - frame);
    const QSize outer = size + frame;
    const QPoint at = w->pos();
    const QPoint fitted(qMax(free.left(), qMin(at.x(), free.right() + 1 - outer.width())),
                        qMax(free.top(), qMin(at.y(), free.bottom() + 1 - outer.height())));
    if (size != w->size()) w->resize(size);
    if (fitted != at) w->move(fitted);
}

}  // namespace

bool CircuitWindows::ESOpen() const { return program_.presence.ESOpen; }
bool CircuitWindows::HSOpen() const { return program_.presence.HSOpen; }
void CircuitWindows::RefreshTestReadings() { voltaris::RefreshTestReadings(program_); }
void CircuitWindows::LocateTransducerPort() { voltaris::LocateTransducerPort(program_); }
void CircuitWindows::MoveShifterPieces() { voltaris::MoveShifterPieces(program_); }
void CircuitWindows::StartMotionTimer() { program_.MotionTimer()->start(); }
void CircuitWindows::StopMotionTimer() { program_.MotionTimer()->stop(); }
void CircuitWindows::MotionFailed() { program_.Box("Time Error"); }

Program::Program(Services services) : services_(std::move(services)) {
    shell.AppFolder = FolderWithSeparator(services_.appFolder);
    shell.DataFolder = services_.dataFolder.empty() ? shell.AppFolder : FolderWithSeparator(services_.dataFolder);
    shell.Zoom = shell.ZoomChosen = services_.zoom;
    shell.SettingsFile = services_.settingsFile;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const double dpiX = screen->logicalDotsPerInchX();
        const double dpiY = screen->logicalDotsPerInchY();
        if (dpiX > 0) shell.scale.ScreenTwipsPerPixelX = static_cast<float>(1440.0 / dpiX);
        if (dpiY > 0) shell.scale.ScreenTwipsPerPixelY = static_cast<float>(1440.0 / dpiY);
        shell.TwipsPerPixelX = static_cast<std::int16_t>(TwipScale::Round(shell.scale.ScreenTwipsPerPixelX));
    }
    motionTimer_ = new QTimer(this);
    motionTimer_->setObjectName(QStringLiteral("MotionTimer"));
    motionTimer_->setInterval(50);
    motionTimer_->setTimerType(Qt::PreciseTimer);
    connect(motionTimer_, &QTimer::timeout, this, &Program::MotionTimerTick);
}

Program::~Program() {
    motionTimer_->stop();
    shuttingDown_ = true;
    menus.Attach(nullptr);
    // Windows of their own are not the main window's children: they go first.
    const std::vector<QPointer<QWidget>> open = windows.openWindows();
    for (const QPointer<QWidget>& w : open)
        if (w && w->isWindow()) delete w.data();
    delete main_;
}

Answer Program::Box(std::string text, Buttons buttons, Icon icon, std::string title) {
    return prompter().Show(Message{std::move(text), std::move(title), buttons, icon});
}

// ---------------------------------------------------------------------------
// Start-up, resize and shutdown.

bool Program::StartUp() {
    // The lock guards the files the program writes, so it lives with them.
    instanceLock_ = std::make_unique<InstanceLock>(
        QStr(shell.DataFolder), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (const LockResult lock = instanceLock_->Acquire(); lock.Refused()) {
        Box(RefusalMessage(lock));
        instanceLock_.reset();
        ShutDownProgram();
        return false;
    }

    main_ = new frmMain(*this);
    menus.Attach(main_);
    windows.SetClientArea(main_->mdiArea());
    ConnectMenuCommands(*this);
    BuildAnswerPanel(*this);
    ConnectWizardCommands(*this);
    ConnectTestingCommands(*this);
    ConnectTestMasterCommands(*this);
    ConnectHelpCommands(*this);
    ConnectStationKeys(*this);
    ConnectInstrumentKeys(*this);
    ConnectWindowCommands(*this);
    main_->mdiArea()->setBackground(VbColour(0xC0C0C0));

    // The design size, or 12000 x 9000 on a screen at least 9000 twips high.
    int width = 11880, height = 8595;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (scale().TwY(screen->geometry().height()) >= 9000) {
            width = 12000;
            height = 9000;
        }
    }
    main_->move(scale().PxX(165), scale().PxY(450));
    main_->resize(scale().PxX(width), scale().PxY(height));
    main_->winId();
    FitMainWindow(width);

    // The answer panel goes to the corner of the bottom panel, behind the logic text.
    main_->picList()->hide();
    main_->picList()->move(0, 0);
    main_->picList()->show();
    main_->SetCaption(2, QStr(kNoFaultText));
    LoadTestMasterPassword(*this);
    test.ResultsWritePos = 1;
    SetCircuitDefaults(cs);

    windows.MM();  // places itself beside the shifter and the station, opening them first
    windows.ES();
    windows.HS();
    windows.TextHelp();
    SelectVoltageProbes(*this);
    main_->Timer1()->start();
    startedUp_ = true;
    main_->show();  // its first resize runs MainResize
    // A window manager's frame is known once the window is up.
    QTimer::singleShot(0, main_, [this, width] { FitMainWindow(width); });
    // Showing the main window activates the newest child window; the
    // electrical schematic is the one in use, its drawing holds the focus.
    if (frmES* es = windows.esIfOpen()) {
        windows.clientArea()->setActiveSubWindow(es);
        es->picES()->setFocus();
    }
    return true;
}

void Program::MainResize() {
    if (!startedUp_ || shuttingDown_) return;
    if (!presence.ShifterShown) windows.HC();
    if (!presence.PBStationShown) windows.PB();
    main_->FitBottomPanel();
    ReadCircuitDescription(*this);
}

void Program::FitMainWindow(int widthTw) {
    FitOnScreen(main_);
    // The windows and panels keep the places of the width it opens at; the
    // client area scrolls sideways to them, the child-window area both ways.
    if (main_->width() < scale().PxX(widthTw)) {
        shell.LayoutWidthTw = widthTw;
        main_->KeepClientWidth(scale().PxX(widthTw));
    }
}

bool Program::QueryUnload() { return TestQueryUnload(*this); }

void Program::ShutDownProgram() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    motionTimer_->stop();
    try {
        windows.CloseNewestFirst();
        if (main_) main_->close();
    } catch (...) {
    }
    if (services_.quit) services_.quit();
}

void Program::ReportProgramError(std::string_view tag, long number, std::string_view description) {
    const std::string entry = ErrorLogEntry(tag, number, description);
    Box(entry, Buttons::Ok, Icon::Critical, "Program Error");
    AppendErrorLog(shell.DataFolder, entry);
}

}  // namespace voltaris
