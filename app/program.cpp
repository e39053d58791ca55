/*
 * Program holds the shared state of one run: folders, zoom and screen scale in shell, the main
 * window, the menu commands, the motion timer and the single-instance lock. TakeInstanceLock must
 * succeed before MakeMainWindow attaches the menus and the window list to the new window.
 * ShutDownProgram closes windows newest first and asks the services to quit; the destructor
 * deletes windows of their own before the main window. ReadingsHold batches refreshes: the last
 * hold to end runs one refresh if any was asked for.
 */
#include "app/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "app/error_log.h"
#include "app/front_call.h"
#include "app/frmMain.h"
#include "app/guarded.h"
#include "app/instance_lock.h"
#include "app/qt_text.h"

namespace voltaris {

Program::Program(Services services) : services_(std::move(services)) {
    shell.AppFolder = FolderWithSeparator(services_.appFolder);
    // With no separate data folder, files are written beside the program; results start in the
    // data folder.
    shell.DataFolder = services_.dataFolder.empty() ? shell.AppFolder : FolderWithSeparator(services_.dataFolder);
    shell.ResultsFolder = shell.DataFolder;
    shell.Zoom = shell.ZoomChosen = services_.zoom;
    shell.SettingsFile = services_.settingsFile;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const double dpiX = screen->logicalDotsPerInchX();
        const double dpiY = screen->logicalDotsPerInchY();
        // Twips are 1/1440 inch, so at 96 logical dpi one pixel is 1440/96 = 15 twips; a screen
        // reporting 0 dpi keeps the defaults.
        if (dpiX > 0) shell.scale.ScreenTwipsPerPixelX = static_cast<float>(1440.0 / dpiX);
        if (dpiY > 0) shell.scale.ScreenTwipsPerPixelY = static_cast<float>(1440.0 / dpiY);
        shell.TwipsPerPixelX = static_cast<std::int16_t>(TwipScale::Round(shell.scale.ScreenTwipsPerPixelX));
    }
    motionTimer_ = new QTimer(this);
    motionTimer_->setObjectName(QStringLiteral("MotionTimer"));
    motionTimer_->setInterval(50);
    // A precise timer keeps the 50 ms motion steps even.
    motionTimer_->setTimerType(Qt::PreciseTimer);
    connect(motionTimer_, &QTimer::timeout, this, &Program::MotionTimerTick);
}

void Program::MotionTimerTick() {
    // The hold keeps any refresh the tick asks for until the tick ends, then runs it once.
    ReadingsHold hold(*this);
    ladder.MotionTimerTick();
}

ReadingsHold::~ReadingsHold() {
    // With nested holds only the outermost one refreshes, and only when a refresh was asked for.
    if (--program_.readingsHeld_ > 0 || !program_.refreshDue_) return;
    program_.refreshDue_ = false;
    // An error on its way out is reported where it is caught, not here.
    if (std::uncaught_exceptions() > unwinding_) return;
    RunGuarded(program_, "RefreshTestReadings", [this] { program_.circuitWindows_.RefreshTestReadings(); });
}

Program::~Program() {
    // The timer is stopped and the menus detached before any window goes, so no tick or menu call
    // reaches a deleted window.
    motionTimer_->stop();
    shuttingDown_ = true;
    menus.Attach(nullptr);
    // Windows of their own are not the main window's children: they go first.
    const std::vector<QPointer<QWidget>> open = windows.openWindows();
    for (const QPointer<QWidget>& w : open)
        if (w && w->isWindow()) delete w.data();
    delete main_;
}

QPrinterInfo Program::DefaultPrinter() const {
    return services_.defaultPrinter ? services_.defaultPrinter() : QPrinterInfo::defaultPrinter();
}

Answer Program::Box(std::string text, Buttons buttons, Icon icon, std::string title) {
    return prompter().Show(Message{std::move(text), std::move(title), buttons, icon});
}

// ---------------------------------------------------------------------------
// Start-up, resize and shutdown.

bool Program::TakeInstanceLock() {
    // The lock guards the files the program writes, so it lives with them.
    instanceLock_ = std::make_unique<InstanceLock>(
        QStr(shell.DataFolder), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    // When this machine's other copy holds the lock, it is asked to come to the front before the
    // refusal is shown; then the lock is dropped and the program shut down.
    if (const LockResult lock = instanceLock_->Acquire(); lock.Refused()) {
        if (lock.state == LockResult::State::HeldLocally) FrontCall::Call(FrontCallName());
        Box(RefusalMessage(lock));
        instanceLock_.reset();
        ShutDownProgram();
        return false;
    }
    // Only the copy holding the lock listens, so a later start's call reaches it.
    frontCall_ = std::make_unique<FrontCall>();
    frontCall_->Listen(FrontCallName(), [this] { BringToFront(); });
    return true;
}

QString Program::FrontCallName() const {
    return FrontCall::SocketName(QStr(shell.DataFolder),
                                 QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

void Program::BringToFront() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = main_;
    // An open modal dialog is preferred so it is not left behind the main window; nothing is
    // raised once shutdown has begun.
    if (!w || shuttingDown_) return;
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

frmMain* Program::MakeMainWindow() {
    main_ = new frmMain(*this);
    menus.Attach(main_);
    windows.SetClientArea(main_->mdiArea());
    return main_;
}

void Program::MainResize() {
    if (mainWindowHooks_.resize) mainWindowHooks_.resize();
}

bool Program::QueryUnload() { return mainWindowHooks_.queryUnload && mainWindowHooks_.queryUnload(); }

void Program::ShutDownProgram() {
    // Runs once; the flag also stops BringToFront and marks the destructor's work.
    if (shuttingDown_) return;
    shuttingDown_ = true;
    motionTimer_->stop();
    // Any error while closing is swallowed so that quit is still called.
    try {
        windows.CloseNewestFirst();
        if (main_) main_->close();
    } catch (...) {
    }
    if (services_.quit) services_.quit();
}

void Program::ReportProgramError(std::string_view tag, long number, std::string_view description) {
    // The entry is shown to the user first, then appended to the error log in the data folder.
    const std::string entry = ErrorLogEntry(tag, number, description);
    Box(entry, Buttons::Ok, Icon::Critical, "Program Error");
    AppendErrorLog(shell.DataFolder, entry);
}

}  // namespace voltaris
