#pragma once
// A text cursor blinks on a timer that wakes the program twice a second,
// in the help window's topic box as in any field with the focus. Like the
// desktops that stop the blink after a while, the cursors here stand still
// once the keyboard and the mouse have rested for ten seconds, and blink
// again at the next key or click.

class QObject;

namespace voltaris {

// Installed once on the application; the object it gives back rests the
// cursors at once when sent the "rest" slot (for the tests).
QObject* RestCursorsWhenIdle(int afterMilliseconds = 10000);

}  // namespace voltaris
