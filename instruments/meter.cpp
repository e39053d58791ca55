/*
 * Turns a dial position into what the multimeter shows, and an instrument's circuit values into
 * text for its display. Each position is one table row in knob order. DialViewFor reads a row's
 * unit rule, display rule and jack into a DialView for the caller to apply. ReadingFor picks the
 * dial position and the formatted value for the active instrument. Positions outside 0 to 7 throw
 * std::out_of_range, and a zone outside the value arrays reads as zone 0.
 */
#include "instruments/meter.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace voltaris {
namespace {

// Kept leaves the unit empty, ByInstrument chooses it from the active instrument, and Fixed takes
// the row's own text.
enum class Unit { Kept, ByInstrument, Fixed };
// Kept leaves the display empty, Zeros writes all zeros, and OverloadWhenLive shows OL only over a
// live zone.
enum class Display { Kept, Zeros, OverloadWhenLive };

struct DialRow {
    const char* picture;
    Unit unitRule;
    const char* unit;
    Display displayRule;
    Jack jack;
};

// clang-format off
// In the order the knob passes them from OFF.
constexpr std::array<DialRow, kDialPositionCount> kDial{{
    {":/dial_0.svg", Unit::Kept,         "",      Display::Kept,             Jack::Volts},      // OFF
    {":/dial_1.svg", Unit::ByInstrument, "",      Display::Kept,             Jack::Volts},      // volts AC
    {":/dial_2.svg", Unit::Fixed,        "VDC",   Display::Zeros,            Jack::Volts},      // volts DC
    {":/dial_3.svg", Unit::Fixed,        "mVDC",  Display::Zeros,            Jack::Volts},      // millivolts DC
    {":/dial_4.svg", Unit::Fixed,        "Ohms",  Display::OverloadWhenLive, Jack::Volts},      // ohms
    {":/dial_5.svg", Unit::Fixed,        "VDC",   Display::OverloadWhenLive, Jack::Volts},      // diode test
    {":/dial_6.svg", Unit::Fixed,        "A DC",  Display::OverloadWhenLive, Jack::Amps},       // amperes
    {":/dial_7.svg", Unit::Fixed,        "mA DC", Display::OverloadWhenLive, Jack::MilliAmps},  // milliamperes
}};
// clang-format on

const DialRow& Row(int position) {
    // Positions come from the program's state, so a bad one throws rather than reading past the
    // table.
    if (position < 0 || position >= kDialPositionCount)
        throw std::out_of_range("Dial position " + std::to_string(position) + " does not exist");
    return kDial[static_cast<std::size_t>(position)];
}

// The absolute value is padded and the sign put in front: Padded(-7, 3) gives "-007", while
// Padded(1234, 3) gives "1234" unchanged.
std::string Padded(int value, int digits) {
    std::string s = std::to_string(std::abs(value));
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return value < 0 ? "-" + s : s;
}

std::int16_t AtZone(const std::array<std::int16_t, kZoneCount>& values, int zone) {
    // A negative or too-large zone falls back to zone 0, which is on no wire.
    return values[static_cast<std::size_t>(zone >= 0 && zone < kZoneCount ? zone : 0)];
}

}  // namespace

const char* DialPicture(int position) { return Row(position).picture; }

DialView DialViewFor(int position, Instrument activeInstrument, int probedVolts) {
    const DialRow& row = Row(position);
    // Value-initialised, so the unit and the display stay empty, meaning the meter keeps what it
    // shows, unless a rule below sets them.
    DialView v{};
    switch (row.unitRule) {
        case Unit::Kept: break;
        case Unit::ByInstrument:
            // With the transducer or no instrument, the volts AC row leaves the unit empty.
            if (activeInstrument == Instrument::VoltageProbes) v.unit = "VAC";
            else if (activeInstrument == Instrument::AmpProbe) v.unit = "mVAC";
            break;
        case Unit::Fixed: v.unit = row.unit; break;
    }
    switch (row.displayRule) {
        case Display::Kept: break;
        case Display::Zeros: v.display = "000.00"; break;
        case Display::OverloadWhenLive:
            // A dead zone (0 volts or less) leaves the display as it was.
            if (probedVolts > 0) v.display = "OL";
            break;
    }
    v.redPlug = row.jack == Jack::Volts;
    v.ampPlug = row.jack == Jack::Amps;
    v.mAmpPlug = row.jack == Jack::MilliAmps;
    // Switched off, no lead is plugged in.
    v.readoutShown = v.blackPlug = position != kDialOff;
    // The OFF row's jack is Volts, so the red plug has to be cleared here.
    if (position == kDialOff) v.redPlug = false;
    return v;
}

// FormatTwoDecimals(5) gives "005.00"; the decimals are always zero.
std::string FormatTwoDecimals(int value) { return Padded(value, 3) + ".00"; }

std::string FormatThreeDigits(int value) { return Padded(value, 3); }

std::int16_t ProbedVolts(const CircuitState& s) { return AtZone(s.ZoneVolts, s.ProbeZone); }
std::int16_t ProbedMilliamps(const CircuitState& s) { return AtZone(s.ZoneMilliamps, s.ProbeZone); }

std::optional<MeterReading> ReadingFor(Instrument activeInstrument, const CircuitState& s,
                                       std::int16_t portPressure) {
    // The amp probe reads one millivolt AC per milliampere, the transducer
    // one millivolt DC per PSI.
    if (activeInstrument == Instrument::VoltageProbes) return MeterReading{kDialVoltsAC, FormatTwoDecimals(ProbedVolts(s))};
    // The amp probe also turns the dial to position 1; that row's ByInstrument rule is what makes
    // the unit mVAC.
    if (activeInstrument == Instrument::AmpProbe) return MeterReading{kDialVoltsAC, FormatThreeDigits(ProbedMilliamps(s))};
    // A transducer reading 200 PSI shows "200.00" at position 3, millivolts DC.
    if (activeInstrument == Instrument::Transducer) return MeterReading{kDialMilliVoltsDC, FormatTwoDecimals(portPressure)};
    return std::nullopt;
}

}  // namespace voltaris
