#pragma once
// The lock that keeps one instance of the program per program folder.
//
// The lock is a kernel lock (flock) on a small file, so it ends with its
// process however that process ends; the file's content (PID, program
// name, host name) only names the holder. A leftover file that no live
// process holds is taken over, whatever it contains. A file that names
// another host is refused: that instance runs on a shared drive from a
// machine this one cannot look into.
//
// A lock file this user cannot open is never removed or passed by: it may
// be held by another user's instance. The start is refused, naming the
// file and its owner; only a file of this user's own is opened again.
//
// The lock lives in the program folder ("voltaris.lock"). When that folder
// cannot hold it (read-only, missing, full), it lives in the user's runtime
// folder instead, named after the program folder, so a second start is
// still refused and copies in other folders go their own way.

#include <QString>

#include <string>

namespace voltaris {

struct LockResult {
    enum class State {
        Acquired,     // this process holds the lock
        HeldLocally,  // another instance on this machine holds it
        HeldOnHost,   // an instance on `host` holds it
        Unguarded,    // neither folder can hold a lock; nothing is held
        Unopenable,   // the lock file `path`, of `owner`, cannot be opened here
    };
    State state = State::Unguarded;
    QString host{};   // for HeldOnHost
    QString path{};   // for Unopenable
    QString owner{};  // for Unopenable: the user name, or the number without one

    bool Refused() const {
        return state == State::HeldLocally || state == State::HeldOnHost || state == State::Unopenable;
    }
};

// The box text for a refused start.
std::string RefusalMessage(const LockResult& result);

class InstanceLock {
public:
    // `runtimeFolder` empty: no fallback.
    InstanceLock(QString programFolder, QString runtimeFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    LockResult Acquire();
    // Removes the file and lets the lock go; done by the destructor too.
    void Release();
    // The file held, or empty.
    QString heldPath() const { return held_; }

    static QString ProgramFolderLockPath(const QString& programFolder);
    // "voltaris-" + 16 hex digits of the canonical folder's hash + ".lock".
    static QString RuntimeLockPath(const QString& programFolder, const QString& runtimeFolder);

private:
    QString programFolder_;
    QString runtimeFolder_;
    QString held_;
    int fd_ = -1;
};

}  // namespace voltaris
