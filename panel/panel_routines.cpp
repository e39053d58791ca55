// The push-button station's press and release, the shifter's pieces and
// speed: the program's side of the machine panel.

#include <QLabel>
#include <QPlainTextEdit>

#include "app/frmMain.h"
#include "app/program.h"
#include "instruments/frmES.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/station.h"

namespace voltaris {
namespace {

const char* ButtonName(StationButton b) {
    switch (b) {
        case StationButton::In: return "In";
        case StationButton::Stop: return "Stop";
        case StationButton::Out: return "Out";
        case StationButton::None: break;
    }
    return "";
}

}  // namespace

void Program::PressButton(double x, double y) {
    const ButtonRegion* region = RegionAt(x, y);
    if (region) {
        const StationButton b = region->button;
        if (frmPB* pb = pbIfOpen()) pb->ShowPushed(b);
        main_->SetCaption(0, QStringLiteral("Last Button Pressed: %1").arg(QLatin1String(ButtonName(b))));
        PressContacts(cs, b);
        if (!main_->txtLogic()->isHidden()) {
            const std::string& text = b == StationButton::In     ? LogicInText
                                      : b == StationButton::Stop ? LogicStopText
                                                                 : LogicOutText;
            main_->txtLogic()->setPlainText(QString::fromStdString(text));
        }
        if (presence.ESOpen) ES()->ShowPushedButton(b);
    }
    if (presence.ESOpen)
        LocateProbeZone();
    else
        EvaluateCircuit();
    if (presence.HSOpen) LocateTransducerPort();
    if ((presence.ESOpen || presence.HSOpen) && cs.FaultCode.empty()) ShowCircuitActivity();
}

void Program::ReleaseButton() {
    if (frmPB* pb = pbIfOpen()) pb->ShowPushed(StationButton::None);
    ReleaseContacts(cs);
    if (presence.ESOpen) {
        ES()->HidePushedButtons();
        cs.PB2Held = cs.PB3Held = false;
        // Without its seal-in the relay drops the moment the button lets go.
        if (cs.FaultCode == "R1.1.PC") ladder.DeEnergiseR1();
        if (cs.FaultCode == "R2.1.PC") ladder.DeEnergiseR2();
        LocateProbeZone();
    } else {
        EvaluateCircuit();
    }
    if (presence.HSOpen) LocateTransducerPort();
    if ((presence.ESOpen || presence.HSOpen) && cs.FaultCode.empty()) ShowCircuitActivity();
}

void Program::SetShifterSpeed(int pixelsPerStep) {
    cs.ShifterStep = static_cast<std::int16_t>(pixelsPerStep * shell.TwipsPerPixelX);
}

void Program::MoveShifterPieces() {
    if (failureSeam) failureSeam("MoveShifterPieces");
    // Opening a closed shifter window puts the shifter at the centre.
    HC()->PlacePieces();
}

}  // namespace voltaris
