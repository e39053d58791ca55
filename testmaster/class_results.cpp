/*
 * Builds a class view of results files: ListResultsFiles walks a folder tree for names with the
 * results extension, ReadRosterEntry reads each one into a RosterEntry marked Complete,
 * Interrupted or Unreadable, SummariseClass tallies those entries per state, grade and fault, and
 * the cell and CSV routines turn entries and summaries into table rows. The paths ListResultsFiles
 * returns are relative to its folder and are meant to be passed back with that same folder to
 * ReadRosterEntry. A file counts as Interrupted when its totals area is all spaces; only files
 * with written totals are handed to ReadResults.
 */
#include "testmaster/class_results.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/fault_catalogue.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;

// An answer record holds a name in bytes 0–19, a result in 20–29 and a time in 30–39.
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kResultWidth = 10;
constexpr std::size_t kTimeWidth = 10;

// The name must be longer than the extension, so a bare extension is not listed; upper-case ASCII
// in the tail is folded, so this matches any case only while kResultsExtension is stored in lower
// case.
bool IsResultsName(std::string_view name) {
    if (name.size() <= kResultsExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kResultsExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != kResultsExtension[i]) return false;
    }
    return true;
}

// Only spaces are stripped; "  Ann  " gives "Ann", and an all-space field gives an empty string.
std::string Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The file's bytes, one more than a results file holds so that a longer
// one shows; opened without blocking and only as a plain file, as the
// results reader does.
struct Raw {
    // Holds at most kResultsFileSize + 1 bytes; fewer than size means the file shrank or the read
    // failed.
    std::string bytes;
    // The size fstat reported when the file was opened, compared against kResultsFileSize.
    off_t size = 0;
    // Modification time in whole seconds; stays 0 when the file could not be opened.
    std::int64_t modified = 0;
    // Empty on success, otherwise the reason shown for an Unreadable entry.
    std::string problem;
};

