/*
 * Resets the shared circuit record to its resting values and counts stuck-spool presses without
 * overflow; both functions change the CircuitState in place.
 */
#include "core/circuit_state.h"

#include <limits>

namespace voltaris {

// Writes the same values as the struct's member initialisers for these fields, so a reset record
// matches a freshly built one.
void SetCircuitDefaults(CircuitState& s) {
    s.FU1Intact = s.FU2Intact = s.FU3Intact = true;
    s.PB1Closed = true;
    s.PB2Closed = s.PB3Closed = false;
    s.R1Energised = false;
    s.R1CoilGood = true;
    s.R11Closed = false;
    s.R12Closed = true;
    s.R13Closed = false;
    s.R2Energised = false;
    s.R2CoilGood = true;
    s.R21Closed = false;
    s.R22Closed = true;
    s.R23Closed = false;
    s.SolAEnergised = s.SolBEnergised = false;
    s.SolACoilGood = s.SolBCoilGood = true;
    s.SpoolFree = true;

    s.MovingIn = s.MovingOut = false;
    s.MotionHalted = false;
    s.ActivityIn = s.ActivityOut = s.ActivityStopped = false;
}

void CountStuckPress(CircuitState& s) {
    // The check keeps the int16 count at 32767 instead of wrapping to -32768.
    if (s.StuckPressCount < std::numeric_limits<std::int16_t>::max()) ++s.StuckPressCount;
}

}  // namespace voltaris
