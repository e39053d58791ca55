// The single-instance lock on real files in temporary folders.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/instance_lock.h"

namespace voltaris {

// Found by argument lookup, so it lives beside the type's namespace.
inline void PrintTo(LockResult::State s, std::ostream* os) {
    // Google Test finds this overload by argument lookup and uses it to print a State by name in
    // failure messages, instead of as a bare integer.
    switch (s) {
        case LockResult::State::Acquired: *os << "Acquired"; break;
        case LockResult::State::HeldLocally: *os << "HeldLocally"; break;
        case LockResult::State::HeldOnHost: *os << "HeldOnHost"; break;
        case LockResult::State::Unguarded: *os << "Unguarded"; break;
        case LockResult::State::Unopenable: *os << "Unopenable"; break;
    }
}

namespace {

using State = LockResult::State;

// Permission-based tests skip themselves when this is true, because permission bits do not stop
// root.
bool IsRoot() { return ::geteuid() == 0; }

// Gives an empty array both when the file is missing and when it cannot be opened. Tests that must
// tell these cases apart also check QFile::exists, as the held-file test does.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERTs end only this helper, not the calling test. A failure still marks the test as
// failed. Truncate makes sure no byte of an earlier, longer content survives.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The exact record a lock held by this process must contain: its PID, the application name and the
// host name, each ending in a newline, for example "1234\n<name>\n<host>\n".
QByteArray OwnRecord() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n';
}

// Each test gets two fresh temporary folders: `program` plays the folder the program runs from,
// and `runtime` plays the user's runtime folder.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(runtime.isValid());
    }
    // TearDown runs before the QTemporaryDir members are destroyed. Putting the owner's bits back
    // here lets their destructors remove the folder's contents.
    void TearDown() override {
        // A test may have taken the write bits away.
        QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }
    // The lock class is given the program folder with a trailing slash. Every InstanceLock in
    // these tests is built from this form.
    QString Folder() const { return program.path() + QLatin1Char('/'); }
    QString LockPath() const { return program.filePath(QStringLiteral("voltaris.lock")); }
    // Asks the class itself which runtime-folder path it derives for `folder`, so tests compare
    // against that name rather than rebuilding it.
    QString RuntimeLock(const QString& folder) const {
        return InstanceLock::RuntimeLockPath(folder, runtime.path());
    }

    QTemporaryDir program;
    QTemporaryDir runtime;
};

// A free folder takes the lock in place. The runtime folder stays empty, so no fallback lock is
// made alongside.
TEST_F(InstanceLockTest, FreeFolderIsLockedThereNamingThisProcess) {
    InstanceLock lock(Folder(), runtime.path());
    EXPECT_EQ(lock.Acquire().state, State::Acquired);
    EXPECT_EQ(lock.heldPath(), LockPath());
    EXPECT_EQ(Read(LockPath()), OwnRecord());
    EXPECT_TRUE(QDir(runtime.path()).isEmpty());
}

// The refused object is reused after the release. Acquire can therefore be called again on an
// InstanceLock that was refused before.
TEST_F(InstanceLockTest, SecondLockIsRefusedUntilTheFirstIsReleased) {
    InstanceLock first(Folder(), runtime.path());
    ASSERT_EQ(first.Acquire().state, State::Acquired);

    InstanceLock second(Folder(), runtime.path());
    const LockResult refused = second.Acquire();
    EXPECT_EQ(refused.state, State::HeldLocally);
    EXPECT_TRUE(refused.Refused());
    EXPECT_EQ(RefusalMessage(refused), "Another instance of this application is already running.");
    EXPECT_EQ(Read(LockPath()), OwnRecord()) << "the refused start leaves the record alone";

    first.Release();
    EXPECT_FALSE(QFile::exists(LockPath()));
    EXPECT_EQ(second.Acquire().state, State::Acquired);
}

