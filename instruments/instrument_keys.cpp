#include "instruments/instrument_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/frmMain.h"
#include "app/program.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"

namespace voltaris {
namespace {

constexpr int kShiftStep = 10;  // pixels

// The step of an arrow key; a null point for any other key. With Ctrl,
// one pixel that stands for "on to the next test point".
QPoint ArrowStep(const QKeyEvent* e, bool* toNextPoint) {
    // A keypad's arrows carry the keypad modifier; anything else but Shift or Ctrl is another key.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier && mods != Qt::ControlModifier) return {};
    *toNextPoint = mods == Qt::ControlModifier;
    const int n = mods == Qt::ShiftModifier ? kShiftStep : 1;
    switch (e->key()) {
        case Qt::Key_Left: return {-n, 0};
        case Qt::Key_Right: return {n, 0};
        case Qt::Key_Up: return {0, -n};
        case Qt::Key_Down: return {0, n};
        default: return {};
    }
}

}  // namespace

InstrumentKeyFilter::InstrumentKeyFilter(Program& program) : QObject(program.mainWindow()), program_(program) {
    qApp->installEventFilter(this);
}

InstrumentKeyFilter::~InstrumentKeyFilter() { qApp->removeEventFilter(this); }

bool InstrumentKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    return Step(watched, static_cast<QKeyEvent*>(event));
}

bool InstrumentKeyFilter::Step(QObject* watched, const QKeyEvent* e) {
    bool toNextPoint = false;
    const QPoint step = ArrowStep(e, &toNextPoint);
    if (step.isNull()) return false;
    // A key held down repeats, and each repeat is one more step.
    if (frmES* es = program_.windows.esIfOpen(); es && watched == es->picES()) {
        if (!(toNextPoint ? es->JumpProbe(step) : es->StepProbe(step))) return false;
        es->picES()->ShowKeyboardFocus();
        return true;
    }
    if (frmHS* hs = program_.windows.hsIfOpen(); hs && watched == hs->picHS()) {
        if (!(toNextPoint ? hs->JumpTransducer(step) : hs->StepTransducer(step))) return false;
        hs->picHS()->ShowKeyboardFocus();
        return true;
    }
    return false;
}

void ConnectInstrumentKeys(Program& p) { new InstrumentKeyFilter(p); }

}  // namespace voltaris
