// Fuzz target: the Service Wizard's value box and step check.
//
// Any text, pasted or typed, is held by the box only when it is at most
// five digits "0" to "5" reading at most 32767, and a held text's value is
// its number. Keys typed one by one, refused as the panel refuses them,
// never leave the box holding a text it would not hold. Any wizard state
// and measurement give one check whose failure is the condition it names,
// and the measurement a step asks for passes it. A reading at a step of a
// script leads to a step the script has, or to a component the wizard
// can name.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "core/instrument_values.h"
#include "fuzz/fuzz_support.h"
#include "wizard/step_check.h"
#include "wizard/symptom_scripts.h"

namespace voltaris {
namespace {

using fuzz::Quoted;

constexpr int kMaxValue = 32767;

// What the box must hold, and its number when it does.
bool Holds(std::string_view text, long& value) {
    value = 0;
    if (text.size() > 5) return false;
    for (const char c : text) {
        if (c < '0' || c > '5') return false;
        value = value * 10 + (c - '0');
    }
    return value <= kMaxValue;
}

void CheckText(std::string_view text) {
    long value = 0;
    const bool holds = Holds(text, value);
    FUZZ_CHECK(ValueBoxHolds(text) == holds, "the box " + std::string(holds ? "refuses " : "holds ") + Quoted(text));
    const std::int16_t entered = EnteredValue(text);
    if (holds) FUZZ_CHECK(entered == value, Quoted(text) + " reads " + std::to_string(entered));
    // Any text: its leading digits, no more than 32767.
    long leading = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        leading = std::min<long>(leading * 10 + (c - '0'), kMaxValue);
    }
    FUZZ_CHECK(entered == leading, Quoted(text) + " reads " + std::to_string(entered) + ", not " + std::to_string(leading));
}

// Keys into the box at a cursor, as the panel takes them: a key that
// does not pass, or a digit the box would not hold, is refused;
// backspace goes through unchecked.
void TypeKeys(FuzzedDataProvider& in) {
    std::string box;
    std::size_t cursor = 0;
    const int keys = in.ConsumeIntegralInRange(0, 24);
    for (int k = 0; k < keys; ++k) {
        cursor = std::min(box.size(), in.ConsumeIntegralInRange<std::size_t>(0, 6));
        const auto pick = in.ConsumeIntegral<std::uint8_t>();
        const char32_t key = pick < 200 ? U'0' + pick % 10 : pick < 230 ? char32_t{8} : char32_t{pick} * 97;
        const bool passes = ValueKeyPasses(key);
        FUZZ_CHECK(passes == (key == 8 || (key >= U'0' && key <= U'5')), "key " + std::to_string(key));
        if (!passes) continue;
        if (key == 8) {
            if (cursor > 0) box.erase(--cursor, 1);
        } else {
            std::string after = box;
            after.insert(cursor, 1, static_cast<char>(key));
            if (ValueBoxHolds(after)) box = after;
        }
        FUZZ_CHECK(ValueBoxHolds(box), "typing left the box holding " + Quoted(box));
    }
    CheckText(box);
}

std::string_view Pick(FuzzedDataProvider& in, std::initializer_list<std::string_view> choices, std::string& other) {
    const std::size_t i = in.ConsumeIntegralInRange<std::size_t>(0, choices.size());
    if (i < choices.size()) return choices.begin()[i];
    other = in.ConsumeRandomLengthString(8);
    return other;
}

// The failure's own condition holds, and the checks before it passed.
void CheckStepOf(const WizardState& sw, const Measurement& m) {
    const StepCheck check = CheckStep(sw, m);
    FUZZ_CHECK(CheckMessage(check).empty() == (check == StepCheck::Passed), "message of check " +
                                                                               std::to_string(static_cast<int>(check)));
    const bool transducer = m.activeInstrument == Instrument::Transducer;
    const bool device = m.activeInstrument != Instrument::None;
    const bool onPoint = transducer ? !m.transducerPort.empty() : m.probeZone != 0;
    const bool rightPoint = transducer ? m.transducerPort == sw.ExpectedTestPoint.port
                                       : m.probeZone == sw.ExpectedTestPoint.zone;
    const bool pressed = sw.ExpectedButton == "NA" || !m.lastButton.empty();
    const bool rightButton = sw.ExpectedButton == "NA" || m.lastButton == sw.ExpectedButton;
    const bool voltage = sw.ExpectedDevice != "Voltage" || m.activeInstrument == Instrument::VoltageProbes;
    const bool current = sw.ExpectedDevice != "Current" || m.activeInstrument == Instrument::AmpProbe;
    const bool conditions[] = {device,  onPoint, rightPoint, pressed,         rightButton,
                               voltage, current, sw.ValueEntered};
    const StepCheck failures[] = {StepCheck::NoDevice,   StepCheck::OffTestPoint, StepCheck::WrongWire,
                                  StepCheck::NoButton,   StepCheck::WrongButton,  StepCheck::NotVoltageProbes,
                                  StepCheck::NotAmpProbe, StepCheck::NoValue};
    StepCheck expected = StepCheck::Passed;
    for (std::size_t i = 0; i < std::size(conditions); ++i)
        if (!conditions[i]) {
            expected = failures[i];
            break;
        }
    if (expected == StepCheck::WrongWire && transducer) expected = StepCheck::WrongPort;
    FUZZ_CHECK(check == expected, "check " + std::to_string(static_cast<int>(check)) + ", not " +
                                      std::to_string(static_cast<int>(expected)) + ", for " +
                                      Quoted(InstrumentName(m.activeInstrument)) + " zone " +
                                      std::to_string(m.probeZone) + " port " + Quoted(m.transducerPort) +
                                      " button " + Quoted(m.lastButton));
}

// The wizard state the panel sets for a step.
WizardState StateFor(const SymptomScript& script, const ScriptStep& step, bool valueEntered) {
    WizardState sw;
    sw.SymptomCode = std::string(script.code);
    sw.WizardStep = step.step;
    sw.ExpectedTestPoint = {step.zone, std::string(step.port)};
    sw.ExpectedButton = std::string(step.expectedButton);
    sw.ExpectedDevice = std::string(step.device);
    sw.ValueEntered = valueEntered;
    return sw;
}

Instrument InstrumentFor(std::string_view device) {
    return device == "Voltage" ? Instrument::VoltageProbes
                               : device == "Current" ? Instrument::AmpProbe : Instrument::Transducer;
}

// A walk through one script with readings from the input.
void WalkScript(FuzzedDataProvider& in) {
    const auto scripts = SymptomScripts();
    const SymptomScript& script = scripts[in.ConsumeIntegralInRange<std::size_t>(0, scripts.size() - 1)];
    if (script.steps.empty()) {
        FUZZ_CHECK(!ComponentText(script.diagnosis).empty(), Quoted(script.code) + " names no component");
        return;
    }
    const ScriptStep* step = &script.steps.front();
    for (int taken = 0; taken < 12 && step; ++taken) {
        // The measurement the step asks for passes.
        const Instrument instrument = InstrumentFor(step->device);
        const std::string_view button = step->expectedButton == "NA" ? std::string_view{} : step->expectedButton;
        const bool transducer = instrument == Instrument::Transducer;
        const Measurement asked{instrument, transducer ? std::int16_t{0} : step->zone,
                                transducer ? step->port : std::string_view{}, button};
        const WizardState sw = StateFor(script, *step, true);
        FUZZ_CHECK(CheckStep(sw, asked) == StepCheck::Passed,
                   Quoted(script.code) + " step " + std::to_string(step->step) + " refuses what it asks for");
        CheckStepOf(sw, asked);

        const std::int16_t reading = in.ConsumeBool() && !step->readings.empty()
                                         ? step->readings[in.ConsumeIntegralInRange<std::size_t>(
                                                              0, step->readings.size() - 1)].value
                                         : EnteredValue(in.ConsumeRandomLengthString(6));
        const std::optional<Outcome> outcome = OutcomeFor(script.code, step->step, reading);
        FUZZ_CHECK(outcome.has_value(), Quoted(script.code) + " has no step " + std::to_string(step->step));
        switch (outcome->next) {
            case Next::Step: {
                const ScriptStep* next = FindStep(script.code, outcome->step);
                FUZZ_CHECK(next && next != step, Quoted(script.code) + " step " + std::to_string(step->step) +
                                                     " leads to step " + std::to_string(outcome->step) +
                                                     ", which it has not");
                step = next;
                break;
            }
            case Next::Diagnose:
                FUZZ_CHECK(!ComponentText(outcome->component).empty(),
                           "component " + Quoted(outcome->component) + " has no name");
                FUZZ_CHECK(BadComponentMessage(outcome->component) ==
                               std::string(kBadComponentFound) + std::string(ComponentText(outcome->component)),
                           "message for " + Quoted(outcome->component));
                return;
            case Next::BadReading:
            case Next::WrongSymptom:
                // The same step again: the input decides whether to go on.
                if (in.ConsumeBool()) return;
                break;
        }
    }
}

}  // namespace
}  // namespace voltaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltaris;
    FuzzedDataProvider in(data, size);
    CheckText(in.ConsumeRandomLengthString(10));
    TypeKeys(in);

    // Any state and any measurement.
    std::string code, button, device, port, pressed;
    WizardState sw;
    sw.SymptomCode = std::string(Pick(in, {"NoIn", "InOutOnce", ""}, code));
    sw.WizardStep = in.ConsumeFloatingPoint<float>();
    sw.ExpectedTestPoint.zone = in.ConsumeIntegralInRange<std::int16_t>(-2, 45);
    sw.ExpectedTestPoint.port = std::string(Pick(in, {"P", "A", "B", ""}, port));
    sw.ExpectedButton = std::string(Pick(in, {"In", "Out", "Stop", "NA"}, button));
    sw.ExpectedDevice = std::string(Pick(in, {"Voltage", "Current", "Pressure", ""}, device));
    sw.ValueEntered = in.ConsumeBool();
    std::string otherPort;
    static constexpr Instrument kInstruments[] = {Instrument::None, Instrument::VoltageProbes, Instrument::AmpProbe,
                                                  Instrument::Transducer};
    Measurement m{kInstruments[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kInstruments) - 1)],
                  in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int16_t>(-2, 45) : in.ConsumeIntegral<std::int16_t>(),
                  Pick(in, {"P", "A", "B", ""}, otherPort), Pick(in, {"In", "Out", "Stop", ""}, pressed)};
    CheckStepOf(sw, m);
    // No step of this name: no outcome, whatever the reading.
    if (!FindStep(sw.SymptomCode, sw.WizardStep))
        FUZZ_CHECK(!OutcomeFor(sw.SymptomCode, sw.WizardStep, in.ConsumeIntegral<std::int16_t>()),
                   "an outcome for step " + std::to_string(sw.WizardStep) + " of " + Quoted(sw.SymptomCode));

    WalkScript(in);
    return 0;
}
