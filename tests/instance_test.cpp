// Starts the real program as separate processes, as a user would.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "testmaster/password_store.h"
#include "tests/read_only_folder.h"

namespace {

// The refusal line the program writes to its error output. Tests check it with `contains`, so
// other output may surround it.
constexpr const char* kRefused = "Voltaris: Another instance of this application is already running.";

// Every test starts programs from a private copy in `dir`, so the lock file in that folder belongs
// to the test alone. Each process is kept in `processes` for TearDown.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(runtime.isValid());
        // A private copy of the program, so its folder and lock are this test's own.
        exe = Copy(QStringLiteral(VOLTARIS_UNATTENDED_EXE), QStringLiteral("voltaris_unattended"));
    }
    // Kills whatever is still running, waits up to 10 s, and frees it. It then restores the
    // owner's bits so the temporary folder can be removed.
    void TearDown() override {
        for (QProcess* p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
            delete p;
        }
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }

    // EXPECT rather than ASSERT lets the target path be returned even when the copy failed. The
    // test then fails later on the missing program.
    QString Copy(const QString& from, const QString& name) {
        const QString to = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(from, to));
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ExeOwner);
        return to;
    }

    // `errors`: a file for its error output instead of a pipe.
    QProcess* Start(const QString& program = {}, const QProcessEnvironment& extra = {},
                    const QString& errors = {}) {
        // `extra` is inserted last, so its values override the system environment, the offscreen
        // platform and the runtime folder. The process is recorded for cleanup even when it failed
        // to start.
        auto* p = new QProcess;
        if (!errors.isEmpty()) p->setStandardErrorFile(errors);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(extra);
        p->setProcessEnvironment(env);
        p->start(program.isEmpty() ? exe : program, {});
        EXPECT_TRUE(p->waitForStarted(10000));
        processes.push_back(p);
        return p;
    }

    QString LockPath() const { return dir.filePath(QStringLiteral("voltaris.lock")); }

    // The lock names the process that holds it on its first line. Without
    // `path`, it is the one in the program's folder.
    bool WaitUntilLockHeldBy(QProcess* p, const QString& path = {}) {
        // Polls every 50 ms for up to 60 s until the lock's first line, trimmed, equals the
        // process's PID. It returns false at once when the process has ended.
        const QByteArray pid = QByteArray::number(p->processId());
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QFile lock(path.isEmpty() ? LockPath() : path);
            if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid) return true;
            if (p->state() == QProcess::NotRunning) return false;
            QThread::msleep(50);
        }
        return false;
    }

    // The lock a program folder that cannot hold one leaves in the runtime folder.
    QString WaitForRuntimeLock(QProcess* p) {
        // Waits for exactly one matching file in the runtime folder. With none, or with several,
        // it keeps polling until the deadline or until the process ends, and then gives an empty
        // path.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QStringList locks = QDir(runtime.path()).entryList({QStringLiteral("voltaris-*.lock")});
            if (locks.size() == 1) {
                const QString path = runtime.filePath(locks.front());
                if (WaitUntilLockHeldBy(p, path)) return path;
            }
            if (p->state() == QProcess::NotRunning) return {};
            QThread::msleep(50);
        }
        return {};
    }

    // A refused start ends normally with exit code 0 and says why on its error output. If it has
    // not ended within 60 s, the ASSERT stops the remaining checks.
    static void ExpectRefused(QProcess* p, const QByteArray& message) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_TRUE(p->readAllStandardError().contains(message));
    }

    QTemporaryDir dir;
    QTemporaryDir runtime;  // the user's runtime folder as the program sees it
    QString exe;
    // Owned here and deleted in TearDown.
    std::vector<QProcess*> processes;
};

// The second check shows the refused start did not overwrite the first's record.
TEST_F(InstanceTest, SecondStartIsRefusedAndTheFirstRunsOn) {
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilLockHeldBy(first));

    QProcess* second = Start();
    ExpectRefused(second, kRefused);

    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(WaitUntilLockHeldBy(first));
}

