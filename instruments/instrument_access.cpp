/*
 * Gives the instruments' widgets names and descriptions for assistive technology. The Name
 * functions set fixed names when each window is built. DescribeReadings rebuilds the meter's name
 * and each open drawing's description from the program's instrument records and the widgets' text,
 * and does nothing while a DescriptionsHold is alive or while no assistive technology is active.
 * One DescribeOnActivation object per Program watches QAccessible's activation, so a screen reader
 * that starts later still gets the present readings at once. The file-level descriptionsHeld and
 * listening are the state these share.
 */
#include "instruments/instrument_access.h"

#include <QAccessible>
#include <QLabel>
#include <QString>

#include "app/picture_box.h"
#include "app/window_access.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "core/fault_catalogue.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"
#include "instruments/meter.h"
#include "instruments/port_map.h"

namespace voltaris {
namespace {

// clang-format off
// The knob's positions from OFF, as the dial's face names them.
const char* const kDialNames[kDialPositionCount] = {
    "Off", "Volts AC", "Volts DC", "Millivolts DC", "Ohms", "Diode test", "Amperes DC", "Milliamperes DC"};
// clang-format on

const QString kArrows = QStringLiteral(
    "with the drawing focused, the arrow keys move it a pixel, ten with Shift, and with Ctrl on to the next test "
    "point");

// A write happens only when the text differs, so a refresh that gives the same text leaves the
// widget alone.
void SetName(QWidget* w, const QString& name) {
    if (w->accessibleName() != name) w->setAccessibleName(name);
}

void SetDescription(QWidget* w, const QString& text) {
    if (w->accessibleDescription() != text) w->setAccessibleDescription(text);
}

// Inside a refresh the descriptions wait for its end.
int descriptionsHeld = 0;
// What the last change of the accessibility's state said; the platform's
// own state covers a screen reader that listened before the first window.
bool listening = false;

bool Listening() { return listening || QAccessible::isActive(); }

// Written when an assistive technology starts listening, since nothing is
// written while none does.
class DescribeOnActivation final : public QObject, public QAccessible::ActivationObserver {
public:
    // With the program as parent, the observer is destroyed with it and its destructor unregisters
    // it; the object name is how WatchAssistiveTechnology finds an existing one.
    explicit DescribeOnActivation(Program& p) : QObject(&p), program_(p) {
        setObjectName(QStringLiteral("describeOnActivation"));  // one per program
        QAccessible::installActivationObserver(this);
    }
    ~DescribeOnActivation() override { QAccessible::removeActivationObserver(this); }
    // The flag is updated before the readings are written, so Listening() already agrees with the
    // new state.
    void accessibilityActiveChanged(bool active) override {
        listening = active;
        if (active) DescribeReadings(program_);
    }

private:
    Program& program_;
};

// For example, "Red probe on no wire, Valid Test Point" with "Multimeter: 12.00 VDC" gives "Red
// probe on no wire, Valid Test Point. Multimeter: 12.00 VDC."; with the meter closed only a period
// is added.
QString WithMeter(const Program& p, QString place) {
    const QString meter = MeterText(p);
    return meter.isEmpty() ? place + QLatin1Char('.') : place + QStringLiteral(". ") + meter + QLatin1Char('.');
}

QString ElectricalPlace(const Program& p, const frmES& es) {
    const Instrument a = p.inst.ActiveInstrument;
    QString place;
    // A probe counts only when it is the active instrument and its picture is shown; otherwise no
    // zone or lamp is reported.
    if (a == Instrument::VoltageProbes && !es.imgRedProbe()->isHidden())
        place = QStringLiteral("Red probe");
    else if (a == Instrument::AmpProbe && !es.imgAP()->isHidden())
        place = QStringLiteral("Amp probe");
    else
        return QStringLiteral("No electrical probe in use");
    const int zone = p.cs.ProbeZone;
    // Zone 0 means no wire; a number that FindZone does not know is reported as "zone N".
    if (zone == 0) {
        place += QStringLiteral(" on no wire");
    } else {
        const TestZone* z = FindZone(zone);
        place += z ? QStringLiteral(" on ") + QStr(z->place) : QStringLiteral(" on zone %1").arg(zone);
        // The wire's number only while the drawing shows the numbers.
        if (z && p.inst.WireNumbersShown) place += QStringLiteral(", wire %1").arg(QStr(z->wire));
    }
    return place + QStringLiteral(", ") + es.lblValidTP()->text();
}

QString HydraulicPlace(const Program& p, const frmHS& hs) {
    if (p.inst.ActiveInstrument != Instrument::Transducer || hs.imgPT()->isHidden())
        return QStringLiteral("Pressure transducer not in use");
    QString port = QStringLiteral("on no port");
    // Every port is checked and the last match wins; an empty TransducerPort never matches, so the
    // text stays "on no port".
    for (const TestPort& t : TestPorts())
        if (!p.inst.TransducerPort.empty() && t.port == p.inst.TransducerPort)
            port = QStringLiteral("on port %1 (%2)").arg(QStr(t.port), QStr(t.place));
    return QStringLiteral("Pressure transducer ") + port + QStringLiteral(", ") + hs.lblValidTP()->text();
}

}  // namespace

void NameElectricalSchematic(frmES& es) {
    SetName(es.picES(), QStringLiteral("Electrical schematic drawing"));
    SetDescription(es.picES(), QStringLiteral("No electrical probe in use."));
    SetName(es.imgRedProbe(), QStringLiteral("Red voltage probe"));
    SetDescription(es.imgRedProbe(), QStringLiteral("Its tip reads the wire under it; ") + kArrows);
    SetName(es.imgBlkProbe(), QStringLiteral("Black voltage probe"));
    SetDescription(es.imgBlkProbe(), QStringLiteral("Fixed on the Common rail"));
    SetName(es.imgAP(), QStringLiteral("Amp probe"));
    SetDescription(es.imgAP(), QStringLiteral("Its jaws read the current of the wire between them; ") + kArrows);
}

void NameHydraulicSchematic(frmHS& hs) {
    SetName(hs.picHS(), QStringLiteral("Hydraulic schematic drawing"));
    SetDescription(hs.picHS(), QStringLiteral("Pressure transducer not in use."));
    SetName(hs.imgPT(), QStringLiteral("Pressure transducer"));
    SetDescription(hs.imgPT(), QStringLiteral("Its tip reads the pressure of the port under it; ") + kArrows);
}

void NameMultimeter(frmMM& mm) {
    NameUncaptionedWindow(mm, QStringLiteral("Multimeter"), QStringLiteral("Hand-held meter; its name gives the reading and the unit"));
    SetName(mm.picDial(), QStringLiteral("Dial"));
    SetDescription(mm.picDial(), QStr(kDialNames[kDialOff]));
    SetName(mm.picMeter(), QStringLiteral("Multimeter"));
}

QString MeterText(const Program& p) {
    const frmMM* mm = p.windows.mmIfOpen();
    if (!mm) return {};
    // A hidden readout means the dial shows no reading, and it is reported as off rather than as
    // stale text.
    if (mm->lblVolts()->isHidden()) return QStringLiteral("Multimeter: off");
    return QStringLiteral("Multimeter: %1 %2").arg(mm->lblVolts()->text(), mm->lblDesc()->text());
}

DescriptionsHold::DescriptionsHold() { ++descriptionsHeld; }
DescriptionsHold::~DescriptionsHold() { --descriptionsHeld; }

void WatchAssistiveTechnology(Program& p) {
    const QString name = QStringLiteral("describeOnActivation");
    // Each window calls this from its constructor; only the first call creates the observer, since
    // later calls find it by name among the program's direct children.
    if (!p.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) new DescribeOnActivation(p);
}

void DescribeReadings(const Program& p) {
    if (descriptionsHeld > 0 || !Listening()) return;
    if (frmMM* mm = p.windows.mmIfOpen()) {
        const QString meter = MeterText(p);
        SetName(mm, meter);
        SetName(mm->picMeter(), meter);
        const int dial = p.inst.DialPosition;
        // The position is range-checked before kDialNames is indexed; outside the range, the dial
        // keeps its last description.
        if (dial >= 0 && dial < kDialPositionCount) SetDescription(mm->picDial(), QStr(kDialNames[dial]));
    }
    if (const frmES* es = p.windows.esIfOpen()) SetDescription(es->picES(), WithMeter(p, ElectricalPlace(p, *es)));
    if (const frmHS* hs = p.windows.hsIfOpen()) SetDescription(hs->picHS(), WithMeter(p, HydraulicPlace(p, *hs)));
}

}  // namespace voltaris
