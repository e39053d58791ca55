#pragma once
// Entries of "Error.log" in the program's folder. The log only grows.

#include <string>
#include <string_view>

namespace voltaris {

inline constexpr std::string_view kErrorLogName = "Error.log";

// The three lines and the empty one, with CR LF line ends.
std::string ErrorLogEntry(std::string_view tag, long number, std::string_view description);

// Appends at the end of the file, whatever its length; every failure is
// swallowed, since the user has already seen the message.
void AppendErrorLog(const std::string& appFolder, std::string_view entry) noexcept;

}  // namespace voltaris