// SIGKILL gives the program no chance to clean up, so the file is asserted to remain. The next
// start must then take over a stale lock.
TEST_F(InstanceTest, LockLeftByAKilledInstanceDoesNotBlockTheNextStart) {
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilLockHeldBy(first));
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(LockPath()));

    QProcess* next = Start();
    EXPECT_TRUE(WaitUntilLockHeldBy(next));
    EXPECT_EQ(next->state(), QProcess::Running);
    EXPECT_FALSE(next->readAllStandardError().contains("Another instance"));
}

struct Leftover {
    const char* name;
    QByteArray content;
};
void PrintTo(const Leftover& l, std::ostream* os) { *os << l.name; }

class LeftoverLockTest : public InstanceTest, public ::testing::WithParamInterface<Leftover> {};

// None of these records is held by a running process, so the start takes the lock and shows no
// refusal.
TEST_P(LeftoverLockTest, LockNoProcessHoldsDoesNotBlockTheStart) {
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(lock.write(GetParam().content), GetParam().content.size());
    lock.close();

    QProcess* p = Start();
    EXPECT_TRUE(WaitUntilLockHeldBy(p));
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_FALSE(p->readAllStandardError().contains("Another instance"));
}

// DeadPid names this machine, so it is judged by the local check and taken over.
INSTANTIATE_TEST_SUITE_P(PowerCut, LeftoverLockTest,
                         ::testing::Values(Leftover{"Empty", {}},
                                           Leftover{"Garbage", QByteArray("\x00\x9c junk\n\n", 9)},
                                           Leftover{"DeadPid", "4194305\nvoltaris\n" +
                                                                   QSysInfo::machineHostName().toUtf8() +
                                                                   '\n'}),
                         [](const auto& row) { return std::string(row.param.name); });

// The record naming another host must survive the refused start unchanged.
TEST_F(InstanceTest, LockFromAnotherMachineIsRefusedNamingIt) {
    const QByteArray record = "4242\nvoltaris\nbench-7.plant.example\n";
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(lock.write(record), record.size());
    lock.close();

    ExpectRefused(Start(),
                  "Voltaris: Another instance of this application is already running on "
                  "bench-7.plant.example.\n");
    QFile after(LockPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), record);
}

// A program folder that cannot hold the lock file. Root writes into
// read-only folders, so that case runs for other users only.
enum class Unfit { NameTakenByAFolder, ReadOnly };

// Parameter for the two ways the program folder is made unfit below.
class UnfitFolderTest : public InstanceTest, public ::testing::WithParamInterface<Unfit> {};

// Both starts get the same `env`, so they derive the same runtime lock and the second is refused
// there.
TEST_P(UnfitFolderTest, LockMovesToTheRuntimeFolderAndASecondStartIsStillRefused) {
    // No user's data folder can be made either (a plain file stands in its
    // path), so a read-only program folder stays the one the program writes to.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile plain(home.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("plain/share")));
    // Held for the whole test, so the folder stays read-only while both starts run. A non-empty
    // problem() means it could not be made read-only, and the test is skipped.
    std::optional<voltaris::test_support::ReadOnlyFolder> readOnly;
    if (GetParam() == Unfit::ReadOnly) {
        readOnly.emplace(dir.path().toStdString());
        if (!readOnly->problem().empty()) GTEST_SKIP() << "the folder cannot be made read-only: " << readOnly->problem();
    } else {
        // A directory with the lock file's name keeps the program folder writable, yet no lock
        // file can be created there.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("voltaris.lock")));
    }

    QProcess* first = Start({}, env);
    const QString lock = WaitForRuntimeLock(first);
    ASSERT_FALSE(lock.isEmpty());

    ExpectRefused(Start({}, env), kRefused);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(WaitUntilLockHeldBy(first, lock));
}

INSTANTIATE_TEST_SUITE_P(Folders, UnfitFolderTest,
                         ::testing::Values(Unfit::NameTakenByAFolder, Unfit::ReadOnly),
                         [](const auto& row) {
                             return std::string(row.param == Unfit::ReadOnly ? "ReadOnly"
                                                                              : "NameTakenByAFolder");
                         });

// The parameter is a signal number.
class SignalTest : public InstanceTest, public ::testing::WithParamInterface<int> {};

