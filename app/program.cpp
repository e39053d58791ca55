#include "app/program.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include "app/error_log.h"
#include "app/frmMain.h"
#include "app/instance_lock.h"
#include "app/vb_colour.h"
#include "core/fault_catalogue.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"

// The drawings live in a static library; pull them in explicitly. Their
// text asks for a list of families, which Qt takes as one name.
static void InitAssets() {
    Q_INIT_RESOURCE(assets);
    QFont::insertSubstitution(QStringLiteral("Liberation Sans, Arial, sans-serif"),
                              QStringLiteral("Liberation Sans"));
    // The windows are laid out in twips for a small sans-serif face.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPointSizeF(8.25);
    QApplication::setFont(face);
}

namespace voltaris {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Program::Program(Services services) : services_(std::move(services)) {
    InitAssets();
    shell.AppFolder = FolderWithSeparator(services_.appFolder);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const double dpiX = screen->logicalDotsPerInchX();
        const double dpiY = screen->logicalDotsPerInchY();
        if (dpiX > 0) shell.ScreenTwipsPerPixelX = static_cast<float>(1440.0 / dpiX);
        if (dpiY > 0) shell.ScreenTwipsPerPixelY = static_cast<float>(1440.0 / dpiY);
        shell.TwipsPerPixelX = static_cast<std::int16_t>(qRound(shell.ScreenTwipsPerPixelX));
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
    delete main_;
}

frmPB* Program::pbIfOpen() const { return static_cast<frmPB*>(pb_.data()); }
frmHC* Program::hcIfOpen() const { return static_cast<frmHC*>(hc_.data()); }
frmES* Program::esIfOpen() const { return static_cast<frmES*>(es_.data()); }
frmHS* Program::hsIfOpen() const { return static_cast<frmHS*>(hs_.data()); }
frmMM* Program::mmIfOpen() const { return static_cast<frmMM*>(mm_.data()); }

Answer Program::Box(std::string text, Buttons buttons, Icon icon, std::string title) {
    return prompter().Show(Message{std::move(text), std::move(title), buttons, icon});
}

int Program::Px(double twipsX) const { return qRound(twipsX / shell.ScreenTwipsPerPixelX); }
int Program::PxY(double twipsY) const { return qRound(twipsY / shell.ScreenTwipsPerPixelY); }
double Program::TwX(double pixels) const { return pixels * shell.ScreenTwipsPerPixelX; }
double Program::TwY(double pixels) const { return pixels * shell.ScreenTwipsPerPixelY; }

// ---------------------------------------------------------------------------
// Start-up, resize and shutdown.

bool Program::StartUp() {
    instanceLock_ = std::make_unique<InstanceLock>(
        Q(shell.AppFolder), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (const LockResult lock = instanceLock_->Acquire(); lock.Refused()) {
        Box(RefusalMessage(lock));
        instanceLock_.reset();
        ShutDownProgram();
        return false;
    }

    main_ = new frmMain(*this);
    BuildMenuCommands();
    main_->mdiArea()->setBackground(VbColour(0xC0C0C0));

    // The design size, or 12000 x 9000 on a screen at least 9000 twips high.
    int width = 11880, height = 8595;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        if (TwY(screen->geometry().height()) >= 9000) {
            width = 12000;
            height = 9000;
        }
    }
    main_->move(Px(165), PxY(450));
    main_->resize(Px(width), PxY(height));

    // The answer panel goes to the corner of the bottom panel, behind the logic text.
    main_->picList()->hide();
    main_->picList()->move(0, 0);
    main_->picList()->show();
    main_->SetCaption(2, QStringLiteral("All Devices Functioning Normally"));
    test.ResultsWritePos = 1;
    SetCircuitDefaults(cs);

    MM();  // places itself beside the shifter and the station, opening them first
    ES();
    HS();
    SelectVoltageProbes();
    main_->Timer1()->start();
    startedUp_ = true;
    main_->show();
    MainResize();
    return true;
}

void Program::MainResize() {
    if (!startedUp_ || shuttingDown_) return;
    if (!presence.ShifterShown) HC();
    if (!presence.PBStationShown) PB();
    main_->FitBottomPanel();
}

bool Program::QueryUnload() { return false; }

void Program::ShutDownProgram() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    motionTimer_->stop();
    try {
        // Newest first; a window that closes others on its way out is
        // simply skipped when its turn comes.
        const std::vector<QPointer<QWidget>> windows = open_;
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (*it) (*it)->close();
        if (main_) main_->close();
    } catch (...) {
    }
    if (services_.quit) services_.quit();
}

void Program::ReportProgramError(std::string_view tag, long number, std::string_view description) {
    const std::string entry = ErrorLogEntry(tag, number, description);
    Box(entry, Buttons::Ok, Icon::Critical, "Program Error");
    AppendErrorLog(shell.AppFolder, entry);
}

void Program::WindowLoaded(QWidget* w) { open_.emplace_back(w); }

