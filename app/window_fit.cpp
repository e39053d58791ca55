/*
 * Keeps a top-level window inside its screen's available area, counting the frame the window
 * manager adds. FrameMargins reads that frame from the native window handle; RoomOnScreen
 * subtracts it from the area and MoveOnScreen adds it to the window's size.
 * PlaceAgainWhenTheFrameChanges attaches a watcher, owned by the window, that reruns a placement
 * whenever the margins differ from those seen last.
 */
#include "app/window_fit.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace voltaris {
namespace {

// Looks at the frame at each event a new frame can come with: the window
// shown, moved, resized, exposed or made active.
class FrameWatch final : public QObject {
public:
    // seen_ starts at the margins known now, so place runs only on a later change.
    FrameWatch(QWidget* window, std::function<void()> place)
        : QObject(window), window_(window), place_(std::move(place)), seen_(FrameMargins(window)) {
        window->installEventFilter(this);
        WatchHandle();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Expose:
            case QEvent::WindowActivate:
            case QEvent::WinIdChange:
                // The native handle may appear or be replaced after construction, so each event
                // checks it again and filters the new handle too.
                WatchHandle();
                Look();
                break;
            default:
                break;
        }
        // Events are only observed, never consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    void WatchHandle() {
        QWindow* handle = window_->windowHandle();
        // Remembering the handle keeps the filter from being installed twice on it.
        if (!handle || handle == handle_) return;
        handle_ = handle;
        handle->installEventFilter(this);
    }
    void Look() {
        const QMargins now = FrameMargins(window_);
        if (now == seen_) return;
        seen_ = now;
        place_();
    }

    QWidget* window_;
    std::function<void()> place_;
    QMargins seen_;
    QWindow* handle_ = nullptr;
};

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

QMargins FrameMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QSize RoomOnScreen(const QWidget* window) {
    const QMargins m = FrameMargins(window);
    return AvailableArea(window).size() - QSize(m.left() + m.right(), m.top() + m.bottom());
}

void MoveOnScreen(QWidget* window) {
    const QRect free = AvailableArea(window);
    // With no screen known the window is left where it is.
    if (free.isEmpty()) return;
    const QMargins m = FrameMargins(window);
    const QSize outer = window->size() + QSize(m.left() + m.right(), m.top() + m.bottom());
    const QPoint at = window->pos();  // the frame's corner
    // The right and bottom limits are applied first and the left and top last, so the top left
    // wins: an area 1920 wide with an outer width of 500 at x 1600 gives 1420; an outer width of
    // 2000 gives 0.
    const QPoint fitted(qMax(free.left(), qMin(at.x(), free.right() + 1 - outer.width())),
                        qMax(free.top(), qMin(at.y(), free.bottom() + 1 - outer.height())));
    if (fitted != at) window->move(fitted);
}

void PlaceAgainWhenTheFrameChanges(QWidget* window, std::function<void()> place) {
    // The watcher's parent is the window, which deletes it along with itself.
    new FrameWatch(window, std::move(place));
}

}  // namespace voltaris
