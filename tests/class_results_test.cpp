// The class view's model on a real folder of results files written by the
// program's own writers: the roster, the faults, the grades and the CSV.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "testmaster/class_results.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

using test_support::ParseCsv;
using test_support::TempFolder;
using test_support::WriteClassFolder;

// Modification time given to every file that WriteClassFolder writes, so the date cell of each
// roster row can be predicted with FileDateText of the same value.
constexpr std::int64_t kFileTime = 1'797'000'000;  // some time in 2026
// Name that starts with '=' and holds double quotes, a comma and non-ASCII letters. It exercises
// CSV quoting, formula neutralising and character-order sorting at once, and the roster must still
// show it unchanged.
const std::string kHostile = "=1+2 \"Zo\u00eb\", \u00c5ngstr\u00f6m";

// Each test gets its own temporary folder, filled by WriteClassFolder before the test body runs.
// temp is declared below the methods but is constructed with the object, so it exists before SetUp
// uses it.
class ClassResultsTest : public ::testing::Test {
protected:
    void SetUp() override { WriteClassFolder(temp.WithSeparator(), kFileTime); }
    // Builds the roster in the order a caller must follow: list the results files first, then read
    // each one under the same base. The roster's order is therefore the listing's order. A listing
    // problem fails the calling test but still returns what was read.
    std::vector<RosterEntry> Roster() const {
        std::string problem;
        std::vector<RosterEntry> roster;
        // Listed names are relative to the base, so a file in a subfolder comes back as
        // course-2/Fay.vtr and must be joined to the same base passed to ReadRosterEntry.
        for (const std::string& file : ListResultsFiles(temp.WithSeparator(), problem))
            roster.push_back(ReadRosterEntry(temp.WithSeparator(), file));
        EXPECT_EQ(problem, "");
        return roster;
    }
    TempFolder temp{"voltaris-class"};
};

// The listing descends into subfolders, returns relative paths sorted by character, and keeps
// files that later prove unreadable. The hostile name comes first because '=' sorts before capital
// letters, and course-2/ sorts after the capitals.
TEST_F(ClassResultsTest, EveryResultsFileBelowTheFolderIsListedAndNothingElse) {
    std::string problem;
    EXPECT_EQ(ListResultsFiles(temp.WithSeparator(), problem),
              (std::vector<std::string>{kHostile + ".vtr", "Ann.vtr", "Bo.vtr", "course-2/Fay.vtr", "garbage.vtr",
                                        "long.vtr", "short.vtr"}));
    EXPECT_EQ(problem, "");
    // A folder that does not exist gives an empty list, and problem is set to a non-empty text.
    EXPECT_TRUE(ListResultsFiles((temp / "no such folder").string(), problem).empty());
    EXPECT_NE(problem, "");
}

// Each row is the text RosterCells gives: name, subfolder, date, the totals and times, the number
// of answers held, the state and the reason. An interrupted file shows only its 2 answers beside
// blank totals. An unreadable file shows its name, subfolder, date, state and reason.
TEST_F(ClassResultsTest, TheRosterShowsEachFileAsItIsWithItsStateAndReason) {
    const std::string date = FileDateText(kFileTime);
    using Row = std::array<std::string, kRosterColumns>;
    // clang-format off
    const std::vector<Row> expected = {
        {kHostile, "", date, "1", "1", "0", "0", "F", "00:02:00", "00:02:00", "0", "1", "Complete", ""},
        {"Ann", "", date, "3", "3", "2", "66", "D+", "00:06:00", "00:02:00", "1", "3", "Complete", ""},
        {"Bo", "", date, "", "", "", "", "", "", "", "", "2", "Interrupted", ""},
        {"Fay", "course-2", date, "1", "1", "0", "0", "F", "00:02:00", "00:02:00", "0", "1", "Complete", ""},
        {"garbage", "", date, "", "", "", "", "", "", "", "", "", "Unreadable",
         "not a results file: it holds bytes that are no text"},
        {"long", "", date, "", "", "", "", "", "", "", "", "", "Unreadable", "too long: 1200 bytes, not 1110"},
        {"short", "", date, "", "", "", "", "", "", "", "", "", "Unreadable", "short: 100 of 1110 bytes"},
    };
    // clang-format on
    const std::vector<RosterEntry> roster = Roster();
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the end of either
    // vector.
    ASSERT_EQ(roster.size(), expected.size());
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // Labels any failing comparison with the file it came from.
        SCOPED_TRACE(roster[i].file);
        EXPECT_EQ(RosterCells(roster[i]), expected[i]);
    }
    // The interrupted file's answers are still parsed one by one, so its second answer carries the
    // fault's name and degree even though the file has no totals.
    ASSERT_EQ(roster[2].rows.size(), 2u);
    EXPECT_EQ(roster[2].rows[1].name, "FU2 Blown");
    EXPECT_EQ(roster[2].rows[1].degree, "Elementary");
}

