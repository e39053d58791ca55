#pragma once
// The single-byte text of the Windows Western code page (1252), which the
// circuit description and old password files are written in, and the
// strict UTF-8 the program reads and shows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voltaris {

// The character a byte of code page 1252 stands for; the five bytes it
// leaves unassigned stand for the C1 controls of the same number, as
// Windows reads them.
char32_t CodePageChar(std::uint8_t byte);
// The byte of code page 1252 for a character; none when it has none.
std::optional<std::uint8_t> CodePageByte(char32_t c);

// The next code point of `s` from `at`, strictly (no overlong forms, no
// surrogates, nothing beyond U+10FFFF); nullopt when malformed. `at`
// moves past what was read.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& at);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace voltaris