void Program::WindowUnloaded(QWidget* w) {
    // A closed window is gone for the logic at once, though Qt deletes it later.
    for (QPointer<ChildWindow>* slot : {&pb_, &hc_, &es_, &hs_, &mm_})
        if (slot->data() == w) *slot = nullptr;
    std::erase_if(open_, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
}

template <class W>
W* Program::Open(QPointer<ChildWindow>& slot) {
    if (!slot) {
        auto* w = new W(*this);
        slot = w;
        w->Load();
    }
    return static_cast<W*>(slot.data());
}

frmPB* Program::PB() { return Open<frmPB>(pb_); }
frmHC* Program::HC() { return Open<frmHC>(hc_); }
frmES* Program::ES() { return Open<frmES>(es_); }
frmHS* Program::HS() { return Open<frmHS>(hs_); }
frmMM* Program::MM() { return Open<frmMM>(mm_); }

// ---------------------------------------------------------------------------
// Menu commands.

void Program::SetMenuCaption(const char* item, const char* caption) {
    if (QAction* a = main_->item(item)) a->setText(QString::fromLatin1(caption));
}

void Program::SetMenuEnabled(const char* item, bool enabled) {
    if (QAction* a = main_->item(item)) a->setEnabled(enabled);
}

void Program::BuildMenuCommands() {
    auto on = [this](const std::string& name, auto&& fn) {
        if (QAction* a = main_->item(name)) connect(a, &QAction::triggered, this, fn);
    };
    on("mnuOpenExit", [this] { main_->close(); });
    for (const FaultEntry& f : FaultCatalogue()) {
        const std::string_view code = f.code;
        on(std::string(f.menuItem), [this, code] { CrippleDevice(code); });
    }
    on("mnuOptClearFaults", [this] { ClearFaults(); });
    on("mnuOptResetShifter", [this] { ResetShifter(); });
    on("mnuOptRepeatFault", [this] { ReplayFault(); });
    on("mnuOptSpeedNormal", [this] { SetShifterSpeed(4); });
    on("mnuOptSpeedSlow", [this] { SetShifterSpeed(2); });
    on("mnuOptSpeedVerySlow", [this] { SetShifterSpeed(1); });
    on("mnuToolsFrmPB", [this] { PB()->show(); });
    on("mnuToolsFrmHC", [this] { HC()->show(); });
    on("mnuToolsProbes", [this] { SelectVoltageProbes(); });
    on("mnuToolsAP", [this] { SelectAmpProbe(); });
    on("mnuToolsPT", [this] { SelectPressureTransducer(); });
    on("mnuOpenES", [this] { ToggleElectricalSchematic(); });
    on("mnuOpenHS", [this] { ToggleHydraulicSchematic(); });
    on("mnuTMOptESNums", [this] { ShowWireNumbersCommand(); });
    // Opening the Test Master menu keeps the random pick turning.
    if (QMenu* tm = main_->menu("mnuTM"))
        connect(tm, &QMenu::aboutToShow, main_->Timer1(), qOverload<>(&QTimer::start));
}

// ---------------------------------------------------------------------------
// Circuit state, faults and the motion.

void Program::ResetCircuit() {
    cs.LastMotion.clear();
    cs.StuckPressCount = 0;
    cs.SpoolRunOn = false;
    cs.RunOnStarted = false;
    cs.FaultCode.clear();
    SetCircuitDefaults(cs);
    ResetShifter();
    if (presence.ESOpen) LocateProbeZone();
    if (presence.HSOpen) LocateTransducerPort();
    main_->SetCaption(2, QStringLiteral("All Devices Functioning Normally"));
    main_->SetCaption(1, QStringLiteral("No Fault Generated"));
    main_->SetCaption(0, QStringLiteral("Circuit Ready"));
    if (presence.ESOpen) ES()->SetActivity(QStringLiteral("Circuit Ready"));
    if (presence.HSOpen) HS()->SetActivity(QStringLiteral("Circuit Ready"));
    main_->Timer1()->stop();
}

void Program::ResetShifter() {
    cs.ShifterLeft = kShifterCentre;
    MoveShifterPieces();
}

void Program::FaultCodeFromNumber() {
    if (cs.FaultNumber == 0) {
        Box("No Fault Generated");
        return;
    }
    if (const FaultEntry* f = FindFault(cs.FaultNumber)) cs.FaultCode = std::string(f->code);
}

void Program::ApplyFault() {
    main_->txtLogic()->hide();
    if (const FaultEntry* f = FindFault(cs.FaultCode)) {
        cs.*(f->field) = f->value;
        cs.FaultText = std::string(f->faultText);
        cs.FaultNumber = f->number;
    } else if (cs.FaultCode.empty()) {
        cs.FaultText = std::string(kNoFaultText);
        cs.FaultNumber = 0;
        main_->txtLogic()->show();
    }
    main_->SetCaption(2, Q(cs.FaultText));
    if (!cs.FaultText.empty()) {
        const int given = main_->lst1()->count();
        if (!test.TestRunning) {
            main_->SetCaption(1, QStringLiteral("Random Fault Generated"));
        } else if (given > 0) {
            main_->SetCaption(1, QStringLiteral("Random Fault Generated: %1 of %2 Problems")
                                     .arg(given)
                                     .arg(test.ProblemCount));
        }
    }
    LocateProbeZone();
    if (presence.HSOpen && inst.ActiveInstrument == "PT") LocateTransducerPort();
}

void Program::ReplayFault() {
    if (cs.FaultCode.empty()) return;
    const std::string kept = cs.FaultCode;
    ResetCircuit();
    cs.FaultCode = kept;
    ApplyFault();
}

void Program::CrippleDevice(std::string_view code) {
    cs.FaultCode = std::string(code);
    ApplyFault();
}

void Program::ClearFaults() {
    ResetCircuit();
    if (presence.ESOpen || presence.HSOpen) ShowCircuitActivity();
}

void Program::MotionTimerTick() { ladder.MotionTimerTick(); }

void Program::MotionFailed() { Box("Time Error"); }

void Program::StartMotionTimer() { motionTimer_->start(); }
void Program::StopMotionTimer() { motionTimer_->stop(); }

}  // namespace voltaris
