#pragma once
// The applicant's results file: 1110 bytes of text in fixed fields, 26
// answer records of 40 bytes and seven totals of 10, written in place at
// byte positions and read back with the degrees of difficulty and the
// grade. Every write reaches the disk before it returns, so nothing the
// applicant has been told was recorded can be lost. Plain C++, no windows.

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voltaris {

inline constexpr int kResultsFileSize = 1110;
inline constexpr int kAnswerRecordSize = 40;
inline constexpr int kAnswerRecordCount = 26;
inline constexpr int kTotalsFirstByte = 1041;  // 1-based
inline constexpr int kTotalsFieldSize = 10;
inline constexpr int kTotalsFieldCount = 7;
inline constexpr std::string_view kResultsExtension = ".vtr";

// Why a write failed: the system's error number and its message.
struct WriteError {
    int number = 0;
    std::string description;
};

// The empty file of a new test: 1110 blanks from byte 1, creating the
// file or overwriting an existing one from its first byte (and cutting an
// older, longer file back to 1110 bytes).
std::optional<WriteError> CreateBlankResults(const std::string& path);
// The same for a new test only: the file is created exclusively, so of two
// seats taking one name in a shared folder exactly one gets it; the other
// gets EEXIST and nothing is written. A file it made and could not fill
// is removed again.
std::optional<WriteError> CreateNewBlankResults(const std::string& path);

// One answer record at the 1-based byte position `writePos`: the problem
// name, the result ("Correct" or "Incorrect") and the elapsed text at
// writePos, writePos + 20 and writePos + 30. Each text is written as its
// characters only; the blanks already there fill the rest of each field.
std::optional<WriteError> WriteAnswerRecord(const std::string& path, std::int32_t writePos,
                                            std::string_view problemName, std::string_view result,
                                            std::string_view elapsed);

struct ResultsTotals {
    int problemsGiven = 0;  // ProblemCount
    int completed = 0;
    int correct = 0;
    int percent = 0;        // CorrectPercent
    std::string totalElapsed;  // "hh:mm:ss"
    std::string averageTime;   // "hh:mm:ss"
    int answerModified = 0;
};

// The seven totals at bytes 1041, 1051, ..., 1101.
std::optional<WriteError> WriteTotals(const std::string& path, const ResultsTotals& totals);

// --- Times ------------------------------------------------------------------

// end - start of two times of day (fractions of a day); a duration that
// runs across midnight gets one day added, so it is never negative.
double Duration(double start, double end);
// "hh:mm:ss" of a duration in days, to the nearest whole second.
std::string DurationText(double days);
// The total divided by the completed problems, in single precision, as
// "hh:mm:ss"; "00:00:00" when no problem was completed.
std::string AverageText(double totalDays, int completed);
// floor(100 * correct / count); 0 when count is 0.
int CorrectPercent(int correct, int count);

// --- Reading ----------------------------------------------------------------

// The numeric value at the start of a text, as the reader takes a field:
// leading blanks skipped, digits with an optional sign and fraction; 0 when
// the text does not start with a number.
double LeadingNumber(std::string_view text);

// Sets `difficultyText` to "Elementary", "Moderate" or "Difficult" for a
// problem name of the table (exact, case-sensitive); any other name leaves
// it as it was.
void DifficultyOf(std::string_view problemName, std::string& difficultyText);

// The letter grade of a correct percentage, compared in single precision;
// empty outside the table.
std::string GradeFor(float percent);

struct ResultsRow {
    std::string name;    // trimmed
    std::string degree;  // the difficulty worked out for it (or the one before)
    std::string result;  // the 10 bytes as stored, blanks and all
    std::string time;    // the 10 bytes as stored
};

enum class ReadStatus { Ok, NoResultsFile, Corrupted };

struct ResultsRead {
    ReadStatus status = ReadStatus::Corrupted;
    std::vector<ResultsRow> rows;                       // one per problem given, at most 26
    std::array<std::string, kTotalsFieldCount> totals;  // trimmed, for lblResults(0) to (6)
    std::string grade;                                  // lblResults(7)
    std::string applicantName;                          // the file name without ".vtr"
};

// The messages of a read that shows nothing.
inline constexpr std::string_view kNoTestFileSelected = "No Test File has been Selected";
inline constexpr std::string_view kFileCorrupted = "File Corrupted...Can't be read.";

// Reads `fileName` in `folder`. A name that does not end in ".vtr" (any
// case) gives NoResultsFile; a file whose problems-given field does not
// start with a number above 0 (or that cannot be opened) gives Corrupted.
// No read goes outside the file: a count above 26 is taken as 26 and a
// short file reads as blanks past its end. `difficultyText` carries the
// process-wide degree from one record, and one read, to the next.
ResultsRead ReadResults(const std::string& folder, const std::string& fileName, std::string& difficultyText);

// --- Names ------------------------------------------------------------------

// True when the name holds one of / \ : * ? < > |.
bool HasForbiddenFileChar(std::string_view name);
inline constexpr std::string_view kForbiddenCharMessage =
    "Action Cancelled. File Name cannot include any of \r\nthe following characters: / \\ : * ? < > |";

// Beyond the eight: a name the file system would take but that breaks
// every listing and script (a control character, bytes that are no
// UTF-8), or one longer than a file name may be (`maxBytes`, the folder's
// limit).
enum class FileNameFit { Fits, BadCharacter, TooLong };
FileNameFit CheckFileName(std::string_view fileName, std::size_t maxBytes);
inline constexpr std::string_view kNameTooLongMessage =
    "Action Cancelled. The name is too long for a file name; enter a shorter one.";

// True when `folder` + `name` names an existing file, hidden and read-only
// files included. `folder` ends in "/".
bool FileExists(const std::string& folder, const std::string& name);

namespace detail {

using PwriteFn = ssize_t (*)(int fd, const void* data, std::size_t size, off_t offset);

// Writes all of `data` at `offset` of the open file `fd`, again after a
// partial write or EINTR; 0 on success, else the error number (EIO when
// the call writes nothing). The writes above pass ::pwrite.
int WriteAllAt(int fd, std::string_view data, off_t offset, PwriteFn pwrite) noexcept;

}  // namespace detail

}  // namespace voltaris
