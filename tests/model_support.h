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

}  // namespace voltaris::test_support