// Unlike SIGKILL in the killed-instance test, these signals must end the program as a normal exit
// with code 0 and remove its lock.
TEST_P(SignalTest, SignalEndsTheProgramAsExitDoesAndFreesTheLock) {
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilLockHeldBy(first));
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), GetParam()), 0);
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(LockPath()));

    QProcess* next = Start();
    EXPECT_TRUE(WaitUntilLockHeldBy(next));
    EXPECT_EQ(next->state(), QProcess::Running);
    EXPECT_FALSE(next->readAllStandardError().contains("Another instance"));
}

// Each case is named by the signal's short name from sigabbrev_np.
INSTANTIATE_TEST_SUITE_P(LogoutHangUpInterrupt, SignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& row) { return std::string(sigabbrev_np(row.param)); });

// Whether the process has a handler of its own for `signo`.
bool Catches(qint64 pid, int signo) {
    // SigCgt is a hex mask of the signals the process has its own handler for, with bit signo-1
    // for signal signo. For SIGTERM (15), bit 14 is 0x4000. mid(7) skips the seven characters of
    // "SigCgt:". A missing file or line gives false.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask >> (signo - 1) & 1);
    }
    return false;
}

// Whether the main thread of the process sleeps in an event loop's wait for
// events (the system call it is blocked in, from /proc/<pid>/syscall).
bool WaitsForEvents(qint64 pid) {
    // The file's first field is the number of the system call the main thread is blocked in.
    // SYS_poll exists only on some architectures, hence the #ifdef; ppoll is checked everywhere.
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const long call = f.readAll().split(' ').value(0).toLong(&ok);
#ifdef SYS_poll
    if (ok && call == SYS_poll) return true;
#endif
    return ok && call == SYS_ppoll;
}

// The shipped build is copied without its circuit description, so it shows a box. Polling every 20
// ms stops when the main thread waits for events, when the program ends, or after 60 s. A failure
// prints the program's error output.
TEST_F(InstanceTest, ASignalEndsTheProgramWhileABoxOfTheRunningProgramWaits) {
    // Without its circuit description beside it the program says so in a
    // box once its main window is up; the signal must not wait for a user.
    QProcess* shipped = Start(Copy(QStringLiteral(VOLTARIS_EXE), QStringLiteral("voltaris")));
    ASSERT_TRUE(WaitUntilLockHeldBy(shipped));
    // The start-up runs no event loop before the box's: once the program
    // sleeps waiting for events, the box is up and waits for a user.
    QDeadlineTimer deadline(60000);
    while (!WaitsForEvents(shipped->processId()) && shipped->state() == QProcess::Running &&
           !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(WaitsForEvents(shipped->processId())) << shipped->readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(shipped->processId()), SIGTERM), 0);
    ASSERT_TRUE(shipped->waitForFinished(60000));
    EXPECT_EQ(shipped->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shipped->exitCode(), 0);
}

// The words of /proc/<pid>/<what>: the command line or the environment a process started with.
QList<QByteArray> ProcWords(qint64 pid, const char* what) {
    // The entries are separated by NUL bytes. The final NUL leaves an empty last word, which is
    // dropped. An unreadable file gives an empty list.
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> words = f.readAll().split('\0');
    if (!words.isEmpty() && words.back().isEmpty()) words.pop_back();
    return words;
}