struct Leftover {
    const char* name;
    QByteArray content;
};
// Prints only the case name, so failure messages never dump the raw leftover bytes.
void PrintTo(const Leftover& l, std::ostream* os) { *os << l.name; }

class LeftoverLockTest : public InstanceLockTest, public ::testing::WithParamInterface<Leftover> {};

// Whatever the leftover holds, no live process has it locked. The start takes the file over and
// replaces its content with this process's own record.
TEST_P(LeftoverLockTest, FileNoLiveProcessHoldsIsTakenOver) {
    Write(LockPath(), GetParam().content);
    InstanceLock lock(Folder(), runtime.path());
    EXPECT_EQ(lock.Acquire().state, State::Acquired);
    EXPECT_EQ(lock.heldPath(), LockPath());
    EXPECT_EQ(Read(LockPath()), OwnRecord());
}

// The DeadPid and ReusedPid records name this machine. They therefore go through the local check
// rather than the other-machine refusal tested below.
const QByteArray kHost = QSysInfo::machineHostName().toUtf8();

// The ReusedPid row names a PID that exists yet expects Acquired. A live PID in the record is
// therefore not enough to block a start. The lambda turns each row's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    PowerCutOrCrash, LeftoverLockTest,
    ::testing::Values(Leftover{"Empty", {}},
                      Leftover{"Binary", QByteArray("\x00\x17\xff\x01", 4)},
                      Leftover{"JunkLines", "not\na lock\nfile at all\n"},
                      Leftover{"CutShort", "4242\nvolt"},
                      // Above the largest PID Linux hands out.
                      Leftover{"DeadPid", "4194305\nvoltaris\n" + kHost + '\n'},
                      // After a restart the PID may belong to another program.
                      Leftover{"ReusedPid", "1\nvoltaris\n" + kHost + '\n'}),
    [](const auto& row) { return std::string(row.param.name); });

// Clearing every permission bit makes the leftover unreadable. The ASSERT on the next open
// confirms this took effect, so the test cannot pass on a file that was still readable.
TEST_F(InstanceLockTest, UnreadableLeftoverInAWritableFolderIsTakenOver) {
    if (IsRoot()) GTEST_SKIP() << "root reads any file";
    Write(LockPath(), "4194305\nvoltaris\n" + kHost + '\n');
    ASSERT_TRUE(QFile::setPermissions(LockPath(), QFileDevice::Permissions()));
    ASSERT_FALSE(QFile(LockPath()).open(QIODevice::ReadOnly));

    InstanceLock lock(Folder(), runtime.path());
    EXPECT_EQ(lock.Acquire().state, State::Acquired);
    EXPECT_EQ(lock.heldPath(), LockPath());
    EXPECT_EQ(Read(LockPath()), OwnRecord());
}

// The holder is in this same process. Its flock still conflicts, because flock locks belong to the
// open file, and InstanceLock opens its own. The empty file must then be neither written nor
// removed.
TEST_F(InstanceLockTest, HeldFileIsNotTakenOverWhateverItHolds) {
    // An instance that has just made its file and not yet named itself.
    Write(LockPath(), {});
    const int holder = ::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    InstanceLock lock(Folder(), runtime.path());
    EXPECT_EQ(lock.Acquire().state, State::HeldLocally);
    EXPECT_TRUE(QFile::exists(LockPath()));
    EXPECT_TRUE(Read(LockPath()).isEmpty());
    ::close(holder);
}

// Both passes expect the same refusal. A record naming another host is refused whether or not a
// local flock is held, and it is left byte for byte. Closing `holder` at the end of each pass
// drops the flock before the next one.
TEST_F(InstanceLockTest, RecordFromAnotherMachineIsRefusedNamingIt) {
    const QByteArray record = "4242\nvoltaris\nbench-7.plant.example\n";
    Write(LockPath(), record);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        const int holder = ::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (held) {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }

        InstanceLock lock(Folder(), runtime.path());
        const LockResult r = lock.Acquire();
        EXPECT_EQ(r.state, State::HeldOnHost);
        EXPECT_EQ(r.host, QStringLiteral("bench-7.plant.example"));
        EXPECT_EQ(RefusalMessage(r),
                  "Another instance of this application is already running on bench-7.plant.example.");
        EXPECT_EQ(Read(LockPath()), record);
        ::close(holder);
    }
}