// Each edge case is read on its own. A file of the full length that is all spaces counts as
// interrupted with no answers. Letters where the problem count belongs make a file unreadable. A
// named pipe is reported as not a plain file, and a missing file reports the system's error text.
TEST_F(ClassResultsTest, BlankTotalsWordsInTheTotalsAPipeOrAMissingFileNeverStopTheRoster) {
    // 1110 bytes is the full length of a results file, the figure the short and long reasons
    // compare against.
    temp.Write("blank.vtr", std::string(1110, ' '));
    std::string totalsOnly(1110, ' ');
    // Three letters at offset 1040, inside the totals, are enough to make the problem count not a
    // number; every other byte stays blank.
    totalsOnly.replace(1040, 3, "abc");
    temp.Write("words.vtr", totalsOnly);
    // Creates a named pipe readable and writable by its owner only. The assert stops the test if
    // the pipe cannot be made.
    ASSERT_EQ(::mkfifo((temp / "pipe.vtr").c_str(), 0600), 0);
    struct Case {
        const char* file;
        SeatState state;
        const char* reason;
        int held;
    };
    const Case cases[] = {
        {"blank.vtr", SeatState::Interrupted, "", 0},
        {"words.vtr", SeatState::Unreadable, "not a results file: the number of problems given is not a number above 0",
         0},
        {"pipe.vtr", SeatState::Unreadable, "not a plain file", 0},
        {"missing.vtr", SeatState::Unreadable, "No such file or directory", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const RosterEntry e = ReadRosterEntry(temp.WithSeparator(), c.file);
        EXPECT_EQ(e.state, c.state);
        EXPECT_EQ(e.reason, c.reason);
        // None of these files yields an answer count, blank or unreadable alike.
        EXPECT_EQ(e.answersHeld, c.held);
    }
}

// There is one fault row for every fault in the list, including faults no file met. Percent is
// right over attempts: for FU1, 2 right of 4 attempts gives 50%, and for FU3, 1 of 1 gives 100%.
TEST_F(ClassResultsTest, EachFaultCountsTheAnswersOfCompleteAndStoppedTestsAlike) {
    const ClassSummary s = SummariseClass(Roster());
    // Asserting the count first keeps the indexed checks below in range.
    ASSERT_EQ(s.faults.size(), 26u);
    using Row = std::array<std::string, kFaultColumns>;
    // FU1: right 1:00 (Ann) and 0:30 (Bo), charged 2:00 (Fay) and 2:00 (the hostile name).
    EXPECT_EQ(FaultCells(s.faults[0]), (Row{"FU1 Blown", "Elementary", "4", "2", "2", "50%", "00:01:30"}));
    EXPECT_EQ(FaultCells(s.faults[1]), (Row{"FU2 Blown", "Elementary", "2", "1", "1", "50%", "00:02:15"}));
    EXPECT_EQ(FaultCells(s.faults[2]), (Row{"FU3 Blown", "Elementary", "1", "1", "0", "100%", "00:02:00"}));
    // A fault that no file met has zero counts and a blank percentage and time, not 0%.
    EXPECT_EQ(FaultCells(s.faults[3]), (Row{"PB1 Welded Shut", "Elementary", "0", "0", "0", "", ""}));
    // The three state counts add up to the seven listed files.
    EXPECT_EQ(s.complete, 3);
    EXPECT_EQ(s.interrupted, 1);
    EXPECT_EQ(s.unreadable, 3);
    // Grades are counted per slot of kGradeOrder. Slots 0 and 3 hold the two grades that the
    // comments name, and every other slot must stay zero.
    std::array<int, kGradeOrder.size()> grades{};
    grades[0] = 2;  // F
    grades[3] = 1;  // D+
    EXPECT_EQ(s.grades, grades);
}

// The roster CSV is parsed back and must equal RosterHeads followed by RosterCells, row for row.
// The only difference allowed is that the first name gains a leading apostrophe because it starts
// with '='.
TEST_F(ClassResultsTest, TheCsvReadBackEqualsTheTablesWithAFormulaLikeNameNeutralised) {
    const std::vector<RosterEntry> roster = Roster();
    const auto rows = ParseCsv(RosterCsv(roster));
    // One heading row plus one row per roster entry.
    ASSERT_EQ(rows.size(), roster.size() + 1);
    EXPECT_EQ(rows[0], std::vector<std::string>(RosterHeads().begin(), RosterHeads().end()));
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const auto cells = RosterCells(roster[i]);
        std::vector<std::string> expected(cells.begin(), cells.end());
        if (i == 0) expected[0] = "'" + kHostile;  // shown, never run
        EXPECT_EQ(rows[i + 1], expected);
    }
    const ClassSummary summary = SummariseClass(roster);
    const auto faults = ParseCsv(FaultCsv(summary));
    // 27 rows: one heading row plus the 26 fault rows.
    ASSERT_EQ(faults.size(), 27u);
    for (std::size_t i = 0; i < 26; ++i) {
        const auto cells = FaultCells(summary.faults[i]);
        EXPECT_EQ(faults[i + 1], std::vector<std::string>(cells.begin(), cells.end()));
    }
}

