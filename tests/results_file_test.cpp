/*
 * Tests the results file: a fixed 1110-byte file of 26 forty-byte answer records (name 20 bytes,
 * result 10, time 10) followed by seven ten-byte totals starting at byte index 1040. The writers
 * (blank create, exclusive create, record, totals) are checked byte for byte through the fixture's
 * temporary folder, then read back with ReadResults. The reader's `degree` argument is passed by
 * reference and carries the last worked-out difficulty from row to row and from one read to the
 * next. Separate groups cover the time texts, percent and grade, leading-number parsing, the
 * difficulty table and the file-name checks.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/fault_catalogue.h"
#include "testing/results_file.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;

// Seconds as a fraction of a day, as the clock gives times.
double Secs(double s) { return s / 86400.0; }
// A clock time as a fraction of a day, e.g. At(10, 1, 35) is 36095 / 86400.
double At(int h, int m, int s) { return Secs(h * 3600 + m * 60 + s); }

// A write that reported no error; otherwise its number and description.
::testing::AssertionResult Written(const std::optional<WriteError>& error) {
    // An empty optional means success; otherwise the failure message shows the errno-style number
    // and the text the writer gave.
    if (!error) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error " << error->number << ": " << error->description;
}

// Each test gets its own temporary folder. Paths are built from it, and the raw bytes are read and
// written through it, so the writers' output can be compared exactly.
class ResultsFileTest : public ::testing::Test {
protected:
    // The folder with a trailing separator, used to check that callers may pass either form.
    std::string Folder() const { return temp.WithSeparator(); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    std::string Bytes(const std::string& name) const { return temp.Read(name); }
    void Put(const std::string& name, const std::string& bytes) const { temp.Write(name, bytes); }
    // A blank 1110-byte file with `count` in the problems-given field.
    void PutWithCount(const std::string& name, const std::string& count) const {
        // kTotalsFirstByte is 1-based, so the count lands at index kTotalsFirstByte - 1. The
        // cut-file test shows this is index 1040, where the reader expects the problems-given
        // field.
        std::string b(kResultsFileSize, ' ');
        b.replace(kTotalsFirstByte - 1, count.size(), count);
        Put(name, b);
    }
    // `temp` is declared before `folder` because `folder` is initialised from it, and members are
    // built in declaration order.
    test_support::TempFolder temp{"voltaris-results"};
    const fs::path folder = temp.path();
};

// --- The worked example -----------------------------------------------------

TEST_F(ResultsFileTest, WorkedExampleIsWrittenByteForByteAndReadBack) {
    // Record positions are 1-based: record r starts at 40r + 1, so the three answers go to 1, 41
    // and 81.
    const std::string path = Path("Jane Doe.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    ASSERT_TRUE(Written(WriteAnswerRecord(path, 1, "FU2 Blown", "Correct", DurationText(Secs(95)))));
    ASSERT_TRUE(
        Written(WriteAnswerRecord(path, 41, "R1.2 Welded Shut", "Incorrect", DurationText(Secs(250)))));
    ASSERT_TRUE(
        Written(WriteAnswerRecord(path, 81, "Valve Spool Stuck", "Correct", DurationText(Secs(125)))));
    // 95 + 250 + 125 s; the average divides these 470 s by 2, giving 235 s = 00:03:55.
    const double total = Secs(470);
    // CorrectPercent(2, 3) truncates 66.7 to 66.
    ASSERT_TRUE(Written(
        WriteTotals(path, {3, 2, 2, CorrectPercent(2, 3), DurationText(total), AverageText(total, 2), 1})));

    // clang-format off
    const std::string golden =
        std::string("FU2 Blown           " "Correct   " "00:01:35  ") +
        std::string("R1.2 Welded Shut    " "Incorrect " "00:04:10  ") +
        std::string("Valve Spool Stuck   " "Correct   " "00:02:05  ") +
        std::string(1040 - 120, ' ') +
        std::string("3         " "2         " "2         " "66        " "00:07:50  " "00:03:55  " "1         ");
    // clang-format on
    ASSERT_EQ(golden.size(), 1110u);
    // Every text is left-aligned and space-padded to its field. The 23 unused records (920 bytes)
    // stay blank.
    EXPECT_EQ(Bytes("Jane Doe.vtr"), golden);

    std::string degree;
    // A name ending in ".vtr" in the given folder. Names come back trimmed while result and time
    // keep their padding; totals come back trimmed. 66 % falls between 65 and 69, giving D+, and
    // `degree` ends as the last row's degree.
    const ResultsRead read = ReadResults(folder.string(), "Jane Doe.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_EQ(read.rows.size(), 3u);
    // clang-format off
    const ResultsRow expected[] = {
        {"FU2 Blown",         "Elementary", "Correct   ", "00:01:35  "},
        {"R1.2 Welded Shut",  "Difficult",  "Incorrect ", "00:04:10  "},
        {"Valve Spool Stuck", "Difficult",  "Correct   ", "00:02:05  "},
    };
    // clang-format on
    for (std::size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(read.rows[r].name, expected[r].name);
        EXPECT_EQ(read.rows[r].degree, expected[r].degree);
        EXPECT_EQ(read.rows[r].result, expected[r].result);
        EXPECT_EQ(read.rows[r].time, expected[r].time);
    }
    const std::array<std::string, 7> totals{"3", "2", "2", "66", "00:07:50", "00:03:55", "1"};
    EXPECT_EQ(read.totals, totals);
    EXPECT_EQ(read.grade, "D+");
    // The file name without its extension.
    EXPECT_EQ(read.applicantName, "Jane Doe");
    EXPECT_EQ(degree, "Difficult");
}

// --- Writes -----------------------------------------------------------------

TEST_F(ResultsFileTest, CreateMakesExactly1110BlanksAndCutsBackAnOlderFile) {
    // clang-format off
    const std::string before[] = {"", std::string(80, 'x'), std::string(5000, 'x')};
    // clang-format on
    for (const std::string& old : before) {
        // Three starting states (no file, a shorter one, a longer one); each ends as exactly 1110
        // blanks, so the create truncates as well as fills.
        SCOPED_TRACE(old.size());
        if (!old.empty()) Put("a.vtr", old);
        ASSERT_TRUE(Written(CreateBlankResults(Path("a.vtr"))));
        EXPECT_EQ(Bytes("a.vtr"), std::string(1110, ' '));
        fs::remove(folder / "a.vtr");
    }
}

// Seats sharing one folder start tests under one name at the same moment:
// the exclusive create lets exactly one have the file, the other hears
// EEXIST, and the winner's file is never touched by the loser.
TEST_F(ResultsFileTest, OfTwoWritersCreatingOneNameAtOnceExactlyOneWins) {
    // Fifty rounds make an overlap of the two creates likely. The spin on `ready` releases both
    // threads together.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const std::string path = Path("race.vtr");
        std::optional<WriteError> results[2];
        std::atomic<int> ready{0};
        const auto seat = [&](int i) {
            ++ready;
            while (ready.load() < 2) {
            }
            results[i] = CreateNewBlankResults(path);
            // The winner writes its first answer at once.
            if (!results[i]) results[i] = WriteAnswerRecord(path, 1, "FU1 Blown", "Correct", "00:00:07");
        };
        std::thread a(seat, 0), b(seat, 1);
        a.join();
        b.join();
        // `!optional` is true for a success, so the sum counts the winners.
        const int winners = !results[0] + !results[1];
        ASSERT_EQ(winners, 1);
        const WriteError& loser = results[0] ? *results[0] : *results[1];
        EXPECT_EQ(loser.number, EEXIST);
        // 40 + 1070 = 1110. Only the winner's record is present, so the loser's failed create did
        // not blank the file after the winner wrote.
        EXPECT_EQ(Bytes("race.vtr"), "FU1 Blown           Correct   00:00:07  " + std::string(1070, ' '));
        fs::remove(folder / "race.vtr");
    }
}

// The exclusive create refuses a name that is already taken and leaves that file's bytes alone.
TEST_F(ResultsFileTest, ANewFileNeverReplacesAnOldOneAndOneItCannotFillIsTakenAway) {
    Put("old.vtr", "an earlier test");
    const std::optional<WriteError> taken = CreateNewBlankResults(Path("old.vtr"));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->number, EEXIST);
    EXPECT_EQ(Bytes("old.vtr"), "an earlier test");

    // A disk that takes no byte: the new file goes again.
    rlimit old{};
    // A soft file-size limit of 0 makes every write fail with EFBIG. It also raises SIGXFSZ, which
    // by default ends the process, so the signal is ignored while the limit is on.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const std::optional<WriteError> full = CreateNewBlankResults(Path("new.vtr"));
    // The limit and the signal handler are restored before any ASSERT, because a failing ASSERT
    // returns early and would leave the process unable to write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->number, EFBIG);
    // The create that could not fill its file removes it.
    EXPECT_FALSE(fs::exists(folder / "new.vtr"));
}

// All 26 records are written one by one, with the expected image updated at index 40r (name), 40r
// + 20 (result) and 40r + 30 (time). For example, r = 25 goes to position 1001 and index 1000.
TEST_F(ResultsFileTest, RecordsLandAt40rPlus1AndTheFileStays1110Bytes) {
    const std::string path = Path("b.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    std::string expected(1110, ' ');
    for (int r = 0; r < kAnswerRecordCount; ++r) {
        SCOPED_TRACE(r);
        const std::string name = "Problem " + std::to_string(r);
        const std::string result = r % 2 ? "Incorrect" : "Correct";
        // Zero-pads the seconds below ten, so r = 7 gives "00:00:07".
        const std::string time = "00:00:" + std::string(r < 10 ? "0" : "") + std::to_string(r);
        ASSERT_TRUE(Written(WriteAnswerRecord(path, 40 * r + 1, name, result, time)));
        expected.replace(40 * r, name.size(), name);
        expected.replace(40 * r + 20, result.size(), result);
        expected.replace(40 * r + 30, time.size(), time);
        EXPECT_EQ(Bytes("b.vtr"), expected);
    }
    ASSERT_TRUE(Written(WriteTotals(path, {26, 26, 13, 50, "01:00:00", "00:02:18", 4})));
    // Writing the totals neither grows the file nor touches the record area.
    EXPECT_EQ(Bytes("b.vtr").size(), 1110u);
    EXPECT_EQ(Bytes("b.vtr").substr(0, 1040), expected.substr(0, 1040));
}

// The 'x' bytes around each text survive, so texts shorter than their fields are written without
// padding. "FU1 Blown" is 9 bytes and leaves 11 'x'.
TEST_F(ResultsFileTest, EachTextIsWrittenAsItsCharactersOnly) {
    // What is already in a field beyond the new text stays as it was.
    Put("c.vtr", std::string(1110, 'x'));
    ASSERT_TRUE(Written(WriteAnswerRecord(Path("c.vtr"), 41, "FU1 Blown", "Correct", "00:00:07")));
    const std::string record = "FU1 Blown" + std::string(11, 'x') + "Correct" + std::string(3, 'x') +
                               "00:00:07" + std::string(2, 'x');
    EXPECT_EQ(Bytes("c.vtr"), std::string(40, 'x') + record + std::string(1110 - 80, 'x'));
}

// The last record occupies indices 1000 to 1039, so the time's cut at 10 bytes is all that keeps
// it out of the totals at 1040.
TEST_F(ResultsFileTest, TooLongTextsAreCutToTheirFields) {
    const std::string path = Path("d.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    // The last record, so a spilled time would reach the totals.
    ASSERT_TRUE(Written(
        WriteAnswerRecord(path, 1001, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789XYZ", "hh:mm:ss:ffff")));
    // 1234567890 exactly fills ten digits. The 12- and 13-character texts are cut to 10.
    ASSERT_TRUE(Written(WriteTotals(path, {1234567890, 2, 3, 4, "000:00:00:00", "1111111111222", 5})));
    std::string expected(1000, ' ');
    // clang-format off
    expected += "ABCDEFGHIJKLMNOPQRST" "0123456789" "hh:mm:ss:f";
    expected += "1234567890" "2         " "3         " "4         " "000:00:00:" "1111111111" "5         ";
    // clang-format on
    EXPECT_EQ(Bytes("d.vtr"), expected);
}

TEST_F(ResultsFileTest, TotalsAreDecimalWithoutSignOrPadding) {
    const std::string path = Path("e.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    // The negative seventh value is written as "0".
    ASSERT_TRUE(Written(WriteTotals(path, {10, 0, 7, 70, "00:00:01", "00:00:00", -3})));
    const std::string totals = Bytes("e.vtr").substr(1040);
    // clang-format off
    EXPECT_EQ(totals, "10        " "0         " "7         " "70        " "00:00:01  " "00:00:00  " "0         ");
    // clang-format on
}

TEST_F(ResultsFileTest, ARecordOutsideTheRecordAreaIsRefused) {
    const std::string path = Path("f.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    // Refused positions: 0 and -39 lie before the first record, 1002 is not of the form 40r + 1,
    // 1041 is the totals field, and 1101 lies past it. Each gives EINVAL and leaves the file
    // blank.
    for (const std::int32_t pos : {0, -39, 1002, 1041, 1101}) {
        SCOPED_TRACE(pos);
        const auto error = WriteAnswerRecord(path, pos, "FU1 Blown", "Correct", "00:00:01");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, EINVAL);
    }
    EXPECT_EQ(Bytes("f.vtr"), std::string(1110, ' '));
}

// Each of the three writes, for the failure cases.
struct WriteCase {
    // Names the writer in the trace.
    const char* what;
    std::optional<WriteError> (*write)(const std::string& path);
};
// clang-format off
const WriteCase kWrites[] = {
    {"create", [](const std::string& p) { return CreateBlankResults(p); }},
    {"record", [](const std::string& p) { return WriteAnswerRecord(p, 1, "FU1 Blown", "Correct", "00:00:01"); }},
    {"totals", [](const std::string& p) { return WriteTotals(p, {3, 1, 1, 33, "00:00:09", "00:00:09", 0}); }},
};
// clang-format on

TEST_F(ResultsFileTest, WritesToAPlaceThatCannotHoldTheFileReportTheError) {
    // A missing parent gives ENOENT, a plain file used as a folder gives ENOTDIR, and a directory
    // in the file's place gives EISDIR.
    Put("plain-file", "x");
    fs::create_directory(folder / "dir.vtr");
    // clang-format off
    const struct { std::string path; int number; } places[] = {
        {Path("no-such-folder/a.vtr"), ENOENT},
        {Path("plain-file/a.vtr"),     ENOTDIR},
        {Path("dir.vtr"),              EISDIR},
    };
    // clang-format on
    for (const WriteCase& w : kWrites)
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(w.what) + " " + place.path);
            const auto error = w.write(place.path);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->number, place.number);
            EXPECT_FALSE(error->description.empty());
        }
    // A failing write does not create the missing folder.
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
}

TEST_F(ResultsFileTest, APathWithAnEmbeddedNulIsRefusedWithoutTouchingTheDisk) {
    // A C path would end at the NUL and name "a.vtr". The writers must refuse with EINVAL instead,
    // and no "a.vtr" may appear.
    const std::string path = Path("a.vtr") + std::string(1, '\0') + "b";
    for (const WriteCase& w : kWrites) {
        SCOPED_TRACE(w.what);
        const auto error = w.write(path);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, EINVAL);
        EXPECT_FALSE(error->description.empty());
        EXPECT_FALSE(fs::exists(folder / "a.vtr"));
    }
}

TEST_F(ResultsFileTest, AReadOnlyFileIsReportedAndLeftAsItWas) {
    // Permission bits do not stop root, so the EACCES case cannot arise.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes to read-only files";
    Put("ro.vtr", std::string(1110, 'x'));
    // Read-only for everyone; each writer must report EACCES and leave the 'x' bytes.
    fs::permissions(folder / "ro.vtr",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const WriteCase& w : kWrites) {
        SCOPED_TRACE(w.what);
        const auto error = w.write(Path("ro.vtr"));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, EACCES);
        EXPECT_FALSE(error->description.empty());
    }
    EXPECT_EQ(Bytes("ro.vtr"), std::string(1110, 'x'));
}

// pwrite as a slow or interrupted disk gives it: a few bytes at a time,
// with an interruption before every second call.
int gCalls = 0;
// Odd calls write at most 3 bytes; even calls fail with EINTR and write nothing.
ssize_t ThreeBytesAndEintr(int fd, const void* data, std::size_t size, off_t offset) {
    if (++gCalls % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    return ::pwrite(fd, data, std::min<std::size_t>(size, 3), offset);
}
// Reports 0 bytes written with no error. The loop must turn this into EIO rather than retry
// forever.
ssize_t WritesNothing(int, const void*, std::size_t, off_t) { return 0; }
// A hard error that must be passed through as it is.
ssize_t DiskFull(int, const void*, std::size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(ResultsFileTest, PartialAndInterruptedWritesGoOnUntilEveryByteIsAtItsPlace) {
    Put("g.vtr", std::string(40, '.'));
    const int fd = ::open(Path("g.vtr").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    gCalls = 0;
    // WriteAllAt returns 0 or an errno. The 20 bytes take seven 3-byte writes (the last one 2
    // bytes) with six EINTRs between them, each continuing at its advanced offset.
    EXPECT_EQ(detail::WriteAllAt(fd, "Sol A Defective Coil", 10, ThreeBytesAndEintr), 0);
    EXPECT_EQ(detail::WriteAllAt(fd, "abc", 0, WritesNothing), EIO);
    EXPECT_EQ(detail::WriteAllAt(fd, "abc", 0, DiskFull), ENOSPC);
    ::close(fd);
    // The two failing calls at offset 0 changed nothing, so the dots around the text remain.
    EXPECT_EQ(Bytes("g.vtr"), std::string(10, '.') + "Sol A Defective Coil" + std::string(10, '.'));
}

// --- Times ------------------------------------------------------------------

TEST(ResultsTimes, DurationsAndTheirTexts) {
    // clang-format off
    const struct { const char* what; double start, end; const char* text; } rows[] = {
        {"95 s",             At(10, 0, 0),   At(10, 1, 35),  "00:01:35"},
        {"across midnight",  At(23, 59, 30), At(0, 0, 40),   "00:01:10"},
        {"nothing elapsed",  At(8, 0, 0),    At(8, 0, 0),    "00:00:00"},
        {"hours",            At(1, 2, 3),    At(13, 4, 5),   "12:02:02"},
        {"just under a day", At(0, 0, 1),    At(0, 0, 0),    "23:59:59"},
    };
    // clang-format on
    for (const auto& row : rows) {
        // An end before its start counts as the next day, so 23:59:30 to 00:00:40 is 70 s. Equal
        // times give 0, not a whole day, and a start one second after the end gives 23:59:59.
        SCOPED_TRACE(row.what);
        const double d = Duration(row.start, row.end);
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        EXPECT_EQ(DurationText(d), row.text);
    }
}

// Rounds to the nearest second: 94.4 s gives 00:01:34 and 94.6 s gives 00:01:35, while 59.7 s
// carries into a minute. Hours are not capped at 24 (1.5 days is 36 h), 1e9 days stops at a
// million days, and negative or NaN durations give zeros.
TEST(ResultsTimes, TextsRoundToTheNearestSecond) {
    // clang-format off
    const struct { double days; const char* text; } rows[] = {
        {Secs(94.4),        "00:01:34"},
        {Secs(94.6),        "00:01:35"},
        {Secs(59.7),        "00:01:00"},
        {Secs(3599.6),      "01:00:00"},
        {Secs(86399.7),     "23:59:59"},  // under a day never shows 24 hours
        {1.5,               "36:00:00"},
        {1e9,               "24000000:00:00"},  // a million days at most
        {-Secs(5),          "00:00:00"},
        {std::nan(""),      "00:00:00"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.days);
        EXPECT_EQ(DurationText(row.days), row.text);
    }
}

TEST(ResultsTimes, AverageAndPercent) {
    // 235 s; 100 / 3 truncates to 33 s. A count of zero or less gives zeros.
    EXPECT_EQ(AverageText(Secs(470), 2), "00:03:55");
    EXPECT_EQ(AverageText(Secs(100), 3), "00:00:33");
    EXPECT_EQ(AverageText(Secs(470), 0), "00:00:00");
    EXPECT_EQ(AverageText(Secs(470), -1), "00:00:00");
    // Truncated, not rounded: 2 of 3 is 66, not 67. A count of zero or less gives 0.
    EXPECT_EQ(CorrectPercent(2, 3), 66);
    EXPECT_EQ(CorrectPercent(1, 3), 33);
    EXPECT_EQ(CorrectPercent(7, 10), 70);
    EXPECT_EQ(CorrectPercent(26, 26), 100);
    EXPECT_EQ(CorrectPercent(0, 0), 0);
    EXPECT_EQ(CorrectPercent(3, -1), 0);
}

// --- Grades -----------------------------------------------------------------

TEST(ResultsGrades, EveryBoundaryTakesTheLowerGrade) {
    // The next float above p. Each pair checks that the boundary itself keeps the lower grade
    // while the smallest step over it takes the next. Below 0, between 99.9 and 100, above 100 and
    // NaN give no grade, and only exactly 100 gives A+.
    auto above = [](float p) { return std::nextafter(p, 1000.0f); };
    // clang-format off
    const struct { float p; const char* grade; } rows[] = {
        {-1.0f, ""}, {std::nextafter(0.0f, -1.0f), ""}, {0.0f, "F"},
        {57.0f, "F"},  {above(57.0f), "D-"}, {57.0001f, "D-"},
        {61.0f, "D-"}, {above(61.0f), "D"},
        {65.0f, "D"},  {above(65.0f), "D+"},
        {69.0f, "D+"}, {above(69.0f), "C-"},
        {73.0f, "C-"}, {above(73.0f), "C"},
        {76.0f, "C"},  {above(76.0f), "C+"},
        {80.0f, "C+"}, {above(80.0f), "B-"},
        {84.0f, "B-"}, {above(84.0f), "B"},
        {88.0f, "B"},  {above(88.0f), "B+"},
        {92.0f, "B+"}, {above(92.0f), "A-"},
        {96.0f, "A-"}, {above(96.0f), "A"}, {97.0f, "A"}, {99.0f, "A"},
        {99.9f, "A"},  {above(99.9f), ""}, {99.95f, ""},
        {100.0f, "A+"}, {above(100.0f), ""}, {100.5f, ""},
        {std::nanf(""), ""},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.p);
        EXPECT_EQ(GradeFor(row.p), row.grade);
    }
}

TEST(ResultsGrades, GradesOfTheThreeTestLengths) {
    // clang-format off
    const struct { int count, correct; const char* grade; } rows[] = {
        {26, 15, "F"},  {26, 16, "D-"}, {26, 17, "D"},  {26, 18, "D+"}, {26, 19, "C-"}, {26, 20, "C"},
        {26, 21, "C+"}, {26, 22, "B-"}, {26, 23, "B"},  {26, 24, "B+"}, {26, 25, "A-"}, {26, 26, "A+"},
        {10, 5, "F"},   {10, 6, "D-"},  {10, 7, "C-"},  {10, 8, "C+"},  {10, 9, "B+"},  {10, 10, "A+"},
        {3, 0, "F"},    {3, 1, "F"},    {3, 2, "D+"},   {3, 3, "A+"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.correct) + " of " + std::to_string(row.count));
        // The percent is truncated before grading: 16 of 26 is 61.5, read as 61, giving D-. 25 of
        // 26 is 96.15, read as 96, giving A-, so only a full score reaches A+.
        EXPECT_EQ(GradeFor(static_cast<float>(CorrectPercent(row.correct, row.count))), row.grade);
    }
}

// --- Leading numbers --------------------------------------------------------

TEST(ResultsNumbers, LeadingNumberTakesTheNumberAtTheStart) {
    // clang-format off
    const struct { const char* text; double value; } rows[] = {
        {"", 0},       {"          ", 0}, {"abc", 0},  {"0", 0},      {"66", 66},  {"  66      ", 66},
        {"\t7", 7},    {"+5", 5},         {"-3", -3},  {"3.5", 3.5},  {".5", 0.5}, {"12abc", 12},
        {"26.9", 26.9}, {"1 2", 1},       {"1e3", 1},  {"-", 0},      {".", 0},    {"00:07:50", 0},
        {"x66", 0},    {"+-4", 0},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Skips leading blanks and tabs, takes one optional sign, then digits with an optional
        // fraction but no exponent ("1e3" gives 1). It gives 0 when no number starts the text
        // ("x66", "+-4", "-", ".").
        EXPECT_DOUBLE_EQ(LeadingNumber(row.text), row.value);
    }
}

// --- Difficulty -------------------------------------------------------------

TEST(ResultsDifficulty, EveryAnswerCaptionHasItsDegree) {
    // clang-format off
    const std::map<std::string, std::string> table = {
        {"FU1 Blown", "Elementary"}, {"FU2 Blown", "Elementary"}, {"FU3 Blown", "Elementary"},
        {"PB1 Welded Shut", "Elementary"}, {"PB1 Poor Contacts", "Elementary"},
        {"PB2 Poor Contacts", "Elementary"}, {"PB3 Poor Contacts", "Elementary"},
        {"PB2 Welded Shut", "Moderate"}, {"PB3 Welded Shut", "Moderate"},
        {"R1.1 Welded Shut", "Moderate"}, {"R1.1 Poor Contacts", "Moderate"}, {"R1.2 Poor Contacts", "Moderate"},
        {"R1.3 Welded Shut", "Moderate"}, {"R1.3 Poor Contacts", "Moderate"},
        {"R2.1 Welded Shut", "Moderate"}, {"R2.1 Poor Contacts", "Moderate"}, {"R2.2 Poor Contacts", "Moderate"},
        {"R2.3 Welded Shut", "Moderate"}, {"R2.3 Poor Contacts", "Moderate"},
        {"R1 Defective Coil", "Moderate"}, {"R2 Defective Coil", "Moderate"},
        {"Sol A Defective Coil", "Moderate"}, {"Sol B Defective Coil", "Moderate"},
        {"R1.2 Welded Shut", "Difficult"}, {"R2.2 Welded Shut", "Difficult"}, {"Valve Spool Stuck", "Difficult"},
    };
    // clang-format on
    std::map<std::string, int> counts;
    // Every catalogue caption must be in the table. The counts 7 + 16 + 3 = 26 tie the table to
    // the catalogue's size.
    for (const FaultEntry& f : kFaultCatalogue) {
        SCOPED_TRACE(f.answerCaption);
        // A value of its own, which proves DifficultyOf overwrites it for a known caption.
        std::string degree = "before";
        DifficultyOf(f.answerCaption, degree);
        const auto it = table.find(std::string(f.answerCaption));
        ASSERT_NE(it, table.end());
        EXPECT_EQ(degree, it->second);
        ++counts[degree];
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"Elementary", 7}, {"Moderate", 16}, {"Difficult", 3}}));
}

TEST(ResultsDifficulty, OtherNamesKeepTheDegreeBefore) {
    // Matching is exact: a change of case, a surrounding space or a partial caption leaves the
    // degree as it was.
    for (const char* name : {"", "Mystery", "fu1 blown", "FU1 Blown ", " FU1 Blown", "FU1"}) {
        SCOPED_TRACE(name);
        std::string degree = "Moderate";
        DifficultyOf(name, degree);
        EXPECT_EQ(degree, "Moderate");
    }
}

// --- The reader -------------------------------------------------------------

TEST_F(ResultsFileTest, OnlyANameEndingInVtrIsOpened) {
    // clang-format off
    const struct { const char* name; ReadStatus status; } rows[] = {
        {"x.txt", ReadStatus::NoResultsFile}, {"x.vt", ReadStatus::NoResultsFile},
        {"x", ReadStatus::NoResultsFile},     {"", ReadStatus::NoResultsFile},
        {"x.vtr.bak", ReadStatus::NoResultsFile}, {"xvtr", ReadStatus::NoResultsFile},
        {"X.VTR", ReadStatus::Ok},            {"x.Vtr", ReadStatus::Ok},  {"x.vtr", ReadStatus::Ok},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The empty name has no file to put. The others hold a count of 1, so an accepted name
        // reads exactly one row.
        if (*row.name) PutWithCount(row.name, "1");
        std::string degree;
        // The extension is matched without regard to case and must be the final ".vtr". Every
        // other name is NoResultsFile and gives no rows.
        const ResultsRead read = ReadResults(folder.string(), row.name, degree);
        EXPECT_EQ(read.status, row.status);
        EXPECT_EQ(read.rows.size(), row.status == ReadStatus::Ok ? 1u : 0u);
    }
    std::string degree;
    // The applicant name is the file name without its extension, and both folder forms are
    // accepted.
    EXPECT_EQ(ReadResults(folder.string(), "X.VTR", degree).applicantName, "X");
    EXPECT_EQ(ReadResults(Folder(), "X.VTR", degree).status, ReadStatus::Ok);  // folder ending in "/"
}

// The count must parse to at least 1. Blank, empty, short, zero, text, negative and 0.9 all give
// Corrupted, no rows and an untouched `degree`.
TEST_F(ResultsFileTest, AFileWithoutAProblemCountIsCorrupted) {
    // clang-format off
    const struct { const char* what; std::string bytes; } rows[] = {
        {"blank totals", std::string(1110, ' ')},
        {"empty",        ""},
        {"500 bytes",    std::string(500, ' ')},
        {"zero",         std::string(1040, ' ') + "0" + std::string(69, ' ')},
        {"not a number", std::string(1040, ' ') + "abc" + std::string(67, ' ')},
        {"negative",     std::string(1040, ' ') + "-3" + std::string(68, ' ')},
        {"under one",    std::string(1040, ' ') + "0.9" + std::string(67, ' ')},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Put("c.vtr", row.bytes);
        std::string degree = "Moderate";
        const ResultsRead read = ReadResults(folder.string(), "c.vtr", degree);
        EXPECT_EQ(read.status, ReadStatus::Corrupted);
        EXPECT_TRUE(read.rows.empty());
        EXPECT_EQ(degree, "Moderate");
    }
    std::string degree;
    // A missing file or a directory with an accepted name is Corrupted, not NoResultsFile, which
    // is about the name only.
    EXPECT_EQ(ReadResults(folder.string(), "missing.vtr", degree).status, ReadStatus::Corrupted);
    fs::create_directory(folder / "dir.vtr");
    EXPECT_EQ(ReadResults(folder.string(), "dir.vtr", degree).status, ReadStatus::Corrupted);
}

TEST_F(ResultsFileTest, ACountAbove26ReadsTheRecordsOnly) {
    // A count above 26 still gives only the 26 record rows, while the count's text is kept as
    // read.
    PutWithCount("big.vtr", "99");
    std::string degree;
    const ResultsRead read = ReadResults(folder.string(), "big.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.rows.size(), 26u);
    EXPECT_EQ(read.totals[0], "99");
}

TEST_F(ResultsFileTest, AFileCutShortReadsAsBlanksPastItsEnd) {
    const std::string path = Path("short.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    ASSERT_TRUE(Written(WriteAnswerRecord(path, 1, "FU3 Blown", "Correct", "00:00:30")));
    ASSERT_TRUE(Written(WriteTotals(path, {3, 3, 3, 100, "00:01:30", "00:00:30", 0})));
    // The count and the percentage's first digit survive; the rest is gone.
    ASSERT_EQ(::truncate(path.c_str(), 1071), 0);
    std::string degree;
    const ResultsRead read = ReadResults(folder.string(), "short.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].name, "FU3 Blown");
    // Bytes past the end read as blanks, so the third row's time is 10 spaces.
    EXPECT_EQ(read.rows[2].time, std::string(10, ' '));
    const std::array<std::string, 7> totals{"3", "3", "3", "1", "", "", ""};
    EXPECT_EQ(read.totals, totals);
    EXPECT_EQ(read.grade, "F");

    // A count cut in its middle keeps the digits that are there.
    PutWithCount("cut.vtr", "26");
    // Leaves only the "2" of "26", so two rows are read.
    ASSERT_EQ(::truncate(Path("cut.vtr").c_str(), 1041), 0);
    EXPECT_EQ(ReadResults(folder.string(), "cut.vtr", degree).rows.size(), 2u);
}

// A test ended early: the count says 10 but only two records were written. The reader still lists
// ten rows; the blank ones take the last degree worked out, Elementary from "FU1 Blown".
TEST_F(ResultsFileTest, ATestEndedEarlyListsEveryProblemWithBlankRows) {
    const std::string path = Path("early.vtr");
    ASSERT_TRUE(Written(CreateBlankResults(path)));
    ASSERT_TRUE(Written(WriteAnswerRecord(path, 1, "PB2 Welded Shut", "Correct", "00:02:00")));
    ASSERT_TRUE(Written(WriteAnswerRecord(path, 41, "FU1 Blown", "Incorrect", "00:01:00")));
    ASSERT_TRUE(Written(
        WriteTotals(path, {10, 1, 1, CorrectPercent(1, 10), "00:03:00", AverageText(Secs(180), 1), 0})));
    EXPECT_EQ(Bytes("early.vtr").size(), 1110u);
    std::string degree;
    const ResultsRead read = ReadResults(folder.string(), "early.vtr", degree);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_EQ(read.rows.size(), 10u);
    EXPECT_EQ(read.rows[0].degree, "Moderate");
    EXPECT_EQ(read.rows[1].degree, "Elementary");
    for (std::size_t r = 2; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(read.rows[r].name, "");
        EXPECT_EQ(read.rows[r].result, std::string(10, ' '));
        EXPECT_EQ(read.rows[r].time, std::string(10, ' '));
        EXPECT_EQ(read.rows[r].degree, "Elementary");  // the one worked out last
    }
    // CorrectPercent(1, 10) is 10.
    EXPECT_EQ(read.totals[3], "10");
    EXPECT_EQ(read.grade, "F");
}

// "Mystery" has no degree of its own. In one.vtr it shows the starting empty degree, and in
// two.vtr it shows "Difficult", carried over from one.vtr's last row through `degree`. Reading
// two.vtr again keeps it.
TEST_F(ResultsFileTest, EachReadGivesItsOwnRowsAndCarriesTheDegreeOn) {
    // An unknown first name with no degree worked out yet shows none.
    PutWithCount("one.vtr", "2");
    ASSERT_TRUE(Written(WriteAnswerRecord(Path("one.vtr"), 1, "Mystery", "Correct", "00:00:01")));
    ASSERT_TRUE(Written(WriteAnswerRecord(Path("one.vtr"), 41, "Valve Spool Stuck", "Correct", "00:00:02")));
    PutWithCount("two.vtr", "1");
    ASSERT_TRUE(Written(WriteAnswerRecord(Path("two.vtr"), 1, "Mystery", "Incorrect", "00:00:03")));

    std::string degree;
    const ResultsRead first = ReadResults(folder.string(), "one.vtr", degree);
    ASSERT_EQ(first.rows.size(), 2u);
    EXPECT_EQ(first.rows[0].degree, "");
    EXPECT_EQ(first.rows[1].degree, "Difficult");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ResultsRead second = ReadResults(folder.string(), "two.vtr", degree);
        ASSERT_EQ(second.rows.size(), 1u);
        EXPECT_EQ(second.rows[0].name, "Mystery");
        EXPECT_EQ(second.rows[0].result, "Incorrect ");
        EXPECT_EQ(second.rows[0].degree, "Difficult");
    }
}

// --- Names ------------------------------------------------------------------

TEST(ResultsNames, EachOfTheEightCharactersIsForbidden) {
    // Each of the eight is caught both alone and inside a name.
    for (const char c : std::string("/\\:*?<>|")) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(HasForbiddenFileChar(std::string(1, c)));
        EXPECT_TRUE(HasForbiddenFileChar("Jane" + std::string(1, c) + "Doe.vtr"));
    }
}

// Only those eight characters are checked, so empty names, dot names, tabs, quotes and 4000-byte
// names all pass here.
TEST(ResultsNames, EveryOtherNameIsAllowed) {
    // clang-format off
    const std::string names[] = {
        "", "Jane Doe.vtr", " lead and trail ", "a.b.c.vtr", "..", ".", ".hidden.vtr", "O'Brien-Smith_2 (3).vtr",
        "Zoë Müller.vtr", "\xE6\x97\xA5\xE6\x9C\xAC.vtr", "tab\there", "quote\"", "semi;colon,comma", "100%",
        std::string(4000, 'n'),
    };
    // clang-format on
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        EXPECT_FALSE(HasForbiddenFileChar(name));
    }
}

// A name fits only if it is valid UTF-8 with no C0, DEL or C1 control and no overlong, surrogate
// or out-of-range sequence, and has no more bytes than the limit: 255 'n' fit, 256 are TooLong.
TEST(ResultsNames, ControlCharactersBytesThatAreNoUtf8AndOverlongNamesDoNotFit) {
    struct Row {
        std::string name;
        FileNameFit fit;
    };
    // clang-format off
    const Row rows[] = {
        {"Jane Doe.vtr",                      FileNameFit::Fits},
        {"Zo\xC3\xAB M\xC3\xBCller.vtr",      FileNameFit::Fits},
        {"\xF0\x9F\x94\xA7 wrench.vtr",       FileNameFit::Fits},          // four bytes
        {"",                                  FileNameFit::Fits},
        {"line\nbreak.vtr",                   FileNameFit::BadCharacter},
        {"tab\there.vtr",                     FileNameFit::BadCharacter},
        {std::string("nul\0.vtr", 8),         FileNameFit::BadCharacter},
        {"\x1B[31mred.vtr",                   FileNameFit::BadCharacter},  // a terminal escape
        {"del\x7F.vtr",                       FileNameFit::BadCharacter},
        {"next\xC2\x85line.vtr",              FileNameFit::BadCharacter},  // C1 control
        {"latin1 \xE9.vtr",                   FileNameFit::BadCharacter},  // not UTF-8
        {"cut \xC3",                          FileNameFit::BadCharacter},  // sequence cut short
        {"overlong \xC0\xAF.vtr",             FileNameFit::BadCharacter},
        {"overlong \xE0\x80\xAF.vtr",         FileNameFit::BadCharacter},
        {"surrogate \xED\xA0\x80.vtr",        FileNameFit::BadCharacter},
        {"beyond \xF4\x90\x80\x80.vtr",       FileNameFit::BadCharacter},
        {"lone \x80 continuation",            FileNameFit::BadCharacter},
        {std::string(255, 'n'),               FileNameFit::Fits},
        {std::string(256, 'n'),               FileNameFit::TooLong},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.substr(0, 30));
        EXPECT_EQ(CheckFileName(r.name, 255), r.fit);
    }
}

// Hidden files and files with no permission bits count, since only the folder must be searchable.
// A directory does not count, and the name must match exactly, including case.
TEST_F(ResultsFileTest, FileExistsFindsPlainHiddenAndReadOnlyFiles) {
    Put("plain.vtr", "x");
    Put(".hidden.vtr", "x");
    Put("ro.vtr", "x");
    fs::permissions(folder / "ro.vtr", fs::perms::none);
    fs::create_directory(folder / "dir.vtr");
    // clang-format off
    const struct { const char* name; bool exists; } rows[] = {
        {"plain.vtr", true}, {".hidden.vtr", true}, {"ro.vtr", true},
        {"missing.vtr", false}, {"dir.vtr", false}, {"PLAIN.VTR", false},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileExists(Folder(), row.name), row.exists);
    }
    // A name with an embedded NUL is not found, though "plain.vtr" exists.
    EXPECT_FALSE(FileExists(Folder(), std::string("plain.vtr") + '\0'));
}

}  // namespace
}  // namespace voltaris