Raw ReadRaw(const std::string& path) {
    Raw raw;
    // O_NONBLOCK keeps a FIFO from hanging the open; fstat then rejects anything but a regular
    // file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        raw.problem = std::generic_category().message(errno);
        return raw;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        raw.problem = "not a plain file";
        ::close(fd);
        return raw;
    }
    raw.size = st.st_size;
    raw.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    raw.bytes.resize(kResultsFileSize + 1);
    std::size_t got = 0;
    while (got < raw.bytes.size()) {
        // Reads at an explicit offset, retrying after EINTR and stopping at end of file.
        const ssize_t n = ::pread(fd, raw.bytes.data() + got, raw.bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            raw.problem = std::generic_category().message(errno);
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    raw.bytes.resize(got);
    return raw;
}

// Any control byte, CR and LF included, rejects the file, so a results file holds no line breaks;
// bytes from 0x80 up pass.
bool IsText(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// The records a stopped test left: the written ones come first, one after
// another, and end at the first blank name.
std::vector<ResultsRow> HeldRecords(std::string_view bytes) {
    std::vector<ResultsRow> rows;
    std::string degree;
    // Records are read in order and stop at the first blank name, so a gap hides every record
    // after it.
    for (int r = 0; r < kAnswerRecordCount; ++r) {
        const std::string_view record =
            bytes.substr(static_cast<std::size_t>(r) * kAnswerRecordSize, kAnswerRecordSize);
        ResultsRow row;
        row.name = Trim(record.substr(0, kNameWidth));
        if (row.name.empty()) break;
        row.result = std::string(record.substr(kNameWidth, kResultWidth));
        row.time = std::string(record.substr(kNameWidth + kResultWidth, kTimeWidth));
        DifficultyOf(row.name, degree);
        row.degree = degree;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// problem is cleared first and set on failure; an error part way through the walk keeps the names
// found so far.
std::vector<std::string> ListResultsFiles(const std::string& folder, std::string& problem) {
    std::vector<std::string> files;
    problem.clear();
    std::error_code ec;
    const fs::path root(folder);
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        problem = ec.message();
        return files;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            problem = ec.message();
            break;
        }
        const fs::directory_entry& entry = *it;
        std::error_code kind;
        // An error while asking whether an entry is a directory is ignored, and the entry is then
        // checked by name.
        if (entry.is_directory(kind) || !IsResultsName(entry.path().filename().string())) continue;
        // Stored relative with '/' separators, such as "course/Ann" plus the extension; the parent
        // part becomes the course.
        files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

RosterEntry ReadRosterEntry(const std::string& folder, const std::string& file) {
    RosterEntry e;
    e.file = file;
    const fs::path relative(file);
    const std::string name = relative.filename().string();
    // std::min keeps the subtraction from wrapping when a name is shorter than the extension.
    e.applicant = name.substr(0, name.size() - std::min(name.size(), kResultsExtension.size()));
    e.course = relative.parent_path().generic_string();
    const std::string base = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    // open() would stop at an embedded NUL and read a different path, so such a name is refused
    // here.
    if ((base + file).find('\0') != std::string::npos) {
        e.reason = "the name cannot be opened";
        return e;
    }
    const Raw raw = ReadRaw(base + file);
    e.modified = raw.modified;
    // Returns a copy of e with the state and reason filled in.
    const auto unreadable = [&e](std::string reason) {
        e.state = SeatState::Unreadable;
        e.reason = std::move(reason);
        return e;
    };
    if (!raw.problem.empty()) return unreadable(raw.problem);
    // Checks run in this order: open error, short, long, then a size mismatch between fstat and
    // the bytes read, which marks a file that changed during the read.
    if (raw.size < kResultsFileSize)
        return unreadable("short: " + std::to_string(raw.size) + " of 1110 bytes");
    if (raw.size > kResultsFileSize)
        return unreadable("too long: " + std::to_string(raw.size) + " bytes, not 1110");
    if (raw.bytes.size() != static_cast<std::size_t>(kResultsFileSize))
        return unreadable("it changed while it was read");
    if (!IsText(raw.bytes)) return unreadable("not a results file: it holds bytes that are no text");
    // kTotalsFirstByte is 1-based; every byte from there to the end being a space means the totals
    // were never written.
    const std::string_view totals = std::string_view(raw.bytes).substr(kTotalsFirstByte - 1);
    if (totals.find_first_not_of(' ') == std::string_view::npos) {
        e.state = SeatState::Interrupted;
        e.rows = HeldRecords(raw.bytes);
        e.answersHeld = static_cast<int>(e.rows.size());
        return e;
    }
    // The totals are written: the file is the results window's to read.
    std::string degree;
    // ReadResults is given the file's own folder and bare name, so files in course subfolders are
    // read too.
    const std::string folderOfFile = base + (e.course.empty() ? std::string() : e.course + "/");
    const ResultsRead read = ReadResults(folderOfFile, name, degree);
    // Any status other than Ok gets this same reason.
    if (read.status != ReadStatus::Ok)
        return unreadable("not a results file: the number of problems given is not a number above 0");
    e.state = SeatState::Complete;
    e.rows = read.rows;
    // Counted from the records directly, so it can differ from the rows ReadResults returned.
    e.answersHeld = static_cast<int>(HeldRecords(raw.bytes).size());
    e.problems = read.totals[0];
    e.completed = read.totals[1];
    e.correct = read.totals[2];
    e.percent = read.totals[3];
    e.totalTime = read.totals[4];
    e.averageTime = read.totals[5];
    e.answersModified = read.totals[6];
    e.grade = read.grade;
    return e;
}

// Returns -1 when there are no times; an even count averages the middle pair in long long and
// truncates, so {10, 20, 25, 40} gives 22.
int FaultSummary::MedianSeconds() const {
    if (seconds.empty()) return -1;
    std::vector<int> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    if (sorted.size() % 2 == 1) return sorted[mid];
    return static_cast<int>((static_cast<long long>(sorted[mid - 1]) + sorted[mid]) / 2);
}

// One FaultSummary per catalogue entry, in catalogue order, all starting at zero.
ClassSummary SummariseClass(const std::vector<RosterEntry>& roster) {
    ClassSummary s;
    for (const FaultEntry& f : FaultCatalogue())
        s.faults.push_back({f.number, std::string(f.answerCaption), std::string(f.difficulty), 0, 0, 0, {}});
    for (const RosterEntry& e : roster) {
        switch (e.state) {
            case SeatState::Complete: ++s.complete; break;
            case SeatState::Interrupted: ++s.interrupted; break;
            // This continue skips the loop body, so unreadable entries add no grades or rows.
            case SeatState::Unreadable: ++s.unreadable; continue;
        }
        if (e.state == SeatState::Complete) {
            const auto* g = std::find(kGradeOrder.begin(), kGradeOrder.end(), e.grade);
            // A grade not found in kGradeOrder is left uncounted.
            if (g != kGradeOrder.end()) ++s.grades[static_cast<std::size_t>(g - kGradeOrder.begin())];
        }
        for (const ResultsRow& row : e.rows) {
            auto f = std::find_if(s.faults.begin(), s.faults.end(),
                                  [&row](const FaultSummary& x) { return x.answer == row.name; });
            if (f == s.faults.end()) continue;
            ++f->given;
            const std::string result = Trim(row.result);
            if (result == "Correct") ++f->right;
            // A result that is neither "Correct" nor "Incorrect" still counts as given.
            if (result == "Incorrect") ++f->charged;
            // Times that do not parse are left out of the median.
            if (const int t = SecondsOf(row.time); t >= 0) f->seconds.push_back(t);
        }
    }
    return s;
}

// --- The tables' texts ------------------------------------------------------

const std::array<std::string_view, kRosterColumns>& RosterHeads() {
    static constexpr std::array<std::string_view, kRosterColumns> heads = {
        "Applicant",     "Course",         "File Date", "Problems",     "Completed",
        "Correct",       "Percentage",     "Grade",     "Total Time",   "Average Time",
        "Answers Modified", "Answers Held", "State",     "Reason"};
    return heads;
}

const std::array<std::string_view, kFaultColumns>& FaultHeads() {
    static constexpr std::array<std::string_view, kFaultColumns> heads = {
        "Fault", "Degree of Difficulty", "Given", "Answered Right", "Charged", "Right Rate", "Median Time"};
    return heads;
}

std::string FileDateText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // An empty cell is returned when the time cannot be converted to local time.
    if (!::localtime_r(&t, &local)) return {};
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, n);
}

std::string_view StateText(SeatState state) {
    switch (state) {
        case SeatState::Complete: return "Complete";
        case SeatState::Interrupted: return "Interrupted";
        case SeatState::Unreadable: return "Unreadable";
    }
    // Reached only for a value outside the enum's three states.
    return {};
}

int SecondsOf(std::string_view time) {
    const std::string t = Trim(time);
    int h = 0, m = 0, s = 0;
    char tail = 0;
    // The string must be at least 8 characters and match exactly three fields, so "01:02:03" gives
    // 3723 and "01:02:03x" is rejected.
    if (t.size() < 8 || std::sscanf(t.c_str(), "%d:%2d:%2d%c", &h, &m, &s, &tail) != 3) return -1;
    if (h < 0 || m < 0 || m > 59 || s < 0 || s > 59 || h > 1'000'000) return -1;
    return h * 3600 + m * 60 + s;
}

std::string SecondsText(int seconds) {
    if (seconds < 0) return {};
    // Converts to a fraction of a day, the unit DurationText is given here; -1, meaning no time,
    // gives an empty cell.
    return DurationText(seconds / 86400.0);
}

std::array<std::string, kRosterColumns> RosterCells(const RosterEntry& e) {
    return {e.applicant,
            e.course,
            e.modified > 0 ? FileDateText(e.modified) : std::string(),
            e.problems,
            e.completed,
            e.correct,
            e.percent,
            e.grade,
            e.totalTime,
            e.averageTime,
            e.answersModified,
            e.state == SeatState::Unreadable ? std::string() : std::to_string(e.answersHeld),
            std::string(StateText(e.state)),
            e.reason};
}

std::array<std::string, kFaultColumns> FaultCells(const FaultSummary& f) {
    return {f.answer,
            f.difficulty,
            std::to_string(f.given),
            std::to_string(f.right),
            std::to_string(f.charged),
            f.given > 0 ? std::to_string(CorrectPercent(f.right, f.given)) + "%" : std::string(),
            SecondsText(f.MedianSeconds())};
}

// --- CSV --------------------------------------------------------------------

namespace {

template <std::size_t N>
void AppendRow(std::string& csv, const std::array<std::string, N>& cells) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) csv.push_back(',');
        csv += CsvField(cells[i]);
    }
    csv += "\r\n";
}

template <std::size_t N>
std::array<std::string, N> Heads(const std::array<std::string_view, N>& heads) {
    std::array<std::string, N> cells;
    for (std::size_t i = 0; i < N; ++i) cells[i] = std::string(heads[i]);
    return cells;
}

}  // namespace

// A header row, then one row per roster entry in the given order.
std::string RosterCsv(const std::vector<RosterEntry>& roster) {
    std::string csv;
    AppendRow(csv, Heads(RosterHeads()));
    for (const RosterEntry& e : roster) AppendRow(csv, RosterCells(e));
    return csv;
}

// A header row, then one row per fault in catalogue order.
std::string FaultCsv(const ClassSummary& summary) {
    std::string csv;
    AppendRow(csv, Heads(FaultHeads()));
    for (const FaultSummary& f : summary.faults) AppendRow(csv, FaultCells(f));
    return csv;
}

}  // namespace voltaris