// VOLTARIS_TEST_CHOOSE_ZOOM makes the first copy choose 150 % in its menu. It then ends, and a new
// copy is started at that zoom.
TEST_F(InstanceTest, AZoomChosenInTheMenuClosesTheProgramAndStartsItAgainAtTheZoom) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    extra.insert(QStringLiteral("VOLTARIS_TEST_CHOOSE_ZOOM"), QStringLiteral("150"));
    // The new copy writes where the first one did: a file, not a pipe that closes with the first.
    const QString errors = dir.filePath(QStringLiteral("errors.txt"));
    QProcess* first = Start({}, extra, errors);
    ASSERT_TRUE(first->waitForFinished(60000)) << "the first copy closes to start again";
    EXPECT_EQ(first->exitCode(), 0);

    // The new copy takes the lock the first one let go.
    qint64 second = 0;
    // The new copy is the live process, other than the first, whose PID heads the lock. kill with
    // signal 0 only checks that the PID exists.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && second == 0) {
        QFile lock(LockPath());
        if (lock.open(QIODevice::ReadOnly)) {
            const qint64 pid = lock.readLine().trimmed().toLongLong();
            if (pid > 0 && pid != first->processId() && ::kill(static_cast<pid_t>(pid), 0) == 0) second = pid;
        }
        if (second == 0) QThread::msleep(50);
    }
    ASSERT_NE(second, 0) << "no copy started again";
    // Read while the second copy still runs, before it is signalled.
    const QList<QByteArray> line = ProcWords(second, "cmdline");
    const QList<QByteArray> environment = ProcWords(second, "environ");
    ::kill(static_cast<pid_t>(second), SIGTERM);
    QDeadlineTimer gone(60000);
    // The second copy is not this test's child. A zombie ("State:\tZ") has ended even though its
    // entry stays until its parent reaps it, so it counts as gone.
    const auto running = [second] {
        QFile status(QStringLiteral("/proc/%1/status").arg(second));
        return status.open(QIODevice::ReadOnly) && !status.readAll().contains("\nState:\tZ");
    };
    while (!gone.hasExpired() && running()) QThread::msleep(50);
    EXPECT_FALSE(running()) << "the second copy ends at the signal";

    // Word 0 is the program's path. The rest must be exactly the zoom option and its value.
    ASSERT_GE(line.size(), 3);
    EXPECT_EQ(line.mid(1), (QList<QByteArray>{"--zoom", "150"}));
    // It starts with the desktop's scale, none here, not with the first copy's zoom on top.
    for (const QByteArray& v : environment) EXPECT_FALSE(v.startsWith("QT_SCALE_FACTOR=")) << v.toStdString();
    // The test's own switch still reaches the new copy, so the environment is passed on apart from
    // the scale.
    EXPECT_TRUE(environment.contains("VOLTARIS_TEST_CHOOSE_ZOOM=150"));
    // The settings live under XDG_CONFIG_HOME, and the file holds only the zoom.
    QFile settings(config.filePath(QStringLiteral("Voltaris/Voltaris.conf")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), "[View]\nZoom=150\n");
    QFile said(errors);
    ASSERT_TRUE(said.open(QIODevice::ReadOnly));
    const QByteArray boxes = said.readAll();
    // The box's text as written to the error file. It must appear exactly once, even though both
    // copies write to the same file.
    const char* question =
        "From its next start, Voltaris is drawn at 150 %.\r\n\r\nClose Voltaris now and start it again at 150 %?";
    EXPECT_EQ(boxes.count(question), 1) << "asked once, by the first copy";
}

// Until SIGTERM is caught, the signal's default action would kill the program abnormally. The test
// therefore signals only once Catches reports a handler. Without the refusal on its error output,
// the refusal is shown in a box, not printed.
TEST_F(InstanceTest, ShippedProgramShowsARealBoxWhateverItsEnvironmentAndASignalEndsIt) {
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilLockHeldBy(first));

    // A switch the program once read; the shipped one ignores it now.
    QProcessEnvironment unattended;
    unattended.insert(QStringLiteral("VOLTARIS_UNATTENDED"), QStringLiteral("1"));
    QProcess* shipped = Start(Copy(QStringLiteral(VOLTARIS_EXE), QStringLiteral("voltaris")), unattended);
    QDeadlineTimer deadline(60000);
    while (!Catches(shipped->processId(), SIGTERM) && shipped->state() == QProcess::Running &&
           !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(shipped->state(), QProcess::Running) << shipped->readAllStandardError().toStdString();

    // The refusal box waits for a user; the signal closes it.
    ASSERT_EQ(::kill(static_cast<pid_t>(shipped->processId()), SIGTERM), 0);
    ASSERT_TRUE(shipped->waitForFinished(60000));
    EXPECT_EQ(shipped->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shipped->exitCode(), 0);
    EXPECT_FALSE(shipped->readAllStandardError().contains("Another instance"));
    EXPECT_EQ(first->state(), QProcess::Running);
}

