#pragma once
// Whether the user followed the step on the Service Wizard's panel, in
// the fixed order of the checks, with the message that answers the first
// failure; the messages of a reading that leads nowhere; and the rules of
// the value box.

#include <cstdint>
#include <string_view>

#include "core/instrument_values.h"
#include "core/wizard_state.h"

namespace voltaris {

// What the instruments and the station show when OK is clicked.
struct Measurement {
    Instrument activeInstrument;
    std::int16_t probeZone;             // under the electrical probe; 0 on no wire
    std::string_view transducerPort;    // under the transducer; empty on no port
    std::string_view lastButton;        // "In", "Stop", "Out" or empty
};

// In the order checked.
enum class StepCheck {
    NoDevice,          // no testing device chosen
    OffTestPoint,      // the device rests on no test point
    WrongWire,         // an electrical probe, not on the wire asked for
    WrongPort,         // the transducer, not on the port asked for
    NoButton,          // no press since the step was shown
    WrongButton,       // the last press was another button
    NotVoltageProbes,  // a voltage step, another device in use
    NotAmpProbe,       // a current step, another device in use
    NoValue,           // nothing typed in the value box
    Passed,
};

StepCheck CheckStep(const WizardState& sw, const Measurement& m);

// The message of a failed check; empty for Passed.
std::string_view CheckMessage(StepCheck check);

inline constexpr std::string_view kBadReadingMessage = "Bad reading. Check again.";
inline constexpr std::string_view kWrongSymptomMessage =
    "You've either selected the wrong symptom from the menu or have \r\n"
    "entered an incorrect reading. Please review the menu \r\n"
    "choices carefully.";
inline constexpr std::string_view kNoFaultMessage = "No fault has been generated.";
inline constexpr std::string_view kEnableWithoutFaultMessage =
    "No Fault has been Generated. Simulate a Fault condition either by \r\n"
    "\"Crippling\" a device from the Menu \"Options\" or by \r\n"
    "Generating a Random Fault from the Menu \"Test Master\".";

// The value box passes only these keys: "0" to "5" and backspace.
constexpr bool ValueKeyPasses(char32_t key) { return key == 8 || (key >= U'0' && key <= U'5'); }

// The box holds at most five digits, each "0" to "5", reading at most
// 32767, so the entered value always fits a 16-bit signed integer.
bool ValueBoxHolds(std::string_view text);

// The box's text as a whole number; an empty box reads 0. For a text the
// box holds.
std::int16_t EnteredValue(std::string_view text);

}  // namespace voltaris
