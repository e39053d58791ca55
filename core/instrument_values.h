#pragma once
// What the test instruments hold between events: where each one is, and
// what the meter is set to. Survives the closing of any window.

#include <cstdint>
#include <string>
#include <string_view>

namespace voltaris {

// The instrument in use. Choosing one puts the others away.
enum class Instrument { None, VoltageProbes, AmpProbe, Transducer };

// Its short name, as the menus' items are named after it: "Probes", "AP",
// "PT"; empty for none.
constexpr std::string_view InstrumentName(Instrument i) {
    switch (i) {
        case Instrument::VoltageProbes: return "Probes";
        case Instrument::AmpProbe: return "AP";
        case Instrument::Transducer: return "PT";
        case Instrument::None: break;
    }
    return {};
}

struct InstrumentValues {
    Instrument ActiveInstrument = Instrument::None;
    float ProbeX = 0;              // hot spot of the electrical probe in picES, twips
    float ProbeY = 0;
    bool WireNumbersShown = false;
    float TransducerX = 0;         // hot spot of the transducer in picHS, twips
    float TransducerY = 0;
    std::string TransducerPort;    // "P", "A", "B" or empty
    std::int16_t PortPressure = 0; // PSI
    std::int16_t DialPosition = 0; // 0 OFF to 7
};

}  // namespace voltaris
