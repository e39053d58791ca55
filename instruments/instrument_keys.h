#pragma once
// The instrument in use from the keyboard: while a schematic's drawing has
// the focus, the arrow keys move the red probe, the amp probe or the
// transducer one pixel (ten with Shift) through the steps of its drag, and
// with Ctrl on to the next test zone or port in that direction.

#include <QObject>

class QKeyEvent;

namespace voltaris {

class Program;

// Watches the whole application's key events for arrows on the drawings.
class InstrumentKeyFilter : public QObject {
    Q_OBJECT

public:
    explicit InstrumentKeyFilter(Program& program);
    ~InstrumentKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Step(QObject* watched, const QKeyEvent* e);

    Program& program_;
};

// Installs the arrow keys for the running program.
void ConnectInstrumentKeys(Program& p);

}  // namespace voltaris
