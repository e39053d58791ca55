#pragma once
// A window of its own inside the screen, frame and all. A window manager
// puts its frame on after the window is shown, on some desktops well after,
// and only then are its extents known: a window placed by its frame is
// placed again each time they change.

#include <QMargins>
#include <QSize>

#include <functional>

class QWidget;

namespace voltaris {

// The frame the desktop draws around `window`, as far as it is known yet:
// none before the window exists.
QMargins FrameMargins(const QWidget* window);

// The size the window may have inside its screen's available area, less
// the frame.
QSize RoomOnScreen(const QWidget* window);

// Moves the window, frame and all, in from any edge of its screen's
// available area it crosses; a window larger than the area keeps its top
// left corner in view.
void MoveOnScreen(QWidget* window);

// Runs `place` whenever the window's frame extents differ from those seen
// last (at the call, the ones known then); it lasts as long as the window.
void PlaceAgainWhenTheFrameChanges(QWidget* window, std::function<void()> place);

}  // namespace voltaris
