#pragma once
// The program object: the process-wide records, the injected services,
// the open windows, and the routines that more than one window calls.
// Windows are views: they forward their events here and show what the
// records hold. A test makes a fresh Program in a fresh folder.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_values.h"
#include "core/circuit_state.h"
#include "core/ladder.h"
#include "core/services.h"
#include "instruments/instrument_values.h"
#include "testing/applicant_test.h"

class QTimer;
class QWidget;

namespace voltaris {

class ChildWindow;
class InstanceLock;
class frmMain;
class frmPB;
class frmHC;
class frmES;
class frmHS;
class frmMM;

struct Services {
    Prompter& prompter;
    Clock& clock;
    RandomSource& random;
    std::string appFolder;        // the program's folder
    std::function<void()> quit;   // ends the process (the event loop)
};

class Program : public QObject, public CircuitHost {
    Q_OBJECT

public:
    explicit Program(Services services);
    ~Program() override;

    // --- Records -------------------------------------------------------
    CircuitState cs;
    InstrumentValues inst;
    ApplicantTest test;
    ShellValues shell;
    Presence presence;
    Ladder ladder{cs, *this};
    // Circuit description sections, shown while a button is pressed.
    std::string LogicInText, LogicStopText, LogicOutText;

    Prompter& prompter() { return services_.prompter; }
    Clock& clock() { return services_.clock; }
    RandomSource& random() { return services_.random; }
    Answer Box(std::string text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               std::string title = kProgramTitle);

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
    // Screen twips to pixels and back.
    int Px(double twipsX) const;
    int PxY(double twipsY) const;
    double TwX(double pixels) const;
    double TwY(double pixels) const;

    // Open windows, oldest first; each window registers at load.
    void WindowLoaded(QWidget* w);
    void WindowUnloaded(QWidget* w);
    const std::vector<QPointer<QWidget>>& openWindows() const { return open_; }

    // A child window, opened first if it is closed.
    frmPB* PB();
    frmHC* HC();
    frmES* ES();
    frmHS* HS();
    frmMM* MM();
    // The window if it is open, else nullptr.
    frmPB* pbIfOpen() const;
    frmHC* hcIfOpen() const;
    frmES* esIfOpen() const;
    frmHS* hsIfOpen() const;
    frmMM* mmIfOpen() const;

    // --- Circuit -------------------------------------------------------
    void ResetCircuit();
    void ResetShifter();
    void FaultCodeFromNumber();
    void ApplyFault();
    void ReplayFault();
    void CrippleDevice(std::string_view code);
    void ClearFaults();
    void EvaluateCircuit() { ladder.EvaluateCircuit(); }
    void ShowCircuitActivity();
    QTimer* MotionTimer() const { return motionTimer_; }
    void MotionTimerTick();

    // CircuitHost.
    bool ESOpen() const override { return presence.ESOpen; }
    bool HSOpen() const override { return presence.HSOpen; }
    void RefreshTestReadings() override;
    void LocateTransducerPort() override;
    void MoveShifterPieces() override;
    void StartMotionTimer() override;
    void StopMotionTimer() override;
    void MotionFailed() override;

    // --- Machine panel -------------------------------------------------
    void PressButton(double x, double y);  // left press on the station, twips
    void ReleaseButton();
    void SetShifterSpeed(int pixelsPerStep);

    // --- Instruments ---------------------------------------------------
    void LocateProbeZone();
    void ComputePortPressure();
    void SelectVoltageProbes();
    void SelectAmpProbe();
    void SelectPressureTransducer();
    void ShowMeterReading();
    void SetDialPosition();
    void ToggleWireNumbers();
    void ToggleElectricalSchematic();   // mnuOpenES
    void ToggleHydraulicSchematic();    // mnuOpenHS
    void ShowWireNumbersCommand();      // mnuTMOptESNums

    // A guarded routine hands its failure here; tests use it to make one fail.
    std::function<void(std::string_view tag)> failureSeam;

private:
    void BuildMenuCommands();
    void SetMenuCaption(const char* item, const char* caption);
    void SetMenuEnabled(const char* item, bool enabled);
    template <class W> W* Open(QPointer<ChildWindow>& slot);

    Services services_;
    frmMain* main_ = nullptr;
    QTimer* motionTimer_ = nullptr;
    std::unique_ptr<InstanceLock> instanceLock_;
    std::vector<QPointer<QWidget>> open_;
    // Held as the base, which stays valid while a window is torn down.
    QPointer<ChildWindow> pb_;
    QPointer<ChildWindow> hc_;
    QPointer<ChildWindow> es_;
    QPointer<ChildWindow> hs_;
    QPointer<ChildWindow> mm_;
    bool shuttingDown_ = false;
    bool startedUp_ = false;

    friend class frmPB;
    friend class frmHC;
    friend class frmES;
    friend class frmHS;
    friend class frmMM;
};

}  // namespace voltaris
