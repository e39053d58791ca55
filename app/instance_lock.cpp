#include "app/instance_lock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace voltaris {
namespace {

constexpr const char* kLockName = "voltaris.lock";

using State = LockResult::State;

// The host a lock file names, or empty when its content is no holder's
// record (empty, cut short by a power cut, garbage).
QString HostNamedIn(int fd) {
    char buf[1024];
    ssize_t n;
    do {
        n = ::pread(fd, buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return {};
    const QList<QByteArray> lines = QByteArray(buf, static_cast<qsizetype>(n)).split('\n');
    if (lines.size() < 3) return {};
    bool isNumber = false;
    if (lines[0].toLongLong(&isNumber) <= 0 || !isNumber) return {};
    return QString::fromUtf8(lines[2]).trimmed();
}

bool IsOtherHost(const QString& host) {
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

LockResult HeldBy(const QString& host) {
    if (IsOtherHost(host)) return {State::HeldOnHost, host};
    return {State::HeldLocally, {}};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether an instance holds the lock at `path`, looked at without writing
// (this user may not be allowed to write there).
std::optional<LockResult> Holder(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<LockResult> holder;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) holder = HeldBy(HostNamedIn(fd));
        } else if (const QString host = HostNamedIn(fd); IsOtherHost(host)) {
            holder = HeldBy(host);
        }
    }
    ::close(fd);
    return holder;
}

QString UserName(uid_t uid) {
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

struct Attempt {
    enum class Outcome { Taken, Held, CannotHold } outcome;
    LockResult held;  // for Held
    int fd = -1;      // for Taken
};

QByteArray HolderRecord() {
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty()) app = QStringLiteral("voltaris");
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + app.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

Attempt TryTake(const QByteArray& path) {
    using Outcome = Attempt::Outcome;
    // A few rounds: a holder that quits removes its file under our feet.
    for (int round = 0; round < 4; ++round) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            if (auto holder = Holder(path)) return {Outcome::Held, *holder};
            // A file here that this user cannot even read may be held by
            // another user's instance: never remove or pass it. One of this
            // user's own is opened again and locked like any other.
            struct stat st {};
            if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
                const int readable = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
                if (readable >= 0) {
                    // Readable and free (Holder looked): a leftover that goes, if the folder lets it.
                    ::close(readable);
                    if (::unlink(path.constData()) == 0) continue;
                    return {Outcome::CannotHold, {}};
                }
                if (st.st_uid == ::geteuid() && round == 0 && ::chmod(path.constData(), 0644) == 0) continue;
                return {Outcome::Held,
                        {State::Unopenable, {}, QFile::decodeName(path), UserName(st.st_uid)}};
            }
            return {Outcome::CannotHold, {}};
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return {Outcome::CannotHold, {}};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            const QString host = HostNamedIn(fd);
            ::close(fd);
            if (err == EWOULDBLOCK) return {Outcome::Held, HeldBy(host)};
            return {Outcome::CannotHold, {}};  // no kernel locks on this filesystem
        }
        struct stat now {};
        if (::stat(path.constData(), &now) != 0 || !SameFile(now, opened)) {
            ::close(fd);
            continue;
        }
        // Free, but written on another machine: whether that instance still
        // runs cannot be told from here.
        if (const QString host = HostNamedIn(fd); IsOtherHost(host)) {
            ::close(fd);
            return {Outcome::Held, HeldBy(host)};
        }
        // The record only names the holder; the lock holds even when a full
        // disk takes none of it.
        const QByteArray record = HolderRecord();
        if (::ftruncate(fd, 0) == 0) (void)::pwrite(fd, record.constData(), record.size(), 0);
        return {Outcome::Taken, {State::Acquired, {}}, fd};
    }
    return {Outcome::CannotHold, {}};
}

void LetGo(const QByteArray& path, int fd) {
    // Removed while still held, so a start that opened it meanwhile sees
    // the name gone and makes a fresh file.
    struct stat mine {}, now {};
    if (::fstat(fd, &mine) == 0 && ::stat(path.constData(), &now) == 0 && SameFile(mine, now))
        ::unlink(path.constData());
    ::close(fd);
}

}  // namespace

std::string RefusalMessage(const LockResult& result) {
    if (result.state == State::Unopenable)
        return "Another instance of this application may be running: its lock file \"" +
               result.path.toStdString() + "\" belongs to " + result.owner.toStdString() +
               " and cannot be opened by this user.\r\nIf no instance is running, remove that file and "
               "start again.";
    if (result.state == State::HeldOnHost)
        return "Another instance of this application is already running on " +
               result.host.toStdString() + ".";
    return "Another instance of this application is already running.";
}

InstanceLock::InstanceLock(QString programFolder, QString runtimeFolder)
    : programFolder_(std::move(programFolder)), runtimeFolder_(std::move(runtimeFolder)) {}

InstanceLock::~InstanceLock() { Release(); }

QString InstanceLock::ProgramFolderLockPath(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(kLockName));
}

QString InstanceLock::RuntimeLockPath(const QString& programFolder, const QString& runtimeFolder) {
    const QFileInfo info(programFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(info.absoluteFilePath());  // a missing folder
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir::cleanPath(runtimeFolder + QStringLiteral("/voltaris-") + QLatin1String(hash) +
                           QStringLiteral(".lock"));
}

LockResult InstanceLock::Acquire() {
    using Outcome = Attempt::Outcome;
    Release();
    const QString own = ProgramFolderLockPath(programFolder_);
    const QString spare =
        runtimeFolder_.isEmpty() ? QString() : RuntimeLockPath(programFolder_, runtimeFolder_);

    const Attempt here = TryTake(QFile::encodeName(own));
    if (here.outcome == Outcome::Held) return here.held;
    if (here.outcome == Outcome::Taken) {
        // An instance that started while this folder could not hold the lock.
        if (!spare.isEmpty()) {
            if (auto holder = Holder(QFile::encodeName(spare))) {
                LetGo(QFile::encodeName(own), here.fd);
                return *holder;
            }
        }
        fd_ = here.fd;
        held_ = own;
        return {State::Acquired, {}};
    }

    if (spare.isEmpty()) return {State::Unguarded, {}};
    const Attempt there = TryTake(QFile::encodeName(spare));
    if (there.outcome == Outcome::Held) return there.held;
    if (there.outcome == Outcome::Taken) {
        fd_ = there.fd;
        held_ = spare;
        return {State::Acquired, {}};
    }
    return {State::Unguarded, {}};
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    LetGo(QFile::encodeName(held_), fd_);
    fd_ = -1;
    held_.clear();
}

}  // namespace voltaris
