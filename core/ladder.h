#pragma once
// The ladder rules: from the switch, device and fault fields of the
// circuit state to relays, solenoids, direction and the volts and
// milliamperes of the probed zone; and the stepping of the shifter.
// No state of its own beyond whether a motion is in progress and the
// catalogue entry of the fault it last looked up.

#include <string_view>

#include "core/circuit_state.h"

namespace voltaris {

struct FaultEntry;

// What the rules need from the rest of the program. The program answers
// it with its windows (CircuitWindows); tests answer it with a recorder.
class CircuitHost {
public:
    virtual ~CircuitHost() = default;
    virtual bool ESOpen() const = 0;
    virtual bool HSOpen() const = 0;
    // Zone lamp, meter digits and activity indicators.
    virtual void RefreshTestReadings() = 0;
    // Port under the transducer and its pressure.
    virtual void LocateTransducerPort() = 0;
    // Put the three shifter pieces at ShifterLeft, piece 0 first. Opening a
    // closed shifter window on the way puts the shifter back at the centre.
    virtual void MoveShifterPieces() = 0;
    // The 50 ms motion timer.
    virtual void StartMotionTimer() = 0;
    virtual void StopMotionTimer() = 0;
    // A motion step failed; the motion has already ended.
    virtual void MotionFailed() {}
};

class Ladder {
public:
    Ladder(CircuitState& state, CircuitHost& host) : s_(state), host_(host) {}

    void EvaluateCircuit();
    void DeEnergiseR1();
    void DeEnergiseR2();

    // One step of the shifter; a step that does not move ends the motion.
    void MotionStep();
    // Timer tick: a step, if a motion is in progress. A step that fails
    // ends the motion and is reported to the host.
    void MotionTimerTick();
    // Ends the motion in progress, if any (also after a failed step).
    void EndMotion();
    bool MotionInProgress() const { return inMotion_; }
    // The shifter's movement in words, as the trainee watches it: "moving
    // in", "moving out", "stopped at the In end", "stopped at the Out end",
    // "stopped at the centre" or "stopped part way".
    std::string_view MotionText() const;

private:
    void EvaluateInRung();
    void EvaluateOutRung();
    void AddCombinedCurrents();
    void StartMotion();
    void GuardedMotionStep();

    // Looks FaultCode up once per entry, so the rules compare numbers.
    void ReadFault();

    // A zone number outside the arrays is read as zone 0, on no wire.
    int z() const { return s_.ProbeZone >= 0 && s_.ProbeZone < kZoneCount ? s_.ProbeZone : 0; }
    std::int16_t& volts(int zone) { return s_.ZoneVolts[static_cast<std::size_t>(zone)]; }
    std::int16_t& zVolts() { return volts(z()); }
    std::int16_t& zAmps() { return s_.ZoneMilliamps[static_cast<std::size_t>(z())]; }

    CircuitState& s_;
    CircuitHost& host_;
    bool inMotion_ = false;
    std::int32_t fault_ = 0;                 // catalogue number of FaultCode, 0 = none
    const FaultEntry* lastFault_ = nullptr;  // the entry last found for it
};

}  // namespace voltaris
