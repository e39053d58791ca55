#include "tests/first_frame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace voltaris::test_support {
namespace {

long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

void Report(bool exitThen) {
    std::printf("first frame vmrss_kb=%ld\n", ResidentKb());
    std::fflush(stdout);
    if (exitThen) std::_Exit(0);
}

// The expose is handled by painting the window and flushing it to the
// screen in the same call; a zero timer started here runs after that.
class ExposeWatch final : public QObject {
public:
    ExposeWatch(QWindow* window, bool exitThen) : QObject(window), exitThen_(exitThen) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed() && !seen_) {
            seen_ = true;
            const bool exitThen = exitThen_;
            QTimer::singleShot(0, [exitThen] { Report(exitThen); });
        }
        return false;
    }

private:
    bool exitThen_;
    bool seen_ = false;
};

}  // namespace

void WatchFirstFrame(QWidget* window, bool exitThen) {
    window->winId();
    QWindow* handle = window->windowHandle();
    // Already exposed: the frame was painted while the start-up ran.
    if (handle->isExposed()) {
        QTimer::singleShot(0, [exitThen] { Report(exitThen); });
        return;
    }
    handle->installEventFilter(new ExposeWatch(handle, exitThen));
}

}  // namespace voltaris::test_support
