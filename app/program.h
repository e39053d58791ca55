#pragma once
// The program object: the process-wide records, the injected services and
// the shell (start-up, resize, shutdown, the error report). The windows
// live in its window set and the menus are reached through its menu
// commands; each subsystem declares its own routines in its folder, taking
// the program as their context. A test makes a fresh Program in a fresh
// folder.

#include <QObject>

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
#include "instruments/instrument_values.h"
#include "testing/applicant_test.h"
#include "testing/results_view_values.h"
#include "testmaster/testmaster_values.h"
#include "wizard/wizard_state.h"

class QTimer;

namespace voltaris {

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
};

// What the ladder asks of the windows, answered by the subsystems' routines.
class CircuitWindows final : public CircuitHost {
public:
    explicit CircuitWindows(Program& program) : program_(program) {}
    bool ESOpen() const override;
    bool HSOpen() const override;
    void RefreshTestReadings() override;
    void LocateTransducerPort() override;
    void MoveShifterPieces() override;
    void StartMotionTimer() override;
    void StopMotionTimer() override;
    void MotionFailed() override;

private:
    Program& program_;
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
    CircuitWindows circuitWindows_{*this};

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
    // A guarded routine hands its failure here; tests use it to make one fail.
    std::function<void(std::string_view tag)> failureSeam;

    // --- Shell ---------------------------------------------------------
    // Load of the main window. False when another instance runs; the
    // caller then ends the process.
    bool StartUp();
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
    void MotionTimerTick() { ladder.MotionTimerTick(); }

private:
    Services services_;
    frmMain* main_ = nullptr;
    QTimer* motionTimer_ = nullptr;
    void FitMainWindow(int widthTw);

    std::unique_ptr<InstanceLock> instanceLock_;
    bool shuttingDown_ = false;
    bool startedUp_ = false;
    std::optional<int> startAgainAt_;
};

}  // namespace voltaris
