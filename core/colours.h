#pragma once
// The colours the program draws in, written &HBBGGRR: blue, green, red
// from the high byte down.

#include <cstdint>

namespace voltaris {

inline constexpr std::uint32_t kLightGrey = 0xC0C0C0;   // backs of windows, panels and boxes; a state off
inline constexpr std::uint32_t kLightGreen = 0xC0FFC0;  // a state on
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kPathGreen = 0x00FF00;   // the live path on the schematic
inline constexpr std::uint32_t kGreen = 0x00FF00;       // a wire's number, a valid place
inline constexpr std::uint32_t kRed = 0x0000FF;         // lamps, warnings, the meter's digits
inline constexpr std::uint32_t kNavy = 0x800000;        // the main window's status texts

}  // namespace voltaris
