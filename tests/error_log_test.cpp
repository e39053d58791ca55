/*
 * Tests the error log writer: the CRLF entry format, appends to Error.log in a folder given with
 * its separator, and silence when that folder cannot be made. Each test gets its own temporary
 * folder through ErrorLogTest. detail::AppendWhole is driven directly with injected write
 * functions that model a full disk or an interrupted call, one FaultyWrite row per parameterised
 * run. After each failed write, an ordinary append must land directly after the last whole entry.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "app/error_log.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;

class ErrorLogTest : public ::testing::Test {
protected:
    // AppendErrorLog expects the folder with its trailing separator; Log reads Error.log back
    // whole.
    std::string AppFolder() const { return temp.WithSeparator(); }
    std::string Log() const { return temp.Read("Error.log"); }
    test_support::TempFolder temp{"voltaris-log"};
    // Members are initialised in declaration order, so temp exists before its path is taken.
    // Declaring folder first would read temp before it is built.
    const fs::path folder = temp.path();
};

TEST_F(ErrorLogTest, EntryIsThreeLinesAndAnEmptyOneWithCrLf) {
    EXPECT_EQ(ErrorLogEntry("ESLoad", 53, "File not found"),
              "An error occurred in ESLoad.\r\n"
              "Error Number: 53\r\n"
              "Error Description: File not found\r\n"
              "\r\n");
}

TEST_F(ErrorLogTest, FirstEntryCreatesTheLogAndTheNextFollowsIt) {
    const std::string a = ErrorLogEntry("ESLoad", 1, "one");
    const std::string b = ErrorLogEntry("SetDialPosition", -2, "two");
    AppendErrorLog(AppFolder(), a);
    EXPECT_EQ(Log(), a);
    AppendErrorLog(AppFolder(), b);
    EXPECT_EQ(Log(), a + b);
}

// 40000 is above 32767, the largest signed 16-bit value. Both entries must still follow the old
// bytes, in order.
TEST_F(ErrorLogTest, AppendsAtTheEndPastThe16BitLimit) {
    // A log already longer than a 16-bit position can address.
    const std::string old(40000, 'x');
    std::ofstream(folder / "Error.log", std::ios::binary) << old;
    const std::string entry = ErrorLogEntry("PrintTestResults", 482, "Printer error");
    AppendErrorLog(AppFolder(), entry);
    AppendErrorLog(AppFolder(), entry);
    EXPECT_EQ(Log(), old + entry + entry);
}

TEST_F(ErrorLogTest, FolderThatCannotBeWrittenIsIgnored) {
    // Root ignores permission bits; a folder below a regular file cannot exist.
    std::ofstream(folder / "plain-file") << "x";
    const std::string impossible = (folder / "plain-file" / "sub").string() + "/";
    // The failure must neither escape as an exception nor leave any part of the path behind.
    EXPECT_NO_THROW(AppendErrorLog(impossible, ErrorLogEntry("ESLoad", 1, "x")));
    EXPECT_FALSE(fs::exists(folder / "plain-file" / "sub"));
}

// Writes that a full disk can give: part of the bytes, or part and then an
// error, or nothing at all.
ssize_t WriteHalf(int fd, const void* data, std::size_t size) { return ::write(fd, data, size / 2); }
// Writes nothing and sets no errno. The test expects AppendWhole to return false here, so a
// zero-byte write ends the append instead of being retried.
ssize_t WriteNone(int, const void*, std::size_t) { return 0; }
ssize_t FailNoSpace(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}
// Entry b's first line alone is 40 bytes, so the full 46 bytes reach the file before the error.
// The test then requires those bytes to be gone.
ssize_t WritePartThenFail(int fd, const void* data, std::size_t size) {
    (void)::write(fd, data, size < 46 ? size : 46);
    errno = ENOSPC;
    return -1;
}

// The name labels each parameterised run, through PrintTo and the name generator of the
// instantiation.
struct FaultyWrite {
    const char* name;
    detail::WriteFn write;
};
void PrintTo(const FaultyWrite& w, std::ostream* os) { *os << w.name; }

class TornWriteTest : public ErrorLogTest, public ::testing::WithParamInterface<FaultyWrite> {};

// Error.log is opened here with O_APPEND, so only entry b goes through the faulty write. The later
// AppendErrorLog uses the real write.
TEST_P(TornWriteTest, FailedWriteLeavesTheLogAsBeforeAndTheNextEntryFollowsTheLastWholeOne) {
    const std::string a = ErrorLogEntry("ESLoad", 1, "one");
    const std::string b = ErrorLogEntry("PrintTestResults", 482, "Printer error");
    const std::string c = ErrorLogEntry("SetDialPosition", 5, "Invalid procedure call");
    AppendErrorLog(AppFolder(), a);

    const int fd = ::open((folder / "Error.log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(detail::AppendWhole(fd, b, GetParam().write));
    ::close(fd);
    // Even rows that put bytes on disk, such as Half and PartThenNoSpace, must leave the file
    // exactly as it was before b.
    EXPECT_EQ(Log(), a);

    AppendErrorLog(AppFolder(), c);
    EXPECT_EQ(Log(), a + c);
}

INSTANTIATE_TEST_SUITE_P(FullDisk, TornWriteTest,
                         ::testing::Values(FaultyWrite{"Half", WriteHalf},
                                           FaultyWrite{"Nothing", WriteNone},
                                           FaultyWrite{"NoSpace", FailNoSpace},
                                           FaultyWrite{"PartThenNoSpace", WritePartThenFail}),
                         [](const auto& row) { return std::string(row.param.name); });

// Shared between InterruptedOnce and its test, and reset right before use so an earlier run does
// not change the count.
int interruptedCalls = 0;
ssize_t InterruptedOnce(int fd, const void* data, std::size_t size) {
    if (interruptedCalls++ == 0) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, size);
}

TEST_F(ErrorLogTest, InterruptedWriteIsTriedAgainAndLandsWhole) {
    const std::string a = ErrorLogEntry("ESLoad", 1, "one");
    const std::string b = ErrorLogEntry("ESLoad", 2, "two");
    AppendErrorLog(AppFolder(), a);
    const int fd = ::open((folder / "Error.log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    interruptedCalls = 0;
    // Exactly two calls are expected: AppendWhole retries after EINTR and makes no further call
    // once the whole entry is written.
    EXPECT_TRUE(detail::AppendWhole(fd, b, InterruptedOnce));
    ::close(fd);
    EXPECT_EQ(interruptedCalls, 2);
    EXPECT_EQ(Log(), a + b);
}

TEST_F(ErrorLogTest, DeviceWithNoSpaceLeftIsSwallowed) {
    // Writes to /dev/full fail with ENOSPC, so the real ::write is used here. The test is skipped
    // where the device is absent.
    const int fd = ::open("/dev/full", O_WRONLY | O_APPEND);
    if (fd < 0) GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(detail::AppendWhole(fd, ErrorLogEntry("ESLoad", 1, "x"), ::write));
    ::close(fd);
}

}  // namespace
}  // namespace voltaris
