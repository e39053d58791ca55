#pragma once
// Tab through the whole main window: the controls of every child window,
// then the status bar, the answer list and the wizard panel, in the order
// they were made, and Shift+Tab back; the toolkit alone would keep the
// focus inside a child window. A group of option buttons is one stop, at
// its chosen button; the arrows move inside it.

class QWidget;

namespace voltaris {

// Whether Tab stops at `w` in the window `top`.
bool IsTabStop(QWidget* w, const QWidget* top);

// Moves the focus from `from` to the next (or previous) stop of `top`;
// false when there is none.
bool MoveTabFocus(QWidget* top, QWidget* from, bool next);

}  // namespace voltaris
