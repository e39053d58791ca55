#pragma once
// The moment a process has shown its first frame, told from inside it for
// the start-up and idle benchmarks: the program built for the tests and the
// bare program beside the benchmarks watch their main window the same way.

class QWidget;

namespace voltaris::test_support {

// Once `window` has been painted and put on the screen for the first time
// (the expose that paints and flushes it has been handled), prints
// "first frame vmrss_kb=N" on standard output (the resident size at that
// moment) and, with `exitThen`, ends the process at once with status 0: no
// window is closed and nothing is written, so the child's resource usage is
// the start-up's alone.
void WatchFirstFrame(QWidget* window, bool exitThen);

}  // namespace voltaris::test_support
