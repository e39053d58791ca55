// Writing "Admin.txt" on real files: a whole new file or the old one.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "testmaster/default_password.h"
#include "testmaster/password_file.h"
#include "testmaster/password_store.h"

namespace voltaris {
namespace {

// Fixed salt bytes, so Line gives the same text for a password on every run and file contents can
// be compared byte for byte.
const std::uint8_t kSalt[kSaltBytes] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                                        0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
// The cheapest line the reader takes.
std::string Line(const std::string& password) { return HashedPasswordLine(password, kSalt, kMinWorkFactor); }

class PasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The password functions take the folder as a string ending in a slash, and Admin.txt is
    // appended to it.
    std::string Folder() const { return dir.path().toStdString() + "/"; }
    QString Path(const char* name = "Admin.txt") const { return dir.filePath(QString::fromLatin1(name)); }
    // A file that is missing or cannot be opened reads as <unreadable>, which no expected content
    // equals, though two such reads still compare equal.
    QByteArray Bytes(const char* name = "Admin.txt") const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void Put(const QByteArray& bytes, const char* name = "Admin.txt") const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Everything in the folder, so a left-over temporary file shows.
    QStringList Entries() const {
        // Hidden is included so that a dot-named temporary file left by the writer is listed too.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

// Two writes in a row: the first makes Admin.txt, and the second must replace it whole, each time
// with one line feed after the line.
TEST_F(PasswordFileTest, WriteCreatesTheFileThenReplacesItWithNothingLeftBeside) {
    EXPECT_EQ(WritePasswordFile(Folder(), Line("Pear")), "");
    EXPECT_EQ(Bytes(), QByteArray::fromStdString(Line("Pear") + "\n"));

    EXPECT_EQ(WritePasswordFile(Folder(), Line("Plum")), "");
    EXPECT_EQ(Bytes(), QByteArray::fromStdString(Line("Plum") + "\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Admin.txt")});
    const TestMasterCredential c = LoadCredential(Folder());
    ASSERT_EQ(c.form, TestMasterCredential::Form::Hashed) << c.problem;
    EXPECT_TRUE(VerifyPassword(c, "Plum"));
    EXPECT_FALSE(VerifyPassword(c, "Pear"));
}

enum class Unwritable { BelowARegularFile, AdminTxtIsAFolder };

class UnwritablePasswordFolderTest : public PasswordFileTest,
                                     public ::testing::WithParamInterface<Unwritable> {};

// Root writes into read-only folders, so these fail for every user.
TEST_P(UnwritablePasswordFolderTest, WriteGivesACauseAndChangesNothing) {
    std::string folder = Folder();
    // Here plain is a regular file, so nothing can be written below plain/; in the other case
    // Admin.txt is a directory where the file belongs.
    if (GetParam() == Unwritable::BelowARegularFile) {
        Put("old\n", "plain");
        folder += "plain/";
    } else {
        ASSERT_TRUE(QDir().mkdir(Path()));
    }
    const QStringList before = Entries();
    // In the AdminTxtIsAFolder case there is no plain file, so both reads give <unreadable> and
    // still match.
    const QByteArray plain = Bytes("plain");

    EXPECT_NE(WritePasswordFile(folder, Line("Pear")), "");
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Bytes("plain"), plain);
    // The outer folder still holds no usable password file: none in the first case, a directory in
    // the second.
    EXPECT_EQ(LoadCredential(Folder()).form, TestMasterCredential::Form::None);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritablePasswordFolderTest,
                         ::testing::Values(Unwritable::BelowARegularFile, Unwritable::AdminTxtIsAFolder),
                         [](const auto& row) {
                             return std::string(row.param == Unwritable::BelowARegularFile
                                                    ? "BelowARegularFile"
                                                    : "AdminTxtIsAFolder");
                         });

// A file size limit below the new line's length cuts the write short, as a
// full disk would; the signal it raises is ignored for the time being.
class FileSizeLimit {
public:
    // The handler is swapped before the limit is lowered, so a write past the limit fails with an
    // error instead of killing the process.
    explicit FileSizeLimit(rlim_t bytes) {
        // The limit holds for the test's own output files too.
        std::fflush(stdout);
        std::fflush(stderr);
        old_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        // Only the soft limit is lowered, so the destructor can raise it again; set() reports
        // success, and the test asserts on it.
        set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, old_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return set_; }

private:
    rlimit saved_{};
    sighandler_t old_;
    bool set_ = false;
};

TEST_F(PasswordFileTest, WriteCutShortLeavesTheOldFileByteIdentical) {
    const QByteArray old = QByteArray::fromStdString(Line("Pear") + "\n");
    Put(old);
    std::string cause;
    {
        // 16 bytes is shorter than the hashed line, so writing the new line stops partway; the
        // limit ends with this scope, before any file is read back.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.set());
        cause = WritePasswordFile(Folder(), Line("Plum"));
    }
    // The cause must carry the system's message for a file grown past its size limit.
    EXPECT_NE(cause.find("File too large"), std::string::npos) << cause;
    EXPECT_EQ(Bytes(), old);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Admin.txt")});
    EXPECT_TRUE(VerifyPassword(LoadCredential(Folder()), "Pear"));
}

TEST_F(PasswordFileTest, NoLineOrABrokenOneIsNeverWritten) {
    const QByteArray old = QByteArray::fromStdString(Line("Pear") + "\n");
    Put(old);
    // An empty line, a line that already ends in a line feed, and a line holding a carriage return
    // are each refused, and the old file stays as it was.
    for (const std::string& line : {std::string(), Line("Plum") + "\n", std::string("a\rb")}) {
        EXPECT_NE(WritePasswordFile(Folder(), line), "");
        EXPECT_EQ(Bytes(), old);
    }
}

TEST_F(PasswordFileTest, RestoreWritesTheDefaultPasswordOverAnOldFile) {
    Put(QByteArray::fromStdString(ScrambledPasswordText("kQ!")));
    std::string error = "not touched";
    ASSERT_TRUE(RestoreDefaultPassword(Folder(), error)) << error;
    EXPECT_EQ(error, "");

    const TestMasterCredential c = LoadCredential(Folder());
    ASSERT_EQ(c.form, TestMasterCredential::Form::Hashed) << c.problem;
    // The default is stored with kPasswordWorkFactor, not the cheapest factor that Line uses.
    EXPECT_EQ(c.workFactor, kPasswordWorkFactor);
    EXPECT_TRUE(VerifyPassword(c, DefaultTestMasterPassword()));
    EXPECT_FALSE(VerifyPassword(c, "kQ!"));
}

TEST_F(PasswordFileTest, RestoreIntoAnUnwritableFolderSaysWhy) {
    Put("old\n", "plain");
    std::string error;
    // The folder lies below a regular file, so restoring fails, must say why, and must leave that
    // file unchanged.
    EXPECT_FALSE(RestoreDefaultPassword(Folder() + "plain/", error));
    EXPECT_NE(error, "");
    EXPECT_EQ(Bytes("plain"), QByteArray("old\n"));
}

}  // namespace
}  // namespace voltaris