// `voltaris --restore-default-password` with no display at all. The
// password it restores is checked by the window tests, which know it.
class RestoreOptionTest : public InstanceTest {
protected:
    // All display variables are removed, so the option must work with no display at all. The
    // shipped copy is run and waited for.
    QProcess* Restore() {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        p->setProcessEnvironment(env);
        processes.push_back(p);
        p->start(Copy(QStringLiteral(VOLTARIS_EXE), QStringLiteral("voltaris")),
                 {QStringLiteral("--restore-default-password")});
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        return p;
    }
    // As the program names it: its own folder, links resolved.
    QString AdminPath() const {
        // The program names the file with its folder's links resolved, so the expected text is
        // built the same way.
        return QDir(QFileInfo(dir.path()).canonicalFilePath()).filePath(QStringLiteral("Admin.txt"));
    }
};

// Starts from a scrambled six-byte password file. After the restore, the file is a hashed
// credential at the current work factor, and the old password no longer verifies.
TEST_F(RestoreOptionTest, ReplacesTheFileWithAFreshHashedLineAndSaysWhere) {
    QFile old(AdminPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(QByteArray::fromStdString(voltaris::ScrambledPasswordText("kQ!"))), 6);
    old.close();

    QProcess* p = Restore();
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    EXPECT_EQ(p->readAllStandardOutput(),
              "The delivered Test Master password has been restored in " + AdminPath().toUtf8() + ".\n");
    const voltaris::TestMasterCredential c = voltaris::LoadCredential(dir.path().toStdString() + "/");
    ASSERT_EQ(c.form, voltaris::TestMasterCredential::Form::Hashed) << c.problem;
    EXPECT_EQ(c.workFactor, voltaris::kPasswordWorkFactor);
    EXPECT_FALSE(voltaris::VerifyPassword(c, "kQ!"));
}

// A directory named like the file cannot be written. The cause follows the path after ": ",
// nothing goes to standard output, and the directory is left as it was.
TEST_F(RestoreOptionTest, AFileThatCannotBeWrittenFailsWithTheCause) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Admin.txt")));

    QProcess* p = Restore();
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_EQ(p->readAllStandardOutput(), "");
    EXPECT_TRUE(p->readAllStandardError().contains(
        "Voltaris: the Test Master password could not be restored in " + AdminPath().toUtf8() + ": "));
    EXPECT_TRUE(QFileInfo(AdminPath()).isDir());
}

// The command line is answered without a display and without a window:
// nothing is written and no lock is taken.
class CommandLineTest : public InstanceTest {
protected:
    // Each test also gets the shipped build beside the unattended one. ExpectNothingWritten
    // expects exactly these two names.
    void SetUp() override {
        InstanceTest::SetUp();
        shipped = Copy(QStringLiteral(VOLTARIS_EXE), QStringLiteral("voltaris"));
    }
    // The delivered circuit description, so a started program has no box to show.
    void Deliver() {
        // Copies the description from beside the built program. With it present, a started program
        // shows no box. The result of the copy is not checked.
        const QString description = QStringLiteral("Circuit Description.txt");
        QFile::copy(QFileInfo(QStringLiteral(VOLTARIS_EXE)).dir().filePath(description), dir.filePath(description));
    }
    // Runs without any display and waits for the program to end.
    QProcess* Run(const QStringList& arguments) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        p->setProcessEnvironment(env);
        processes.push_back(p);
        p->start(shipped, arguments);
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        return p;
    }
    // The program started offscreen with its settings in `config`; it keeps running.
    QProcess* StartWithSettings(const QTemporaryDir& config, const QStringList& arguments) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        processes.push_back(p);
        p->start(shipped, arguments);
        return p;
    }
    // The program's folder holds the copies of the programs alone, the runtime folder nothing.
    void ExpectNothingWritten() const {
        // Hidden names are listed too. The list is in name order, so exactly the two program
        // copies may remain.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString(),
                  "voltaris voltaris_unattended");
        EXPECT_TRUE(QDir(runtime.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    QString shipped;
};

// Both spellings must print the same usage with every listed option, and nothing on the error
// output.
TEST_F(CommandLineTest, HelpPrintsTheOptionsAndEnds) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        QProcess* p = Run({option});
        EXPECT_EQ(p->exitCode(), 0);
        const QByteArray out = p->readAllStandardOutput();
        EXPECT_TRUE(out.startsWith("Usage: ")) << out.toStdString();
        for (const char* listed : {"-h, --help", "-v, --version", "--restore-default-password", "--zoom <percent>",
                                   "--results-folder <folder>"})
            EXPECT_TRUE(out.contains(listed)) << listed;
        EXPECT_FALSE(out.contains("-platform")) << "the toolkit's options are passed on, not offered";
        EXPECT_EQ(p->readAllStandardError(), "");
    }
    ExpectNothingWritten();
}

