#pragma once
// Status texts that more than one place of the program shows.

#include <string_view>

namespace voltaris {

inline constexpr std::string_view kCircuitDormant = "Circuit Dormant";
inline constexpr std::string_view kCircuitReady = "Circuit Ready";
inline constexpr std::string_view kNoFaultGenerated = "No Fault Generated";
inline constexpr std::string_view kRandomFaultGenerated = "Random Fault Generated";

}  // namespace voltaris
