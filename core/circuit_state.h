#pragma once
// The one record of the simulated control circuit. Plain data: every
// routine of the simulation, the instruments and the tests reads and
// writes it in place.

#include <array>
#include <cstdint>
#include <string>

namespace voltaris {

// The push-button station's three buttons; None while none is held.
enum class StationButton { None, In, Stop, Out };

inline constexpr int kZoneCount = 47;  // zone numbers 0 to 46

struct CircuitState {
    // Devices and contacts.
    bool FU1Intact = true;
    bool FU2Intact = true;
    bool FU3Intact = true;
    bool PB1Closed = true;   // Stop, normally closed
    bool PB2Closed = false;  // In, normally open
    bool PB3Closed = false;  // Out, normally open
    bool R1Energised = false;
    bool R1CoilGood = true;
    bool R11Closed = false;  // seal-in across PB2
    bool R12Closed = true;   // interlock in rung 2
    bool R13Closed = false;  // feeds Sol A
    bool R2Energised = false;
    bool R2CoilGood = true;
    bool R21Closed = false;  // seal-in across PB3
    bool R22Closed = true;   // interlock in rung 1
    bool R23Closed = false;  // feeds Sol B
    bool SolAEnergised = false;
    bool SolBEnergised = false;
    bool SolACoilGood = true;
    bool SolBCoilGood = true;
    bool SpoolFree = true;

    // Motion and activity.
    bool MovingIn = false;
    bool MovingOut = false;
    bool MotionHalted = false;
    bool ActivityIn = false;
    bool ActivityOut = false;
    bool ActivityStopped = false;
    bool SpoolRunOn = false;
    bool RunOnStarted = false;
    std::string LastMotion;        // "In", "Out" or empty
    std::int16_t StuckPressCount = 0;
    bool PB2Held = false;
    bool PB3Held = false;
    std::string LastButton;        // "In", "Stop", "Out" or empty

    // Fault.
    std::string FaultCode;         // empty = no fault
    std::int32_t FaultNumber = 0;  // 1 to 26, 0 = none
    std::string FaultText;

    // Measurement.
    std::int16_t ProbeZone = 0;
    std::array<std::int16_t, kZoneCount> ZoneVolts{};
    std::array<std::int16_t, kZoneCount> ZoneMilliamps{};

    // Shifter position, twips.
    std::array<std::int32_t, 3> ShifterLeft{1170, 2490, 2715};
    std::int16_t ShifterStep = 0;  // set by the speed commands
};

// Left edges of the rod, coupling block and sliding gear at the centre.
inline constexpr std::array<std::int32_t, 3> kShifterCentre{1170, 2490, 2715};

// Sets every device, contact, motion and activity field that has a
// default; the fault, the stuck-spool bookkeeping, the held flags, the
// measurement and the shifter position are left alone.
void SetCircuitDefaults(CircuitState& s);

// Adds one press to the stuck-spool count; the count holds at its top
// value rather than wrapping negative.
void CountStuckPress(CircuitState& s);

}  // namespace voltaris
