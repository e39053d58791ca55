#pragma once
// The class view's model: every results file of a folder (and of its
// subfolders, one per course), each read through the results reader, the
// roster's rows, what the class does with each fault, and the CSV of both.
// Plain C++, no windows.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/csv.h"
#include "testing/results_file.h"

namespace voltaris {

enum class SeatState { Complete, Interrupted, Unreadable };

// One results file as the roster shows it.
struct RosterEntry {
    std::string file;       // below the folder, "/" between its parts
    std::string applicant;  // the file name without ".vtr", as it is
    std::string course;     // the subfolder it lies in; empty at the top
    std::int64_t modified = 0;  // the file's last change, seconds since 1970
    SeatState state = SeatState::Unreadable;
    std::string reason;     // why an unreadable file cannot be read
    // The totals of a complete test, as the results window shows them.
    std::string problems, completed, correct, percent, totalTime, averageTime, answersModified, grade;
    int answersHeld = 0;    // the answer records in the file
    std::vector<ResultsRow> rows;
};

// The results files below `folder` (any letter case of ".vtr"), sorted,
// symbolic links to folders not followed. `problem` says why the folder
// itself cannot be read; the files found until then are kept.
std::vector<std::string> ListResultsFiles(const std::string& folder, std::string& problem);

// One file, `file` below `folder`. A file that is not 1110 bytes of text,
// or whose totals are neither written nor blank, is unreadable with its
// reason; blank totals are a test that was stopped (or still runs).
RosterEntry ReadRosterEntry(const std::string& folder, const std::string& file);

// What the class did with one fault of the catalogue.
struct FaultSummary {
    int number = 0;
    std::string answer;      // the answer's caption, as the file names it
    std::string difficulty;  // "Elementary", "Moderate" or "Difficult"
    int given = 0;
    int right = 0;    // "Correct"
    int charged = 0;  // "Incorrect"
    std::vector<int> seconds;  // each answer's elapsed time
    int MedianSeconds() const;  // -1 without a time
};

inline constexpr std::array<std::string_view, 13> kGradeOrder = {"F",  "D-", "D",  "D+", "C-", "C", "C+",
                                                                 "B-", "B",  "B+", "A-", "A", "A+"};

struct ClassSummary {
    std::vector<FaultSummary> faults;  // the catalogue's 26, in its order
    std::array<int, kGradeOrder.size()> grades{};  // complete tests per grade
    int complete = 0, interrupted = 0, unreadable = 0;
};

// The answers of complete and stopped tests alike; the grades of the
// complete ones.
ClassSummary SummariseClass(const std::vector<RosterEntry>& roster);

// --- The tables' texts ------------------------------------------------------

inline constexpr std::size_t kRosterColumns = 14;
inline constexpr std::size_t kFaultColumns = 7;
const std::array<std::string_view, kRosterColumns>& RosterHeads();
const std::array<std::string_view, kFaultColumns>& FaultHeads();

// "yyyy-mm-dd hh:mm" in local time.
std::string FileDateText(std::int64_t seconds);
std::string_view StateText(SeatState state);
// The seconds of "hh:mm:ss" (blanks around it taken off); -1 for anything else.
int SecondsOf(std::string_view time);
std::string SecondsText(int seconds);

std::array<std::string, kRosterColumns> RosterCells(const RosterEntry& entry);
std::array<std::string, kFaultColumns> FaultCells(const FaultSummary& fault);

// --- CSV --------------------------------------------------------------------

// Every field goes through CsvField (app/csv.h): all of them come from
// files anyone with the share could write.
// A header row, then one row per entry; CRLF line ends.
std::string RosterCsv(const std::vector<RosterEntry>& roster);
std::string FaultCsv(const ClassSummary& summary);

}  // namespace voltaris
