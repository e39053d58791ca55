#pragma once
// Entries of "Error.log" in the program's folder. The log only grows.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace voltaris {

inline constexpr std::string_view kErrorLogName = "Error.log";

// The three lines and the empty one, with CR LF line ends.
std::string ErrorLogEntry(std::string_view tag, long number, std::string_view description);

// Appends at the end of the file, whatever its length, and writes the entry
// whole or not at all; every failure is swallowed, since the user has
// already seen the message.
void AppendErrorLog(const std::string& appFolder, std::string_view entry) noexcept;

namespace detail {

using WriteFn = ssize_t (*)(int fd, const void* data, std::size_t size);

// Appends `entry` to the open log `fd` with one call of `write` (again on
// EINTR); a short or failed write cuts the file back to its length before.
// True when the entry landed whole. AppendErrorLog passes ::write.
bool AppendWhole(int fd, std::string_view entry, WriteFn write) noexcept;

}  // namespace detail

}  // namespace voltaris
