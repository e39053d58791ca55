#pragma once
// What the test instruments hold between events: where each one is, and
// what the meter is set to. Survives the closing of any window.

#include <cstdint>
#include <string>

namespace voltaris {

struct InstrumentValues {
    std::string ActiveInstrument;  // "Probes", "AP", "PT" or empty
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
