#include "app/front_call.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/instance_lock.h"

namespace voltaris {
namespace {

// A Unix socket's address for `name`; false when the path does not fit.
bool Address(const QString& name, sockaddr_un& address, QByteArray& path) {
    path = QFile::encodeName(name);
    if (path.isEmpty() || path.contains('\0') || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

}  // namespace

FrontCall::FrontCall() = default;

FrontCall::~FrontCall() { Close(); }

void FrontCall::Close() {
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.constData());
}

QString FrontCall::SocketName(const QString& dataFolder, const QString& runtimeFolder) {
    if (runtimeFolder.isEmpty()) return {};
    QString name = InstanceLock::RuntimeLockPath(dataFolder, runtimeFolder);
    name.chop(static_cast<qsizetype>(sizeof(".lock") - 1));
    return name + QStringLiteral(".front");
}

bool FrontCall::Listen(const QString& name, std::function<void()> answer) {
    Close();
    answer_ = std::move(answer);
    sockaddr_un address;
    QByteArray path;
    if (!Address(name, address, path)) return false;
    // A socket left by a copy that ended (the caller holds the lock) gives
    // way; anything else at that path stays.
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // Only this user's own copies may call.
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (caller < 0) break;
            ::close(caller);
            if (answer_) answer_();
        }
    });
    return true;
}

bool FrontCall::Call(const QString& name) {
    sockaddr_un address;
    QByteArray path;
    if (!Address(name, address, path)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A copy that listens takes the call at once; none there, and it is refused.
    int r;
    do {
        r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (r != 0 && errno == EINTR);
    ::close(fd);
    return r == 0;
}

}  // namespace voltaris
