#include "panel/station_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/frmMain.h"
#include "app/program.h"
#include "panel/panel_routines.h"
#include "panel/station.h"

namespace voltaris {
namespace {

const StationKey* KeyFor(int key) {
    for (const StationKey& k : StationKeys())
        if (k.key == key) return &k;
    return nullptr;
}

// The middle of the button's region on the station picture, twips.
void PressAtCentre(Program& p, StationButton b) {
    for (const ButtonRegion& r : kButtonRegions)
        if (r.button == b) PressButton(p, (r.xLo + r.xHi) / 2.0, (r.yLo + r.yHi) / 2.0);
}

}  // namespace

const std::array<StationKey, 3>& StationKeys() {
    static const std::array<StationKey, 3> keys{{
        {Qt::Key_F5, StationButton::In, "F5"},
        {Qt::Key_F6, StationButton::Stop, "F6"},
        {Qt::Key_F7, StationButton::Out, "F7"},
    }};
    return keys;
}

StationKeyFilter::StationKeyFilter(Program& program) : QObject(program.mainWindow()), program_(program) {
    qApp->installEventFilter(this);
}

StationKeyFilter::~StationKeyFilter() { qApp->removeEventFilter(this); }

bool StationKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: return KeyDown(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return KeyUp(static_cast<QKeyEvent*>(event));
        case QEvent::ApplicationStateChange:
            // Its key-up goes to another program: the button lets go now.
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
                LetGo();
            return false;
        default: return false;
    }
}

bool StationKeyFilter::KeyDown(QObject* watched, const QKeyEvent* e) {
    const StationKey* k = KeyFor(e->key());
    if (!k) return false;
    // Only a control of the main window: a message box or a dialog keeps its keys.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != program_.mainWindow()) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // A key held down repeats; only its first press is a press, and one
    // button at a time, as with the mouse.
    if (e->isAutoRepeat() || held_ != 0) return true;
    if (!program_.presence.PBStationShown) return false;
    held_ = k->key;
    PressAtCentre(program_, k->button);
    return true;
}

bool StationKeyFilter::KeyUp(const QKeyEvent* e) {
    if (!KeyFor(e->key())) return false;
    if (e->isAutoRepeat() || e->key() != held_) return held_ != 0;
    // From any window: a box that came up while the key was held must not keep the button in.
    LetGo();
    return true;
}

void StationKeyFilter::LetGo() {
    if (held_ == 0) return;
    held_ = 0;
    ReleaseButton(program_);
}

void ConnectStationKeys(Program& p) { new StationKeyFilter(p); }

}  // namespace voltaris
