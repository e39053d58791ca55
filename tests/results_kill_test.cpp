// A scripted 10-problem test in a real process, killed outright after each
// write in turn, and one ended by a logout: the results file holds every
// record written before, byte for byte, and stays 1110 bytes.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "core/fault_catalogue.h"
#include "testing/results_file.h"
#include "testmaster/password_store.h"

namespace {

using voltaris::FindFault;
using voltaris::ReadResults;
using voltaris::ReadStatus;
using voltaris::ResultsRead;

// Record r of the driver's script: fault number r + 1, solved in a minute.
std::string Record(int r) {
    std::string name(FindFault(r + 1)->answerCaption);
    return name + std::string(20 - name.size(), ' ') + "Correct   " + "00:01:00  ";
}

class ResultsKillTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        if (driver.state() != QProcess::NotRunning) {
            driver.kill();
            driver.waitForFinished(10000);
        }
    }
    // Starts the driver and waits for the line it prints at the stop.
    bool RunUntil(const QString& mode, const QByteArray& line) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        driver.setProcessEnvironment(env);
        driver.start(QStringLiteral(VOLTARIS_KILL_DRIVER), {dir.path(), mode});
        if (!driver.waitForStarted(10000)) return false;
        QByteArray out;
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            driver.waitForReadyRead(200);
            out += driver.readAllStandardOutput();
            if (out.contains(line + '\n')) return true;
            if (driver.state() == QProcess::NotRunning) break;
        }
        ADD_FAILURE() << "the driver never printed \"" << line.toStdString() << "\"; it printed: " << out.toStdString()
                      << driver.readAllStandardError().toStdString();
        return false;
    }
    std::string File() const {
        QFile f(dir.filePath(QStringLiteral("Kim.vtr")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir dir;
    QProcess driver;
};

TEST_P(ResultsKillTest, AKillRightAfterAWriteLosesNothingWrittenBefore) {
    const int writes = GetParam();  // 0 the blank file, 1 to 10 records, 11 the totals
    ASSERT_TRUE(RunUntil(QString::number(writes), "written " + QByteArray::number(writes)));
    ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
    ASSERT_TRUE(driver.waitForFinished(10000));

    const std::string bytes = File();
    ASSERT_EQ(bytes.size(), 1110u);
    const int records = writes > 10 ? 10 : writes;
    for (int r = 0; r < 26; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(40 * r), 40), r < records ? Record(r) : std::string(40, ' '));
    }
    std::string degree;
    const ResultsRead read = ReadResults(dir.path().toStdString(), "Kim.vtr", degree);
    if (writes < 11) {
        EXPECT_EQ(bytes.substr(1040), std::string(70, ' ')) << "no totals before the end";
        EXPECT_EQ(read.status, ReadStatus::Corrupted);
        return;
    }
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.totals, (std::array<std::string, 7>{"10", "10", "10", "100", "00:10:00", "00:01:00", "0"}));
    EXPECT_EQ(read.grade, "A+");
}

INSTANTIATE_TEST_SUITE_P(EachWrite, ResultsKillTest, ::testing::Range(0, 12),
                         [](const auto& row) { return "after_write_" + std::to_string(row.param); });

// A logout (SIGTERM) at a moment of the driver's: the program ends as
// "Exit" does, and the file holds what the test had and reads back.
class ResultsLogoutTest : public ResultsKillTest {
protected:
    ResultsRead LogOutAt(const QString& mode) {
        EXPECT_TRUE(RunUntil(mode, "waiting"));
        ::kill(static_cast<pid_t>(driver.processId()), SIGTERM);
        EXPECT_TRUE(driver.waitForFinished(30000));
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(driver.exitCode(), 0);
        bytes = File();
        EXPECT_EQ(bytes.size(), 1110u);
        std::string degree;
        return ReadResults(dir.path().toStdString(), "Kim.vtr", degree);
    }
    std::string bytes;
};

TEST_F(ResultsLogoutTest, ALogoutDuringATestWritesItsTotalsAndEndsTheProgram) {
    const ResultsRead read = LogOutAt(QStringLiteral("term"));
    EXPECT_EQ(bytes.substr(0, 80), Record(0) + Record(1));
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.rows.size(), 10u);
    EXPECT_EQ(read.totals, (std::array<std::string, 7>{"10", "2", "2", "20", "00:02:00", "00:01:00", "0"}));
}

TEST_F(ResultsLogoutTest, ALogoutBeforeTheFirstProblemsBoxClosedWritesATestThatTookNoTime) {
    const ResultsRead read = LogOutAt(QStringLiteral("term-first"));
    EXPECT_EQ(bytes.substr(0, 1040), std::string(1040, ' '));
    ASSERT_EQ(read.status, ReadStatus::Ok);
    // Not the time of day the program was stopped at (06:00:00 on the driver's clock).
    EXPECT_EQ(read.totals, (std::array<std::string, 7>{"10", "0", "0", "0", "00:00:00", "00:00:00", "0"}));
}

}  // namespace

// A password change killed outright at any moment: afterwards the old or
// the new password opens the Test Master's options, never neither.
TEST(PasswordKillTest, AKillDuringAPasswordChangeLeavesTheOldOrTheNewPassword) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int alpha = 0, beta = 0;
    // Kills spread over a save: right after one, and a little later each time.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        QProcess driver;
        driver.start(QStringLiteral(VOLTARIS_PASSWORD_KILL_DRIVER), {dir.path()});
        ASSERT_TRUE(driver.waitForStarted(10000));
        QByteArray out;
        QDeadlineTimer deadline(60000);
        const QByteArray wanted = "saved " + QByteArray::number(round % 3) + '\n';
        while (!out.contains(wanted) && !deadline.hasExpired() && driver.state() == QProcess::Running) {
            driver.waitForReadyRead(100);
            out += driver.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains(wanted)) << out.toStdString() << driver.readAllStandardError().toStdString();
        ::usleep(static_cast<useconds_t>(round * 250));
        ::kill(static_cast<pid_t>(driver.processId()), SIGKILL);
        ASSERT_TRUE(driver.waitForFinished(10000));

        const voltaris::TestMasterCredential c = voltaris::LoadCredential(dir.path().toStdString() + "/");
        const bool isAlpha = voltaris::VerifyPassword(c, "alpha");
        const bool isBeta = voltaris::VerifyPassword(c, "beta");
        EXPECT_NE(isAlpha, isBeta) << "the file holds " << (c.problem.empty() ? "another password" : c.problem);
        alpha += isAlpha;
        beta += isBeta;
    }
    EXPECT_GT(alpha + beta, 0);
}