// Folders that cannot hold the lock file. Root writes anywhere, so the
// read-only case runs for other users only.
enum class Unfit { Missing, NameTakenByAFolder, ReadOnly };
// Also names the instantiations below.
void PrintTo(Unfit u, std::ostream* os) {
    *os << (u == Unfit::Missing ? "Missing" : u == Unfit::ReadOnly ? "ReadOnly" : "NameTakenByAFolder");
}

class UnfitFolderTest : public InstanceLockTest, public ::testing::WithParamInterface<Unfit> {
protected:
    // The program folder, made unfit.
    QString MakeUnfit() {
        // Missing gives a subfolder that is never created. NameTakenByAFolder puts a directory
        // where the lock file would go. ReadOnly drops the folder's write bit, which TearDown puts
        // back.
        switch (GetParam()) {
            case Unfit::Missing: return program.filePath(QStringLiteral("gone")) + QLatin1Char('/');
            case Unfit::NameTakenByAFolder:
                EXPECT_TRUE(QDir(program.path()).mkdir(QStringLiteral("voltaris.lock")));
                return Folder();
            case Unfit::ReadOnly:
                EXPECT_TRUE(QFile::setPermissions(program.path(),
                                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                return Folder();
        }
        // Reached only for a value outside the three listed.
        return {};
    }
};

// Both instances ask for the same unfit folder, so they derive the same runtime lock and the
// second is refused there.
TEST_P(UnfitFolderTest, LockMovesToTheRuntimeFolderAndStillRefusesASecondStart) {
    if (GetParam() == Unfit::ReadOnly && IsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    const QString folder = MakeUnfit();
    const QString runtimeLock = RuntimeLock(folder);
    // The runtime name is "voltaris-", sixteen lowercase hex digits, then ".lock".
    EXPECT_TRUE(QFileInfo(runtimeLock).fileName().contains(
        QRegularExpression(QStringLiteral("^voltaris-[0-9a-f]{16}\\.lock$"))))
        << runtimeLock.toStdString();

    InstanceLock first(folder, runtime.path());
    ASSERT_EQ(first.Acquire().state, State::Acquired);
    EXPECT_EQ(first.heldPath(), runtimeLock);
    EXPECT_EQ(Read(runtimeLock), OwnRecord());

    InstanceLock second(folder, runtime.path());
    EXPECT_EQ(second.Acquire().state, State::HeldLocally);

    first.Release();
    EXPECT_FALSE(QFile::exists(runtimeLock));
    EXPECT_EQ(second.Acquire().state, State::Acquired);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnfitFolderTest,
                         ::testing::Values(Unfit::Missing, Unfit::NameTakenByAFolder, Unfit::ReadOnly),
                         [](const auto& row) {
                             std::ostringstream name;
                             PrintTo(row.param, &name);
                             return name.str();
                         });

// In the runtime folder, two different unfit folders get different names. Fallback locks of copies
// in different places therefore never collide.
TEST_F(InstanceLockTest, CopiesInDifferentFoldersDoNotBlockEachOther) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    InstanceLock here(Folder(), runtime.path());
    InstanceLock there(other.path() + QLatin1Char('/'), runtime.path());
    EXPECT_EQ(here.Acquire().state, State::Acquired);
    EXPECT_EQ(there.Acquire().state, State::Acquired);

    // And in the runtime folder, each under its own name.
    const QString gone1 = program.filePath(QStringLiteral("a")) + QLatin1Char('/');
    const QString gone2 = program.filePath(QStringLiteral("b")) + QLatin1Char('/');
    ASSERT_NE(RuntimeLock(gone1), RuntimeLock(gone2));
    InstanceLock one(gone1, runtime.path());
    InstanceLock two(gone2, runtime.path());
    EXPECT_EQ(one.Acquire().state, State::Acquired);
    EXPECT_EQ(two.Acquire().state, State::Acquired);
    EXPECT_EQ(one.heldPath(), RuntimeLock(gone1));
    EXPECT_EQ(two.heldPath(), RuntimeLock(gone2));
}

// Only the path is computed here and no lock is taken, so the link may live in the runtime folder.
// Equal results mean the name comes from the folder as resolved, not from the spelling of its
// path.
TEST_F(InstanceLockTest, SameFolderByAnotherPathSharesTheRuntimeLock) {
    const QString link = runtime.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(program.path(), link));
    EXPECT_EQ(RuntimeLock(Folder()), RuntimeLock(link + QLatin1Char('/')));
    EXPECT_EQ(RuntimeLock(Folder()), RuntimeLock(program.path() + QStringLiteral("/./")));
}

// The first instance fell back to the runtime folder. Once the directory is gone, the second can
// create the program-folder file. It must still find the runtime lock held, or two instances would
// run. On refusal it deletes the file it created.
TEST_F(InstanceLockTest, RuntimeLockRefusesAStartOnceTheProgramFolderCouldHoldOne) {
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("voltaris.lock")));
    InstanceLock first(Folder(), runtime.path());
    ASSERT_EQ(first.Acquire().state, State::Acquired);
    ASSERT_EQ(first.heldPath(), RuntimeLock(Folder()));

    ASSERT_TRUE(QDir(program.path()).rmdir(QStringLiteral("voltaris.lock")));
    InstanceLock second(Folder(), runtime.path());
    EXPECT_EQ(second.Acquire().state, State::HeldLocally);
    EXPECT_FALSE(QFile::exists(LockPath())) << "the refused start removes the file it made";
}