// A field holding a comma, a quote or a line break is wrapped in quotes, with inner quotes
// doubled. A field starting with =, +, -, @ or a tab gets a leading apostrophe. When both rules
// apply the apostrophe goes inside the quotes, so =a,b becomes "'=a,b". A negative number such as
// -1 is prefixed as well.
TEST(CsvFieldTest, QuotesWhatNeedsItAndDefusesFormulas) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"Ann", "Ann"},          {"", ""},
        {"a,b", "\"a,b\""},      {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"=SUM(A1)", "'=SUM(A1)"}, {"+1", "'+1"}, {"-1", "'-1"}, {"@x", "'@x"},
        {"\tx", "'\tx"},         {"=a,b", "\"'=a,b\""},
        {"3", "3"},              {"00:02:00", "00:02:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// SecondsOf reads hh:mm:ss and allows trailing spaces: 00:01:35 is 1*60+35 = 95. Hours may pass
// 23, so 25:00:00 is 90000. Any other shape gives -1, and SecondsText turns -1 back into a blank
// cell.
TEST(ClassTimesTest, SecondsOfATimeTextAndBack) {
    EXPECT_EQ(SecondsOf("00:01:35  "), 95);
    EXPECT_EQ(SecondsOf("25:00:00"), 90000);
    for (const char* bad : {"", "          ", "1:2", "aa:bb:cc", "00:61:00", "00:00:00x"}) EXPECT_EQ(SecondsOf(bad), -1) << bad;
    EXPECT_EQ(SecondsText(95), "00:01:35");
    EXPECT_EQ(SecondsText(-1), "");
}

}  // namespace
}  // namespace voltaris
