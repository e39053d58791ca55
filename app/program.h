#pragma once
// The program object: the process-wide records, the injected services and
// the shell (start-up, resize, shutdown, the error report). The windows
// live in its window set and the menus are reached through its menu
// commands; each subsystem declares its own routines in its folder, taking
// the program as their context. A test makes a fresh Program in a fresh
// folder.

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/menu_commands.h"
#include "app/shell_values.h"
#include "app/window_set.h"
#include "core/circuit_state.h"
#include "core/ladder.h"
#include "core/services.h"
#include "core/instrument_values.h"
#include "core/applicant_test.h"
#include "core/results_view_values.h"
#include "core/testmaster_values.h"
#include "core/wizard_state.h"

class QPrinterInfo;
class QTimer;

namespace voltaris {

class FrontCall;
class InstanceLock;
class frmMain;
class Program;

struct Services {
    Prompter& prompter;
    Clock& clock;
    RandomSource& random;
    std::string appFolder;        // the program's folder
    std::function<void()> quit;   // ends the process (the event loop)
    std::string dataFolder{};     // where it writes; empty: the program's folder
    int zoom = 100;               // per cent, set in the toolkit before the program was made
    std::string settingsFile{};   // where a zoom chosen is remembered; empty: nowhere
    std::function<QPrinterInfo()> defaultPrinter{};  // empty: the system's default printer
};

// What the ladder asks of the windows. The start-up puts the program's
// windows behind it; until then no window is open and nothing is shown.
class CircuitHostRelay final : public CircuitHost {
public:
    // Puts `target` behind the relay and gives back the one it replaces.
    std::unique_ptr<CircuitHost> SetTarget(std::unique_ptr<CircuitHost> target) {
        std::swap(target_, target);
        return target;
    }
    bool ESOpen() const override { return target_ && target_->ESOpen(); }
    bool HSOpen() const override { return target_ && target_->HSOpen(); }
    void RefreshTestReadings() override { if (target_) target_->RefreshTestReadings(); }
    void LocateTransducerPort() override { if (target_) target_->LocateTransducerPort(); }
    void MoveShifterPieces() override { if (target_) target_->MoveShifterPieces(); }
    void StartMotionTimer() override { if (target_) target_->StartMotionTimer(); }
    void StopMotionTimer() override { if (target_) target_->StopMotionTimer(); }
    void MotionFailed() override { if (target_) target_->MotionFailed(); }

private:
    std::unique_ptr<CircuitHost> target_;
};

// What the main window asks of the wiring above it, set at start-up.
struct MainWindowHooks {
    std::function<void()> resize;        // after every resize of the main window
    std::function<bool()> queryUnload;   // before it closes; true cancels the close
};

class Program : public QObject {
    Q_OBJECT

public:
    explicit Program(Services services);
    ~Program() override;

    // --- Records -------------------------------------------------------
    CircuitState cs;
    InstrumentValues inst;
    ApplicantTest test;
    ScoringValues scoring;
    TestMasterValues tm;
    WizardState sw;
    ResultsViewValues results;
    ShellValues shell;
    Presence presence;
    // Circuit description sections, shown while a button is pressed.
    std::string LogicInText, LogicStopText, LogicOutText;

private:
    CircuitHostRelay circuitWindows_;

public:
    Ladder ladder{cs, circuitWindows_};
    WindowSet windows{*this};
    MenuCommands menus;

    // --- Services ------------------------------------------------------
    Prompter& prompter() { return services_.prompter; }
    Clock& clock() { return services_.clock; }
    RandomSource& random() { return services_.random; }
    Answer Box(std::string text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               std::string title = kProgramTitle);
    // The printer "Print" prints on.
    QPrinterInfo DefaultPrinter() const;

    // --- Shell ---------------------------------------------------------
    // The pieces the start-up (shell/program_shell.h) puts together.
    // False, after the refusal's box and the shutdown, when another
    // instance holds the lock; an instance on this machine is called to
    // the front first. Holding the lock, the program answers such calls.
    bool TakeInstanceLock();
    // The socket a start refused by the lock calls this program's copy on.
    QString FrontCallName() const;
    // The main window, or the box that holds it, raised and made active.
    void BringToFront();
    frmMain* MakeMainWindow();
    std::unique_ptr<CircuitHost> SetCircuitWindows(std::unique_ptr<CircuitHost> host) {
        return circuitWindows_.SetTarget(std::move(host));
    }
    void SetMainWindowHooks(MainWindowHooks hooks) { mainWindowHooks_ = std::move(hooks); }
    void MarkStartedUp() { startedUp_ = true; }
    bool StartedUp() const { return startedUp_; }
    void MainResize();
    // Asked before the main window closes; true cancels the close.
    bool QueryUnload();
    void ShutDownProgram();
    bool ShuttingDown() const { return shuttingDown_; }
    void ReportProgramError(std::string_view tag, long number, std::string_view description);
    frmMain* mainWindow() const { return main_; }
    const TwipScale& scale() const { return shell.scale; }
    // After the close: start the program again at this zoom.
    void StartAgainAt(std::optional<int> zoom) { startAgainAt_ = zoom; }
    std::optional<int> StartAgainAt() const { return startAgainAt_; }

    QTimer* MotionTimer() const { return motionTimer_; }
    void MotionTimerTick();

    // Inside a ReadingsHold a refresh only marks itself due; true then.
    bool DeferRefresh() {
        if (readingsHeld_ == 0) return false;
        refreshDue_ = true;
        return true;
    }

private:
    Services services_;
    frmMain* main_ = nullptr;
    QTimer* motionTimer_ = nullptr;
    MainWindowHooks mainWindowHooks_;

    std::unique_ptr<InstanceLock> instanceLock_;
    std::unique_ptr<FrontCall> frontCall_;
    int readingsHeld_ = 0;
    bool refreshDue_ = false;
    friend class ReadingsHold;
    bool shuttingDown_ = false;
    bool startedUp_ = false;
    std::optional<int> startAgainAt_;
};

// One event, one refresh: the evaluation, the transducer's port and the
// motion step each refresh the readings, and several of them run for one
// mouse move. Inside a hold those refreshes wait, and the last hold to end
// refreshes once with the state they would have shown.
class ReadingsHold {
public:
    explicit ReadingsHold(Program& program) : program_(program) { ++program_.readingsHeld_; }
    ~ReadingsHold();
    ReadingsHold(const ReadingsHold&) = delete;
    ReadingsHold& operator=(const ReadingsHold&) = delete;

private:
    Program& program_;
    int unwinding_ = std::uncaught_exceptions();
};

}  // namespace voltaris