// A held lock that this user can neither write nor replace still counts as held. The start is
// refused rather than falling back to a runtime lock, which would let a second instance run.
TEST_F(InstanceLockTest, LiveLockInAFolderThisUserCannotWriteIsRefused) {
    if (IsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    InstanceLock first(Folder(), runtime.path());
    ASSERT_EQ(first.Acquire().state, State::Acquired);
    // As another user sees it: neither the file nor the folder is writable.
    ASSERT_TRUE(QFile::setPermissions(LockPath(), QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    InstanceLock second(Folder(), runtime.path());
    EXPECT_EQ(second.Acquire().state, State::HeldLocally);
    EXPECT_TRUE(QDir(runtime.path()).isEmpty());
}

// A program folder that several users may write, as a shared seat's is.
// `body` runs in a child process as the user "nobody"; its exit status
// is what the child's lock came to (State), 100 when it could not become
// that user.
constexpr uid_t kNobody = 65534;

// The exit status carries only 0 to 255, so State values and the codes 100 to 102 must fit in it.
// A failed fork, a failed wait or a child ended by a signal gives -1, which no exit status can
// equal.
template <class Body>
int AsNobody(Body&& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is changed first, because after setuid the process may no longer change it.
        // _exit skips the parent's atexit handlers and static destructors, which the forked child
        // shares.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Only root can become a second user, so every test here skips otherwise. Mode 0777 on both
// folders lets "nobody" create files in either.
class SharedFolderTest : public InstanceLockTest {
protected:
    void SetUp() override {
        InstanceLockTest::SetUp();
        if (!IsRoot()) GTEST_SKIP() << "two users need root to become the second";
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    }
    // The second user's start in the same folder.
    int SecondUsersStart() {
        // Runs in the forked child, where the fixture is a copy of the parent's. 101 reports an
        // Unopenable result that does not name the lock path, the owner "root", or a message
        // containing the path. Such a mismatch is then not mistaken for a plain Unopenable.
        return AsNobody([this] {
            InstanceLock lock(Folder(), runtime.path());
            const LockResult r = lock.Acquire();
            if (r.state == State::Unopenable &&
                (r.path != LockPath() || r.owner != QStringLiteral("root") ||
                 RefusalMessage(r).find(LockPath().toStdString()) == std::string::npos))
                return 101;
            return static_cast<int>(r.state);
        });
    }
    // Gives 0 when stat fails. Equal inodes before and after show the file was not deleted and
    // made again.
    ino_t Inode() const {
        struct stat st {};
        return ::stat(QFile::encodeName(LockPath()).constData(), &st) == 0 ? st.st_ino : 0;
    }
};

// The runtime folder is writable by "nobody" too. Its staying empty shows the refusal is the
// lock's own rule, not a failed fallback.
TEST_F(SharedFolderTest, ALockTheSecondUserCannotOpenIsNeverRemovedAndTheStartIsRefused) {
    // The first user's umask left the lock readable by its owner only.
    InstanceLock first(Folder(), runtime.path());
    ASSERT_EQ(first.Acquire().state, State::Acquired);
    // 0600 still shuts out the other user, and 0000 shuts out everyone. SCOPED_TRACE prints the
    // mode in decimal.
    for (const mode_t mode : {mode_t{0600}, mode_t{0000}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(LockPath()).constData(), mode), 0);
        const ino_t before = Inode();
        EXPECT_EQ(SecondUsersStart(), static_cast<int>(State::Unopenable));
        EXPECT_EQ(Inode(), before) << "the held lock is still the first user's file";
        EXPECT_TRUE(QDir(runtime.path()).isEmpty()) << "no lock of its own beside it";
    }
    // Let go, the file is gone: the second user starts.
    first.Release();
    EXPECT_EQ(SecondUsersStart(), static_cast<int>(State::Acquired));
}

// Root's lock under the default umask is readable by others, so "nobody" sees it as held rather
// than unopenable. Its own 0000 file is taken over, unlike root's at the test above.
TEST_F(SharedFolderTest, AnotherUsersReadableLockIsSeenHeldAndOnesOwnUnreadableLeftoverIsTakenOver) {
    InstanceLock first(Folder(), runtime.path());
    ASSERT_EQ(first.Acquire().state, State::Acquired);
    EXPECT_EQ(SecondUsersStart(), static_cast<int>(State::HeldLocally));
    first.Release();
    // The second user's own leftover, made unreadable: opened again and locked.
    EXPECT_EQ(AsNobody([this] {
                  const QByteArray path = QFile::encodeName(LockPath());
                  // O_EXCL fails if Release left root's file behind. That case returns 102 instead
                  // of testing the takeover.
                  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0000);
                  if (fd < 0) return 102;
                  ::close(fd);
                  InstanceLock lock(Folder(), runtime.path());
                  return static_cast<int>(lock.Acquire().state);
              }),
              static_cast<int>(State::Acquired));
}

// A missing program folder combined with either no runtime folder or a missing one leaves nowhere
// to lock. The program runs unguarded: the result is not a refusal and nothing is held.
TEST_F(InstanceLockTest, NoFolderThatCanHoldALockLetsTheProgramRun) {
    const QString gone = program.filePath(QStringLiteral("gone")) + QLatin1Char('/');
    for (const QString& spare : {QString(), program.filePath(QStringLiteral("no-runtime"))}) {
        InstanceLock lock(gone, spare);
        const LockResult r = lock.Acquire();
        EXPECT_EQ(r.state, State::Unguarded);
        EXPECT_FALSE(r.Refused());
        EXPECT_TRUE(lock.heldPath().isEmpty());
    }
}

}  // namespace
}  // namespace voltaris
