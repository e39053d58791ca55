#include "instruments/port_map.h"

#include <array>

#include "core/fault_catalogue.h"
#include "core/zone_map.h"

namespace voltaris {
namespace {

// clang-format off
constexpr std::array<TestPort, 3> kPorts{{
    {"A", 1140, 1245,  615,  765, "line A, at the cylinder's left end"},
    {"B", 3240, 3345,  615,  765, "line B, at the cylinder's right end"},
    {"P", 1455, 1575, 2205, 2370, "the pump line below the valve"},
}};
// clang-format on

}  // namespace

std::span<const TestPort> TestPorts() { return kPorts; }

std::string_view PortAt(float x, float y) {
    for (const TestPort& p : kPorts) {
        if (!Within(x, p.xLo, p.xHi)) continue;
        return Within(y, p.yLo, p.yHi) ? p.port : std::string_view{};
    }
    return {};
}

std::int16_t ComputePortPressure(const CircuitState& s, std::string_view port, std::int16_t previous) {
    const bool a = port == "A", b = port == "B", p = port == "P";
    std::int16_t psi = 0;
    if (s.MovingIn) {
        // Pump to B drives the rod in.
        if (b || p) psi = s.PB1Closed ? kSystemPressure : previous;
        // Without its seal-in, R1 drops and B loses pressure once In lets go.
        if (s.FaultCode == CatalogueCode("R1.1.PC") && !s.PB2Closed && b) psi = 0;
    } else if (s.MovingOut) {
        psi = a || p ? kSystemPressure : 0;
        if (s.FaultCode == CatalogueCode("R2.1.PC") && !s.PB3Closed && a) psi = 0;
    } else {
        // Spring-centred valve: only the pump line is under pressure.
        psi = p ? kSystemPressure : 0;
    }
    // A stuck spool stays shifted the way the cylinder last moved.
    if (s.FaultCode == CatalogueCode("Valve.Spool")) {
        if (s.LastMotion == "In") psi = b || p ? kSystemPressure : 0;
        else if (s.LastMotion == "Out") psi = a || p ? kSystemPressure : 0;
    }
    return psi;
}

}  // namespace voltaris
