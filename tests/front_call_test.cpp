// The call that brings the running copy to the front, over real local
// sockets in a temporary runtime folder.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/front_call.h"

namespace voltaris {
namespace {

// Runs the event loop until `done`, or a generous deadline has passed.
template <class Done>
bool WaitFor(Done done) {
    // Thirty seconds in all, with events processed in slices of at most 50 ms.
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // done() is asked once more, so a finish at the deadline still counts.
    return done();
}

// Two temporary folders: the runtime folder that holds the socket, and a data folder whose path
// picks which socket it is.
class FrontCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(data.isValid());
        // Every test works on the socket name of the data folder.
        name = FrontCall::SocketName(data.path(), runtime.path());
    }
    QTemporaryDir runtime, data;
    QString name;
};

TEST_F(FrontCallTest, EachFolderHasASocketOfItsOwnInTheRuntimeFolder) {
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QStringLiteral("voltaris-")));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".front")));
    // A trailing slash names the same folder, so it gives the same socket.
    EXPECT_EQ(FrontCall::SocketName(data.path() + QStringLiteral("/"), runtime.path()), name) << "the same folder";
    EXPECT_NE(FrontCall::SocketName(data.filePath(QStringLiteral("other")), runtime.path()), name);
    // With no runtime folder there is no name, and calling an empty name fails.
    EXPECT_EQ(FrontCall::SocketName(data.path(), QString()), QString()) << "no runtime folder, no call";
    EXPECT_FALSE(FrontCall::Call(QString()));
}

TEST_F(FrontCallTest, ACallReachesTheCopyThatListensAndOnlyIt) {
    EXPECT_FALSE(FrontCall::Call(name)) << "nobody listens yet";
    int answered = 0;
    {
        FrontCall running;
        ASSERT_TRUE(running.Listen(name, [&answered] { ++answered; }));
        ASSERT_TRUE(FrontCall::Call(name));
        EXPECT_TRUE(WaitFor([&answered] { return answered == 1; }));
        ASSERT_TRUE(FrontCall::Call(name));
        EXPECT_TRUE(WaitFor([&answered] { return answered == 2; }));
        // A copy in another folder is not called.
        EXPECT_FALSE(FrontCall::Call(FrontCall::SocketName(data.filePath(QStringLiteral("other")), runtime.path())));
    }
    EXPECT_FALSE(FrontCall::Call(name)) << "the copy has ended";
    // Ending the copy removes its socket file.
    EXPECT_FALSE(QFile::exists(name)) << "and left no socket behind";
}

TEST_F(FrontCallTest, ASocketLeftByACopyThatWasKilledIsTakenOver) {
    // What a killed copy leaves: the socket's file, with nobody listening.
    {
        // A socket is bound and closed at once, which leaves its file on disk with nobody
        // listening.
        const QByteArray path = QFile::encodeName(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // `address` is zero-filled and the path must be shorter than sun_path, so its terminating
        // zero still fits.
        ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(name));
    // A stale socket takes no call.
    EXPECT_FALSE(FrontCall::Call(name));
    int answered = 0;
    FrontCall running;
    // Listen takes over the stale file.
    ASSERT_TRUE(running.Listen(name, [&answered] { ++answered; }));
    ASSERT_TRUE(FrontCall::Call(name));
    EXPECT_TRUE(WaitFor([&answered] { return answered == 1; }));
}

// A regular file at the socket's path makes Listen fail, and its content is left as it was.
TEST_F(FrontCallTest, AFileThatIsNoSocketIsLeftAlone) {
    QFile other(name);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    FrontCall running;
    EXPECT_FALSE(running.Listen(name, [] {}));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("kept"));
}

}  // namespace
}  // namespace voltaris
