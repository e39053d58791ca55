// Starts the real program as separate processes, as a user would.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A private copy of the program, so its folder and lock are this test's own.
        exe = dir.path() + QStringLiteral("/voltaris_unattended");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VOLTARIS_UNATTENDED_EXE), exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    }
    void TearDown() override {
        for (QProcess* p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
            delete p;
        }
    }

    QProcess* Start() {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(exe, {});
        EXPECT_TRUE(p->waitForStarted(10000));
        processes.push_back(p);
        return p;
    }

    // The lock in the program's folder names the process that holds it.
    bool WaitUntilLockHeldBy(QProcess* p) {
        const QByteArray pid = QByteArray::number(p->processId());
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QFile lock(dir.path() + QStringLiteral("/voltaris.lock"));
            if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid) return true;
            if (p->state() == QProcess::NotRunning) return false;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir dir;
    QString exe;
    std::vector<QProcess*> processes;
};

TEST_F(InstanceTest, SecondStartIsRefusedAndTheFirstRunsOn) {
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilLockHeldBy(first));

    QProcess* second = Start();
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains(
        "Voltaris: Another instance of this application is already running."));

    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(WaitUntilLockHeldBy(first));
}

TEST_F(InstanceTest, LockLeftByAKilledInstanceDoesNotBlockTheNextStart) {
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilLockHeldBy(first));
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(dir.path() + QStringLiteral("/voltaris.lock")));

    QProcess* next = Start();
    EXPECT_TRUE(WaitUntilLockHeldBy(next));
    EXPECT_EQ(next->state(), QProcess::Running);
    EXPECT_FALSE(next->readAllStandardError().contains("Another instance"));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