// Prints exactly the name, a space and the build's version, then a newline.
TEST_F(CommandLineTest, VersionPrintsTheNameAndTheProjectsVersionAndEnds) {
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        QProcess* p = Run({option});
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_EQ(p->readAllStandardOutput(), QByteArray("Voltaris " VOLTARIS_VERSION "\n"));
        EXPECT_EQ(p->readAllStandardError(), "");
    }
    ExpectNothingWritten();
}

// Only the toolkit's own option can make it start without a display. Holding the lock proves it
// got that far.
TEST_F(CommandLineTest, TheToolkitsOwnOptionsStillReachIt) {
    // No display and no platform in the environment: only the option lets it start.
    Deliver();
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p->setProcessEnvironment(env);
    processes.push_back(p);
    p->start(shipped, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style=Fusion")});
    ASSERT_TRUE(WaitUntilLockHeldBy(p)) << p->readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
}

// A stray file name is refused as firmly as an unknown option, each with its own message and exit
// code 1.
TEST_F(CommandLineTest, AnUnknownOptionOrAnArgumentIsRefusedWithoutAWindow) {
    QProcess* p = Run({QStringLiteral("--restore-everything")});
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_EQ(p->readAllStandardOutput(), "");
    EXPECT_EQ(p->readAllStandardError(),
              "Voltaris: Unknown option 'restore-everything'.\nTry \"voltaris --help\".\n");
    p = Run({QStringLiteral("results.vtr")});
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_EQ(p->readAllStandardError(), "Voltaris: unexpected argument \"results.vtr\".\nTry \"voltaris --help\".\n");
    ExpectNothingWritten();
}

// 175 is no allowed step, "big" is no number, and 0 is neither. Each gets the same message quoting
// what was given.
TEST_F(CommandLineTest, AZoomThatIsNoStepIsRefusedWithoutAWindow) {
    for (const char* zoom : {"175", "big", "0"}) {
        QProcess* p = Run({QStringLiteral("--zoom"), QString::fromLatin1(zoom)});
        EXPECT_EQ(p->exitCode(), 1);
        EXPECT_EQ(p->readAllStandardError().toStdString(), "Voltaris: the zoom is 100, 125, 150 or 200 (per cent), not \"" +
                                                               std::string(zoom) + "\".\nTry \"voltaris --help\".\n");
    }
    ExpectNothingWritten();
}

// "150%" is accepted with its sign and stored as 150. The settings are read once the lock is held
// and must already be written.
TEST_F(CommandLineTest, AZoomGivenIsUsedAndRememberedForTheNextStart) {
    Deliver();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcess* p = StartWithSettings(config, {QStringLiteral("--zoom"), QStringLiteral("150%")});
    ASSERT_TRUE(WaitUntilLockHeldBy(p)) << p->readAllStandardError().toStdString();
    QFile settings(config.filePath(QStringLiteral("Voltaris/Voltaris.conf")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "remembered before the window opens";
    EXPECT_EQ(settings.readAll(), "[View]\nZoom=150\n");
    ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0);
}

// A missing folder is refused before anything is written.
TEST_F(CommandLineTest, AResultsFolderThatIsNoFolderIsRefusedWithoutAWindow) {
    const QString missing = dir.filePath(QStringLiteral("no such share"));
    QProcess* p = Run({QStringLiteral("--results-folder"), missing});
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_EQ(p->readAllStandardError().toStdString(),
              "Voltaris: \"" + missing.toStdString() + "\" cannot be the results folder: it does not exist.\n");
    ExpectNothingWritten();
}

// The folder is given as "/./" and stored normalised with a single trailing slash.
TEST_F(CommandLineTest, AResultsFolderGivenIsRememberedForTheNextStart) {
    Deliver();
    QTemporaryDir config, share;
    ASSERT_TRUE(config.isValid() && share.isValid());
    QProcess* p = StartWithSettings(config, {QStringLiteral("--results-folder"), share.path() + QStringLiteral("/./")});
    ASSERT_TRUE(WaitUntilLockHeldBy(p)) << p->readAllStandardError().toStdString();
    const QSettings settings(config.filePath(QStringLiteral("Voltaris/Voltaris.conf")), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Results/Folder")).toString(), share.path() + QStringLiteral("/"));
    ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0);
    // The lock stays on the seat, never on the share.
    EXPECT_TRUE(QDir(share.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The program installed into a fresh prefix by `cmake --install`, and
// started from there while its folder is read-only, as under /usr.
class InstalledProgramTest : public InstanceTest {
protected:
    // Installs the build into a fresh prefix inside `dir`, allowing up to 120 s. Merged channels
    // put all of cmake's output in the failure message.
    void SetUp() override {
        InstanceTest::SetUp();
        ASSERT_TRUE(data.isValid());
        prefix = dir.filePath(QStringLiteral("usr"));
        programFolder = prefix + QStringLiteral("/lib/voltaris");
        userFolder = data.filePath(QStringLiteral("Voltaris"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(VOLTARIS_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(VOLTARIS_BUILD_DIR), QStringLiteral("--prefix"), prefix});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    // Only XDG_DATA_HOME. Start and Command merge it over the system environment.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        return env;
    }
    // Runs the installed link with no display and waits for it to end.
    QProcess* Command(const QStringList& arguments) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(Environment());
        p->setProcessEnvironment(env);
        processes.push_back(p);
        p->start(prefix + QStringLiteral("/bin/voltaris"), arguments);
        EXPECT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        return p;
    }
    // Names in name order, hidden ones included.
    QStringList Names(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Width and height from a PNG's header.
    static std::pair<int, int> PngSize(const QString& path) {
        // Width and height are four-byte big-endian numbers at bytes 16 and 20, right after the
        // chunk name at 12. Bytes 00 00 01 00 read as 256. A short file or wrong header gives {0,
        // 0}.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray head = f.read(24);
        if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") return {};
        auto number = [&head](int at) {
            return int(quint8(head[at])) << 24 | int(quint8(head[at + 1])) << 16 | int(quint8(head[at + 2])) << 8 |
                   int(quint8(head[at + 3]));
        };
        return {number(16), number(20)};
    }

    QTemporaryDir data;  // $XDG_DATA_HOME as the program sees it
    QString prefix, programFolder, userFolder;
};

// The program folder holds exactly three names. The link must resolve to the installed program,
// either as a relative link or inside the prefix.
TEST_F(InstalledProgramTest, TheTreeHoldsTheProgramFolderTheLinkTheDesktopEntryTheIconsAndTheMetainfo) {
    EXPECT_EQ(Names(programFolder).join(u'|').toStdString(), "Admin.txt|Circuit Description.txt|voltaris");
    const QFileInfo link(prefix + QStringLiteral("/bin/voltaris"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_TRUE(QFileInfo(link.symLinkTarget()).isRelative() || link.symLinkTarget().startsWith(prefix));
    EXPECT_EQ(link.canonicalFilePath(), QFileInfo(programFolder + QStringLiteral("/voltaris")).canonicalFilePath());
    EXPECT_TRUE(link.isExecutable());
    // The delivered password, not whatever the build folder's copy holds now.
    QFile admin(programFolder + QStringLiteral("/Admin.txt"));
    ASSERT_TRUE(admin.open(QIODevice::ReadOnly));
    EXPECT_EQ(voltaris::ParseCredential(admin.readAll().toStdString()).form, voltaris::TestMasterCredential::Form::Hashed);

    const QString share = prefix + QStringLiteral("/share/");
    QFile entry(share + QStringLiteral("applications/example.orvane.Voltaris.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    for (const char* line : {"\nName=Voltaris\n", "\nExec=voltaris\n", "\nIcon=example.orvane.Voltaris\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("metainfo/example.orvane.Voltaris.metainfo.xml")));
    EXPECT_TRUE(QFile::exists(share + QStringLiteral("icons/hicolor/scalable/apps/example.orvane.Voltaris.svg")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString png = share + QStringLiteral("icons/hicolor/%1x%1/apps/example.orvane.Voltaris.png").arg(size);
        EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png.toStdString();
    }

    // Run through the link, the program answers with the build's version.
    QProcess* p = Command({QStringLiteral("--version")});
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_EQ(p->readAllStandardOutput(), QByteArray("Voltaris " VOLTARIS_VERSION "\n"));
}

// The unattended copy is added before the folder is made read-only. The folder's names and the
// password file are recorded, to show nothing changed.
TEST_F(InstalledProgramTest, FromAReadOnlyFolderItWritesToTheUsersDataFolderAndStillRefusesASecondStart) {
    // The process tests' copy, beside the installed one, prints the refusal.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOLTARIS_UNATTENDED_EXE), programFolder + QStringLiteral("/voltaris_unattended")));
    QFile::setPermissions(programFolder + QStringLiteral("/voltaris_unattended"),
                          QFile::permissions(programFolder + QStringLiteral("/voltaris_unattended")) | QFileDevice::ExeOwner);
    const QStringList delivered = Names(programFolder);
    QFile admin(programFolder + QStringLiteral("/Admin.txt"));
    ASSERT_TRUE(admin.open(QIODevice::ReadOnly));
    const QByteArray deliveredAdmin = admin.readAll();
    voltaris::test_support::ReadOnlyFolder readOnly(programFolder.toStdString());
    if (!readOnly.problem().empty()) GTEST_SKIP() << "the folder cannot be made read-only: " << readOnly.problem();
    // Confirms the folder really refuses new files before anything relies on it.
    ASSERT_FALSE(QFile(programFolder + QStringLiteral("/probe")).open(QIODevice::WriteOnly));

    // A changed password goes to the user's copy.
    QProcess* restore = Command({QStringLiteral("--restore-default-password")});
    EXPECT_EQ(restore->exitCode(), 0) << restore->readAllStandardError().toStdString();
    EXPECT_EQ(restore->readAllStandardOutput(),
              "The delivered Test Master password has been restored in " + userFolder.toUtf8() + "/Admin.txt.\n");
    EXPECT_EQ(voltaris::LoadCredential(userFolder.toStdString() + "/").form, voltaris::TestMasterCredential::Form::Hashed);

    // The shipped program, through the link; its lock lands beside the user's files.
    QProcess* first = Start(prefix + QStringLiteral("/bin/voltaris"), Environment());
    const QString lock = userFolder + QStringLiteral("/voltaris.lock");
    // The lock lands in the user's data folder, not in the runtime folder.
    ASSERT_TRUE(WaitUntilLockHeldBy(first, lock)) << first->readAllStandardError().toStdString();
    ExpectRefused(Start(programFolder + QStringLiteral("/voltaris_unattended"), Environment()), kRefused);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(QDir(runtime.path()).entryList({QStringLiteral("voltaris-*.lock")}).isEmpty())
        << "the data folder holds the lock itself";

    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGTERM), 0);
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0);
    // After the signal the lock is gone. The user folder holds only the restored password, and the
    // program folder is as it was.
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_EQ(Names(userFolder).join(u'|').toStdString(), "Admin.txt");
    EXPECT_EQ(Names(programFolder), delivered);
    // Rereads through the handle opened before the folder was made read-only.
    admin.seek(0);
    EXPECT_EQ(admin.readAll(), deliveredAdmin);
}

}  // namespace

// Google Test takes its own flags from argv first. The application object then lives for the whole
// run.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
