// The push-button station's press and release, the shifter's pieces and
// speed: the program's side of the machine panel.

#include "panel/panel_routines.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "panel/circuit_routines.h"
#include "instruments/frmES.h"
#include "instruments/instrument_routines.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "panel/station.h"

namespace voltaris {
namespace {

// Every press and release ends with the readings and, without a fault, the activity.
void AfterStationAction(Program& p) {
    if (p.presence.HSOpen) LocateTransducerPort(p);
    if ((p.presence.ESOpen || p.presence.HSOpen) && p.cs.FaultCode.empty()) ShowCircuitActivity(p);
}

}  // namespace

void PressButton(Program& p, double x, double y) {
    ReadingsHold hold(p);
    if (const ButtonRegion* region = RegionAt(x, y)) {
        const StationButton b = region->button;
        frmMain* m = p.mainWindow();
        if (frmPB* pb = p.windows.pbIfOpen()) pb->ShowPushed(b);
        m->SetCaption(0, QStringLiteral("Last Button Pressed: %1").arg(QStr(ButtonName(b))));
        PressContacts(p.cs, b);
        if (!m->txtLogic()->isHidden()) {
            const std::string& text = b == StationButton::In     ? p.LogicInText
                                      : b == StationButton::Stop ? p.LogicStopText
                                                                 : p.LogicOutText;
            m->txtLogic()->setPlainText(QStr(text));
        }
        if (p.presence.ESOpen) p.windows.ES()->ShowPushedButton(b);
    }
    if (p.presence.ESOpen)
        LocateProbeZone(p);
    else
        EvaluateCircuit(p);
    AfterStationAction(p);
}

void ReleaseButton(Program& p) {
    ReadingsHold hold(p);
    if (frmPB* pb = p.windows.pbIfOpen()) pb->ShowPushed(StationButton::None);
    ReleaseStation(p.cs, p.ladder, p.presence.ESOpen);
    if (p.presence.ESOpen) {
        p.windows.ES()->HidePushedButtons();
        LocateProbeZone(p);
    } else {
        EvaluateCircuit(p);
    }
    AfterStationAction(p);
}

void SetShifterSpeed(Program& p, int pixelsPerStep) {
    p.cs.ShifterStep = static_cast<std::int16_t>(pixelsPerStep * p.shell.TwipsPerPixelX);
}

void MoveShifterPieces(Program& p) {
    // Opening a closed shifter window puts the shifter at the centre.
    p.windows.HC()->PlacePieces();
    DescribeShifter(p);
}

QString ShifterDescription(const Program& p) {
    return QStringLiteral("The shifter is %1.").arg(QStr(p.ladder.MotionText()));
}

void DescribeShifter(Program& p) {
    frmHC* hc = p.windows.hcIfOpen();
    if (!hc) return;
    const QString was = hc->accessibleDescription();
    const QString now = ShifterDescription(p);
    if (was == now) return;
    hc->setAccessibleDescription(now);
    // The end of a stroke is the symptom being looked for: said at once.
    if (was.contains(QStringLiteral("moving")) && !now.contains(QStringLiteral("moving"))) {
        QAccessibleEvent ended(hc, QAccessible::Alert);
        QAccessible::updateAccessibility(&ended);
    }
}

}  // namespace voltaris
