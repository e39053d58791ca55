#pragma once
// The push-button station from the keyboard: a key held for each button
// presses it while held and releases it on key-up, through the same press
// and release routines as the mouse, from whichever control of the main
// window has the focus.

#include <array>

#include <QObject>

class QKeyEvent;

namespace voltaris {

class Program;
enum class StationButton;

struct StationKey {
    int key;  // Qt::Key
    StationButton button;
    const char* name;  // as a user reads it
};

// F5 In, F6 Stop, F7 Out: top to bottom as on the station; no menu key
// or shortcut uses them.
const std::array<StationKey, 3>& StationKeys();

// Watches the whole application's key events for the station keys.
class StationKeyFilter : public QObject {
    Q_OBJECT

public:
    explicit StationKeyFilter(Program& program);
    ~StationKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyDown(QObject* watched, const QKeyEvent* e);
    bool KeyUp(const QKeyEvent* e);
    void LetGo();

    Program& program_;
    int held_ = 0;  // the key holding a button down; 0: none
};

// Installs the station keys for the running program.
void ConnectStationKeys(Program& p);

}  // namespace voltaris
