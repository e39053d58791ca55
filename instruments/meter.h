#pragma once
// The multimeter's dial and display: what each dial position shows, and
// how a reading is written on the display. Plain data, no windows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/circuit_state.h"
#include "core/instrument_values.h"

namespace voltaris {

inline constexpr int kDialPositionCount = 8;
inline constexpr std::int16_t kDialOff = 0;
inline constexpr std::int16_t kDialVoltsAC = 1;
inline constexpr std::int16_t kDialMilliVoltsDC = 3;

enum class Jack { Volts, Amps, MilliAmps };  // where the red lead goes

// How SetDialPosition leaves the meter for one position.
struct DialView {
    std::optional<std::string> unit;     // lblDesc; empty: left as it was
    std::optional<std::string> display;  // lblVolts; empty: left as it was
    bool redPlug, ampPlug, mAmpPlug, blackPlug;
    bool readoutShown;                   // lblVolts and lblDesc
};

// Resource of the dial picture with the knob at `position` (0 to 7).
const char* DialPicture(int position);

// `probedVolts` is the voltage of the probed zone, which the ohms and
// current functions show as an overload. Throws std::out_of_range for a
// position the knob does not have.
DialView DialViewFor(int position, Instrument activeInstrument, int probedVolts);

// "000.00": at least three integer digits, two decimals.
std::string FormatTwoDecimals(int value);
// "##000": a whole number of at least three digits.
std::string FormatThreeDigits(int value);

struct MeterReading {
    std::int16_t dialPosition;
    std::string text;
};

// The reading of the active instrument; none when no instrument is chosen.
std::optional<MeterReading> ReadingFor(Instrument activeInstrument, const CircuitState& s,
                                       std::int16_t portPressure);

// Volts and milliamperes at the probed zone; a zone outside the arrays
// reads as zone 0, on no wire.
std::int16_t ProbedVolts(const CircuitState& s);
std::int16_t ProbedMilliamps(const CircuitState& s);

}  // namespace voltaris
