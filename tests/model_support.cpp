/*
 * Implements the test helpers: a temporary folder that restores owner permissions through its
 * whole tree before deleting it, a fake circuit host that counts calls and records shifter moves,
 * writers that build results files through the program's results functions together with a sample
 * class folder, and a small CSV parser. The folder and host hold their state for a whole test. The
 * writers throw std::system_error at the first failed write, so a test stops there.
 */
#include "tests/model_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace voltaris::test_support {
namespace {

namespace fs = std::filesystem;

// Gives the owner back every folder of the tree, so that all of it can go.
void GiveBack(const fs::path& folder) {
    // Errors go into ec instead of being thrown, as this runs from the destructor; a folder that
    // cannot be listed is just not descended into.
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == fs::file_type::directory) GiveBack(it->path());
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) {
    // mkdtemp fills the six trailing X characters in place, so the string's own buffer is passed
    // and afterwards holds the created name.
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Permissions come back first because remove_all cannot empty a folder whose owner lacks write
    // or search on it; the error code keeps the destructor from throwing.
    GiveBack(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // Reads to end of file; a missing file gives an empty string, as the failed stream makes the
    // iterator start at its end.
    return {std::istreambuf_iterator<char>(in), {}};
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << bytes;
}

void RecordingHost::MoveShifterPieces() {
    if (shifterClosed) {  // reopening puts the shifter at the centre, normal speed
        s_.ShifterLeft = kShifterCentre;
        s_.ShifterStep = 60;
        shifterClosed = false;
    }
    // Logged after any reopening, so the first move after a close records kShifterCentre's first
    // value.
    rodMoves.push_back(s_.ShifterLeft[0]);
}

void RecordingHost::StartMotionTimer() {
    // A start while already running counts as a second start, so tests can see a timer started
    // twice.
    if (timerRunning) ++secondStarts;
    ++timerStarts;
    timerRunning = true;
}

void RecordingHost::StopMotionTimer() {
    ++timerStops;
    timerRunning = false;
}

namespace {

// The error's number is taken as an errno value, with the file's path as the message.
void Check(const std::optional<WriteError>& error, const std::string& what) {
    if (error) throw std::system_error(error->number, std::generic_category(), what);
}

void PutBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::system_error(errno, std::generic_category(), path);
}

}  // namespace

void WriteTest(const std::string& path, const std::vector<WrittenAnswer>& answers, const ResultsTotals* totals) {
    Check(CreateNewBlankResults(path), path);
    // The first record goes at position 1 and each next one kAnswerRecordSize further on, e.g. the
    // third at 1 + 2 * kAnswerRecordSize.
    std::int32_t at = 1;
    for (const WrittenAnswer& a : answers) {
        Check(WriteAnswerRecord(path, at, a.fault, a.result, a.time), path);
        at += kAnswerRecordSize;
    }
    // Null totals leave a stopped test's file, the answers with no totals.
    if (totals) Check(WriteTotals(path, *totals), path);
}

void WriteClassFolder(const std::string& folder, std::int64_t modified) {
    // Accepts the folder with or without a trailing slash.
    const std::string f = folder.back() == '/' ? folder : folder + "/";
    std::filesystem::create_directories(f + "course-2");
    std::filesystem::create_directories(f + "folder.vtr");
    const ResultsTotals ann{3, 3, 2, 66, "00:06:00", "00:02:00", 1};
    WriteTest(f + "Ann.vtr",
              {{"FU1 Blown", "Correct", "00:01:00"}, {"FU2 Blown", "Incorrect", "00:03:00"},
               {"FU3 Blown", "Correct", "00:02:00"}},
              &ann);
    WriteTest(f + "Bo.vtr", {{"FU1 Blown", "Correct", "00:00:30"}, {"FU2 Blown", "Correct", "00:01:30"}}, nullptr);
    const ResultsTotals fay{1, 1, 0, 0, "00:02:00", "00:02:00", 0};
    WriteTest(f + "course-2/Fay.vtr", {{"FU1 Blown", "Incorrect", "00:02:00"}}, &fay);
    WriteTest(f + "=1+2 \"Zo\u00eb\", \u00c5ngstr\u00f6m.vtr", {{"FU1 Blown", "Incorrect", "00:02:00"}}, &fay);
    PutBytes(f + "short.vtr", std::string(100, ' '));
    PutBytes(f + "long.vtr", std::string(1200, ' '));
    std::string garbage(1110, ' ');
    // Each byte is (i * 37) % 256; as 37 is odd, every 256 bytes run through all byte values
    // instead of readable text.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 37) % 256);
    PutBytes(f + "garbage.vtr", garbage);
    PutBytes(f + "notes.txt", "not a results file");
    // Access and modification times are both set to modified; notes.txt keeps its own time.
    const timespec times[2] = {{static_cast<time_t>(modified), 0}, {static_cast<time_t>(modified), 0}};
    for (const char* name : {"Ann.vtr", "Bo.vtr", "course-2/Fay.vtr", "short.vtr", "long.vtr", "garbage.vtr"})
        ::utimensat(AT_FDCWD, (f + name).c_str(), times, 0);
    ::utimensat(AT_FDCWD, (f + "=1+2 \"Zo\u00eb\", \u00c5ngstr\u00f6m.vtr").c_str(), times, 0);
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Starts with one empty row that fields go into; e.g. "a,b\r\n" gives the row a, b and then an
    // empty row, dropped at the end.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, started = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote and skips the second; a single
            // quote ends the quoting.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field.push_back(text[++i]);
            else if (c == '"') quoted = false;
            else field.push_back(c);
        } else if (c == '"' && !started) {
            quoted = started = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
            started = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            started = false;
            ++i;
            rows.emplace_back();
        } else {
            field.push_back(c);
            started = true;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

}  // namespace voltaris::test_support
