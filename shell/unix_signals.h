#pragma once
// Unix signals turned into calls on the GUI thread. The handler only writes
// the signal's number into one end of a socket pair; a QSocketNotifier on
// the other end reads it from the event loop, where Qt may be used.

#include <QSocketNotifier>

#include <signal.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace voltaris {

class UnixSignalWatcher {
public:
    // Catches `signalNumbers` (with SA_RESTART) until destroyed; `onSignal` runs
    // from the event loop once for each signal that arrived. One watcher at
    // a time.
    UnixSignalWatcher(std::initializer_list<int> signalNumbers, std::function<void(int)> onSignal);
    ~UnixSignalWatcher();
    UnixSignalWatcher(const UnixSignalWatcher&) = delete;
    UnixSignalWatcher& operator=(const UnixSignalWatcher&) = delete;

    bool installed() const { return notifier_ != nullptr; }

private:
    void Deliver();

    int fds_[2] = {-1, -1};  // [0] read by the notifier, [1] written by the handler
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::pair<int, struct sigaction>> previous_;
    std::function<void(int)> onSignal_;
};

}  // namespace voltaris
