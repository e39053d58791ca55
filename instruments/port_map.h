#pragma once
// The test ports of the hydraulic schematic and the pressure each one
// carries for a state of the circuit.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/circuit_state.h"

namespace voltaris {

inline constexpr std::int16_t kSystemPressure = 200;  // PSI

struct TestPort {
    std::string_view port;  // "A", "B", "P"
    int xLo, xHi, yLo, yHi; // hot spot of the transducer in picHS, twips, inclusive
    std::string_view place; // where it lies in the drawing, for a screen reader
};

// In the order tested.
std::span<const TestPort> TestPorts();

// The port under the transducer's hot spot; empty when it is on none. The
// first port whose X range holds `x` is the only one tried.
std::string_view PortAt(float x, float y);

// Pressure at `port` for the circuit state; `previous` is the pressure
// read before, which a Stop held while the cylinder runs in leaves standing.
std::int16_t ComputePortPressure(const CircuitState& s, std::string_view port, std::int16_t previous);

}  // namespace voltaris
