/*
 * Decides whether the user did what the current wizard step asks by running the checks in a fixed
 * order and stopping at the first that fails, then maps that failure to its message. CheckStep's
 * result goes to CheckMessage, which gives empty text only for Passed. The value-box helpers check
 * and read the box's text within the same limits.
 */
#include "wizard/step_check.h"

namespace voltaris {
namespace {

// The \r\n pairs break the message into lines inside the text itself.
constexpr std::string_view kGreenLightMessage =
    "The testing device is not located within the confines of \r\n"
    "a valid test point. A green light will appear at the \r\n"
    "bottom of the schematic to indicate valid test areas.";
constexpr std::string_view kCheckVoltageMessage =
    "Wrong Test Device: Press \"Check Voltage\" Button on the \r\n"
    "Electrical Schematic Form.";
constexpr std::string_view kCheckCurrentMessage =
    "Wrong Test Device: Press \"Check Current\" Button on the \r\n"
    "Electrical Schematic Form.";

// Five digits, each at most 5, can still reach 55555, so the digit count alone does not keep the
// value within a 16-bit signed integer; kMaxValue does that.
constexpr int kMaxDigits = 5;
constexpr int kMaxValue = 32767;

}  // namespace

StepCheck CheckStep(const WizardState& sw, const Measurement& m) {
    // With no device chosen nothing else is looked at, so this failure outranks every other.
    if (m.activeInstrument == Instrument::None) return StepCheck::NoDevice;
    if (m.activeInstrument == Instrument::Transducer) {
        // For the transducer only the port is compared; the probe zone is ignored.
        if (m.transducerPort.empty()) return StepCheck::OffTestPoint;
        // A step that asks for a wire has no port letter.
        if (m.transducerPort != sw.ExpectedTestPoint.port) return StepCheck::WrongPort;
    } else {
        // For either electrical probe only the zone is compared; the transducer port is ignored.
        if (m.probeZone == 0) return StepCheck::OffTestPoint;
        // A step that asks for a port has zone 0, which no wire has.
        if (m.probeZone != sw.ExpectedTestPoint.zone) return StepCheck::WrongWire;
    }
    // Only the last press counts; held or released is not seen.
    if (sw.ExpectedButton != "NA") {
        // A missing press is reported apart from a press of the wrong button.
        if (m.lastButton.empty()) return StepCheck::NoButton;
        if (m.lastButton != sw.ExpectedButton) return StepCheck::WrongButton;
    }
    // A pressure step has been checked with the port already.
    if (sw.ExpectedDevice == "Voltage" && m.activeInstrument != Instrument::VoltageProbes) return StepCheck::NotVoltageProbes;
    if (sw.ExpectedDevice == "Current" && m.activeInstrument != Instrument::AmpProbe) return StepCheck::NotAmpProbe;
    // The value box is checked last, so a step with both a wrong place and no value reports the
    // place.
    if (!sw.ValueEntered) return StepCheck::NoValue;
    return StepCheck::Passed;
}

std::string_view CheckMessage(StepCheck check) {
    switch (check) {
        case StepCheck::NoDevice: return "Please select the proper Testing Device as Instructed";
        case StepCheck::OffTestPoint: return kGreenLightMessage;
        case StepCheck::WrongWire: return "You are not on the correct wire.";
        case StepCheck::WrongPort: return "You are not on the correct Port.";
        case StepCheck::NoButton: return "Press the indicated Push Button";
        case StepCheck::WrongButton: return "Wrong Push Button";
        case StepCheck::NotVoltageProbes: return kCheckVoltageMessage;
        case StepCheck::NotAmpProbe: return kCheckCurrentMessage;
        case StepCheck::NoValue: return "You didn't enter a value in the black box.";
        case StepCheck::Passed: break;
    }
    // Passed, and any value outside the listed cases, fall through to an empty view.
    return {};
}

bool ValueBoxHolds(std::string_view text) {
    // Checking the length first means at most five digits are accumulated, so the int cannot
    // overflow.
    if (text.size() > static_cast<std::size_t>(kMaxDigits)) return false;
    int value = 0;
    for (char c : text) {
        // Any character outside '0' to '5', a sign or a space included, makes the text
        // unacceptable; an empty text passes and reads 0.
        if (c < '0' || c > '5') return false;
        value = value * 10 + (c - '0');
    }
    // For example "32555" passes, while "35000" fails because 35000 is over 32767.
    return value <= kMaxValue;
}

std::int16_t EnteredValue(std::string_view text) {
    int value = 0;
    for (char c : text) {
        // Reading stops at the first non-digit and keeps what came before, so "12a3" reads 12.
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // The value is clamped as soon as it passes 32767, so "99999999" reads 32767 instead of
        // overflowing.
        if (value > kMaxValue) return static_cast<std::int16_t>(kMaxValue);
    }
    return static_cast<std::int16_t>(value);
}

}  // namespace voltaris
