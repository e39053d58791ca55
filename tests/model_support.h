#pragma once
// Plain fakes and fixtures for the model's tests and the benchmarks: a
// folder of the test's own under the system's temporary folder, and the
// windows the ladder talks to, recording what it asks of them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/circuit_state.h"
#include "core/ladder.h"
#include "testing/results_file.h"

namespace voltaris::test_support {

// A fresh folder under the system's temporary folder ($TMPDIR, else /tmp),
// removed with all it holds at the end, also where a test took its
// owner's permissions away. Throws std::system_error when none can be made.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "voltaris");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // With one separator at the end, as the program keeps its folders.
    std::string WithSeparator() const { return path_.string() + "/"; }
    // The whole of a file in the folder, or its new contents.
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The windows the ladder reaches, open or closed as a test says; each
// request is counted, and each move of the shifter pieces keeps the rod's
// place.
class RecordingHost : public CircuitHost {
public:
    explicit RecordingHost(CircuitState& s) : s_(s) {}

    bool esOpen = true;
    bool hsOpen = false;
    int refreshes = 0;
    int transducerLookups = 0;
    int timerStarts = 0;
    int timerStops = 0;
    int secondStarts = 0;               // starts while the motion timer already ran
    int motionFailures = 0;
    bool timerRunning = false;
    std::vector<std::int32_t> rodMoves;  // ShifterLeft[0] at each move of the pieces
    bool shifterClosed = false;          // the next move reopens the window

    bool ESOpen() const override { return esOpen; }
    bool HSOpen() const override { return hsOpen; }
    void RefreshTestReadings() override { ++refreshes; }
    void LocateTransducerPort() override { ++transducerLookups; }
    void MoveShifterPieces() override;
    void StartMotionTimer() override;
    void StopMotionTimer() override;
    void MotionFailed() override { ++motionFailures; }

private:
    CircuitState& s_;
};

// One answer of a test as the program records it.
struct WrittenAnswer {
    std::string fault, result, time;
};

// A test's file as the program writes it, through the results writers:
// the blank file, the answers one by one, and the totals unless the test
// was stopped (`totals` null). Throws std::system_error on a failed write.
void WriteTest(const std::string& path, const std::vector<WrittenAnswer>& answers, const ResultsTotals* totals);

// A room's results folder, each kind of file the class view meets:
//   Ann.vtr        complete: FU1 right 1:00, FU2 charged 3:00, FU3 right 2:00; 66 %, modified once
//   Bo.vtr         stopped after FU1 right 0:30 and FU2 right 1:30
//   course-2/Fay.vtr  complete: FU1 charged 2:00; 0 %
//   short.vtr      100 bytes;  long.vtr  1200 bytes;  garbage.vtr  1110 bytes of no text
//   =1+2 "Zoë", Ångström.vtr  complete, as Fay's, under a name a spreadsheet would run
//   notes.txt      no results file;  folder.vtr/  a folder
// Every file's time is `modified` (seconds since 1970).
void WriteClassFolder(const std::string& folder, std::int64_t modified);

// CSV as RFC 4180 reads it, by a parser of the tests' own: rows of fields,
// quotes undone, CRLF between rows.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

}  // namespace voltaris::test_support
