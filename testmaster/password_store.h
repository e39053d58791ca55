#pragma once
// The Test Master password as "Admin.txt" keeps it: one line
// "pbkdf2-sha256:<work factor>:<32 hex digits of salt>:<64 hex digits of
// hash>" (PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes, a fresh
// 16-byte salt at every save), or, in files from older installations, the
// scrambled form: two hexadecimal digits per character, each byte
// exclusive-or'ed with kScrambleMask. Plain C++, no windows; the hash is
// libcrypto's, opened on first use (testmaster/crypto_library.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/testmaster_values.h"
#include "testmaster/crypto_library.h"

namespace voltaris {

inline constexpr std::string_view kPasswordFileName = "Admin.txt";
inline constexpr std::string_view kPasswordScheme = "pbkdf2-sha256";
inline constexpr std::uint32_t kPasswordWorkFactor = 600000;
inline constexpr std::uint32_t kMinWorkFactor = 100000;
// One check at the ceiling takes about a quarter of a second here (more on
// a loaded machine); the windows run it off their thread.
inline constexpr std::uint32_t kMaxWorkFactor = 1000000;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kHashBytes = 32;
// The one-byte mask of the scrambled form.
inline constexpr std::uint8_t kScrambleMask = 0x5A;

// The content of a password file, strictly: the scrambled form is hex
// digits only, an even number of them; the hashed form is exactly the line
// above (an optional trailing LF or CR LF allowed), with the scheme name,
// a work factor from kMinWorkFactor to kMaxWorkFactor written as the
// program writes it (no leading zero), and salt and hash
// of their lengths in hex digits. Anything else is None with "empty" or
// "damaged".
TestMasterCredential ParseCredential(std::string_view content);

// Reads `appFolder` + "Admin.txt"; a file that is missing or cannot be
// read gives None with "missing" or "unreadable".
TestMasterCredential LoadCredential(const std::string& appFolder);

// `utf8` in the single-byte code page the scrambled form was written in
// (Windows-1252, whose upper half is Latin-1 but for 0x80 to 0x9F);
// nullopt for malformed UTF-8 or a character that has no byte there.
std::optional<std::string> SingleByteText(std::string_view utf8);

// True when `password` (UTF-8, as typed) is the Test Master password:
// exactly, case and all, in the stored single-byte characters for the
// scrambled form; by hashing with the stored work factor and salt
// and comparing in constant time for the hashed form. Never for None, and
// never for the hashed form when the library cannot be had (its Failure()
// says why).
bool VerifyPassword(const TestMasterCredential& credential, std::string_view password,
                    CryptoLibrary& crypto = SystemCryptoLibrary());

// The hashed-form line (no line end) of `password` with a fresh salt from
// getrandom(2); empty when no random bytes could be had or the library
// cannot be had.
std::string HashedPasswordLine(std::string_view password, CryptoLibrary& crypto = SystemCryptoLibrary());
// The same with a given salt and work factor. Any salt and any work factor
// from 1 are hashed (for known answers and timings); ParseCredential reads
// back only a kSaltBytes salt and a work factor within the limits. Empty
// when the hash cannot be computed.
std::string HashedPasswordLine(std::string_view password, std::span<const std::uint8_t> salt,
                               std::uint32_t workFactor, CryptoLibrary& crypto = SystemCryptoLibrary());

// The scrambled form of a password of single-byte characters (for tests
// and for reading old installations).
std::string ScrambledPasswordText(std::string_view password);

}  // namespace voltaris
