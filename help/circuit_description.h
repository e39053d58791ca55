#pragma once
// "Circuit Description.txt": the words the main window shows about the
// circuit, and its cut into the three sections a push button brings up.
// The file is single-byte text; a position in it is a character.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace voltaris {

inline constexpr std::string_view kCircuitDescriptionName = "Circuit Description.txt";

// The markers, in the order they must stand; the first occurrence counts.
inline constexpr std::string_view kAbbreviationMarker = "Abreviation Definitions:";
inline constexpr std::string_view kInMarker = "Circuit Logic: Direction = IN";
inline constexpr std::string_view kStopMarker = "Circuit Logic: STOP";
inline constexpr std::string_view kOutMarker = "Circuit Logic: Direction = OUT";
// Positions are 16-bit signed numbers counted from 1: a marker must begin
// within this many characters.
inline constexpr std::size_t kMarkerReach = 32767;

inline constexpr std::string_view kDescriptionWithFault =
    "Cannot display circuit description when a fault has been invoked.";
inline constexpr std::string_view kDescriptionUnreadable = "Circuit Logic cannot be read.";

// The sections in the order they are cut. A cut that fails leaves its
// section and the ones after it empty; those before it are kept.
struct DescriptionSections {
    std::optional<std::string> in;
    std::optional<std::string> stop;
    std::optional<std::string> out;
    bool complete() const { return in && stop && out; }
};

// Each section runs from its marker up to the character before the next
// one; the Out section runs to the end of the text.
DescriptionSections CutCircuitDescription(std::string_view text);

// A description is a few kilobytes; a file beyond this is not read, so
// no resize of the main window waits on it.
inline constexpr std::size_t kMaxDescriptionBytes = 1 << 20;
inline constexpr std::string_view kDescriptionTooLarge =
    "Circuit Logic cannot be read.\r\n\"Circuit Description.txt\" is larger than 1 MB, which no circuit "
    "description is.";

// The whole file as it is; none when it is missing, cannot be read or
// holds more than kMaxDescriptionBytes (`tooLarge` then says so).
std::optional<std::string> ReadWholeFile(const std::string& path, bool* tooLarge = nullptr);

// Single-byte text of the Windows Western code page (1252) as UTF-8.
std::string CodePageToUtf8(std::string_view text);

}  // namespace voltaris
