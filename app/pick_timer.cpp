#include "app/pick_timer.h"

#include <QElapsedTimer>

#include <algorithm>

namespace voltaris {
namespace {

// A program left on for hours owes millions of ticks. Each draws a fresh,
// independent number and only the last is kept, so beyond this many the
// earlier ones change nothing the user could tell.
constexpr std::int64_t kMostTicksAtOnce = 100000;

std::int64_t SteadyMilliseconds() {
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

}  // namespace

PickTimer::PickTimer(QObject* parent) : QObject(parent), clock_(SteadyMilliseconds) {}

void PickTimer::SetClock(Clock clock) {
    CatchUp();
    clock_ = std::move(clock);
    Restart();
}

void PickTimer::setInterval(int milliseconds) {
    CatchUp();
    interval_ = std::max(1, milliseconds);
    Restart();
}

void PickTimer::start() {
    CatchUp();
    active_ = true;
    Restart();
}

void PickTimer::stop() {
    CatchUp();
    active_ = false;
}

void PickTimer::Restart() {
    origin_ = clock_();
    delivered_ = 0;
}

void PickTimer::CatchUp() {
    if (!active_) return;
    const std::int64_t due = std::max<std::int64_t>(0, (clock_() - origin_) / interval_);
    const std::int64_t owed = std::min(due - delivered_, kMostTicksAtOnce);
    delivered_ = due;
    if (!tick_) return;
    for (std::int64_t i = 0; i < owed; ++i) tick_();
}

}  // namespace voltaris
