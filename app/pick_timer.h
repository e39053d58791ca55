#pragma once
// The main window's Timer1, which keeps a random fault number ready: a
// tick every 100 ms while it is on. Nothing but the next fault reads that
// number, so the ticks are not delivered as they fall due: they are counted
// from the clock when the number is read (CatchUp), and each one draws as a
// delivered tick would have. At rest nothing wakes the program.

#include <QObject>

#include <cstdint>
#include <functional>

namespace voltaris {

class PickTimer : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::int64_t()>;  // monotonic milliseconds

    explicit PickTimer(QObject* parent);

    // What one tick does.
    void SetTick(std::function<void()> tick) { tick_ = std::move(tick); }
    // The clock the ticks are counted on; a steady clock unless a test sets one.
    void SetClock(Clock clock);

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool isActive() const { return active_; }

    // Starts, or starts again, with the first tick one interval from now;
    // the ticks that fell due before come first.
    void start();
    // The ticks that fell due come first; then no more.
    void stop();
    // Runs the ticks that fell due since the last call.
    void CatchUp();

private:
    void Restart();  // the period begins now

    std::function<void()> tick_;
    Clock clock_;
    int interval_ = 100;
    bool active_ = false;
    std::int64_t origin_ = 0;     // when it was started
    std::int64_t delivered_ = 0;  // ticks run since then
};

}  // namespace voltaris
