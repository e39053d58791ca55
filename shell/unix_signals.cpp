#include "shell/unix_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace voltaris {
namespace {

volatile sig_atomic_t gWriteFd = -1;

extern "C" void WriteSignalByte(int signo) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    // Non-blocking: with the pair full, a byte is waiting already.
    if (gWriteFd >= 0) (void)!::write(gWriteFd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers,
                                     std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
    if (gWriteFd >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) return;
    gWriteFd = fds_[1];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Deliver(); });

    struct sigaction action {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : signalNumbers) {
        struct sigaction old {};
        if (::sigaction(signo, &action, &old) == 0) previous_.emplace_back(signo, old);
    }
}

UnixSignalWatcher::~UnixSignalWatcher() {
    // The handlers go first, so none writes to a closed socket.
    for (const auto& [signo, old] : previous_) ::sigaction(signo, &old, nullptr);
    notifier_.reset();
    if (fds_[1] >= 0) {
        gWriteFd = -1;
        ::close(fds_[1]);
    }
    if (fds_[0] >= 0) ::close(fds_[0]);
}

void UnixSignalWatcher::Deliver() {
    // Off while the reaction runs: it may wait in a message box's own loop,
    // and a signal that comes meanwhile is taken once that is over.
    notifier_->setEnabled(false);
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(fds_[0], bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i)
            if (onSignal_) onSignal_(bytes[i]);
    }
    if (notifier_) notifier_->setEnabled(true);
}

}  // namespace voltaris
