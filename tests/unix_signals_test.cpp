// The signal watcher with real signals raised in this process.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <signal.h>

#include <vector>

#include <gtest/gtest.h>

#include "shell/unix_signals.h"

namespace voltaris {
namespace {

// Passing nullptr as the new action makes sigaction only report the current one, so the
// disposition is read without being changed.
struct sigaction ActionOf(int signo) {
    struct sigaction now {};
    ::sigaction(signo, nullptr, &now);
    return now;
}

// Runs the event loop until `got` holds `count` signals or time is up.
void WaitFor(const std::vector<int>& got, std::size_t count) {
    // Polls in slices of at most 50 ms, so the loop ends soon after the callback has run count
    // times, or after ten seconds when it never does.
    QDeadlineTimer deadline(10000);
    while (got.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

class UnixSignalTest : public ::testing::TestWithParam<int> {};

// The watcher lives in an inner scope so that its destructor runs before the last check, which
// compares the handler with the one saved before the watcher was made.
TEST_P(UnixSignalTest, SignalReachesTheEventLoopAndTheOldHandlerComesBack) {
    const int signo = GetParam();
    const struct sigaction before = ActionOf(signo);
    std::vector<int> got;
    {
        UnixSignalWatcher watcher({SIGTERM, SIGHUP, SIGINT}, [&got](int s) { got.push_back(s); });
        ASSERT_TRUE(watcher.installed());
        EXPECT_TRUE(ActionOf(signo).sa_flags & SA_RESTART);
        ASSERT_EQ(::raise(signo), 0);
        EXPECT_TRUE(got.empty()) << "the handler itself only writes";
        WaitFor(got, 1);
        EXPECT_EQ(got, std::vector<int>{signo});
    }
    EXPECT_EQ(ActionOf(signo).sa_handler, before.sa_handler);
}

INSTANTIATE_TEST_SUITE_P(LogoutHangUpInterrupt, UnixSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& row) { return std::string(sigabbrev_np(row.param)); });

// Three raises made before any event processing still arrive one by one, in the order they were
// raised.
TEST(UnixSignalWatcher, SignalsInARowEachArriveInOrder) {
    std::vector<int> got;
    UnixSignalWatcher watcher({SIGTERM, SIGHUP, SIGINT}, [&got](int s) { got.push_back(s); });
    ASSERT_TRUE(watcher.installed());
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    WaitFor(got, 3);
    EXPECT_EQ(got, (std::vector<int>{SIGHUP, SIGTERM, SIGINT}));
}

// b finds SIGHUP already taken by a, so it installs nothing; destroying b must leave a's handler
// in place, which the later raise bears out.
TEST(UnixSignalWatcher, SecondWatcherLeavesTheFirstInCharge) {
    std::vector<int> first, second;
    UnixSignalWatcher a({SIGHUP}, [&first](int s) { first.push_back(s); });
    {
        UnixSignalWatcher b({SIGHUP}, [&second](int s) { second.push_back(s); });
        EXPECT_FALSE(b.installed());
    }
    ASSERT_EQ(::raise(SIGHUP), 0);
    WaitFor(first, 1);
    EXPECT_EQ(first, std::vector<int>{SIGHUP});
    EXPECT_TRUE(second.empty());
}

}  // namespace
}  // namespace voltaris
