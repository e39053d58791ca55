/*
 * Reads, checks and writes the Test Master credential. LoadCredential reads "Admin.txt" up to a
 * size cap and passes the bytes to ParseCredential, which picks the scrambled or hashed form and
 * on refusal returns a credential holding only a problem word. VerifyPassword checks typed text
 * against either form through SameBytes. HashedPasswordLine makes the hashed line from a getrandom
 * salt and the library's PBKDF2. Hex helpers serve both the reading and the writing paths.
 */
#include "testmaster/password_store.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string.h>  // explicit_bzero

#include <cerrno>
#include <charconv>

#include "core/code_page.h"

namespace voltaris {

namespace {

// A password file is one short line; anything longer is not one of ours.
constexpr std::size_t kMaxFileBytes = 4096;

constexpr char kHexDigits[] = "0123456789abcdef";

// Accepts both cases on reading, while AppendHex writes lowercase.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool AllHex(std::string_view s) {
    for (char c : s)
        if (HexValue(c) < 0) return false;
    return true;
}

// Pairs of hex digits into bytes; false for an odd count or a non-digit.
bool DecodeHex(std::string_view s, std::vector<std::uint8_t>& out) {
    // For "a5": 10*16+5 = 165.
    if (s.size() % 2 != 0 || !AllHex(s)) return false;
    out.clear();
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(HexValue(s[i]) * 16 + HexValue(s[i + 1])));
    return true;
}

void AppendHex(std::string& out, std::uint8_t byte) {
    // 0x3C gives '3' then 'c'.
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// An empty string counts as blank, so an empty file is refused as "empty".
bool IsBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
    return true;
}

// Every rejection goes through here with only the problem word set.
TestMasterCredential Refused(const char* problem) {
    TestMasterCredential c;
    c.problem = problem;
    return c;
}

// Equal bytes, in a time that depends on the count only: the loop has no
// early exit, and the volatile reads keep the compiler from adding one.
bool SameBytes(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const volatile std::uint8_t*>(a);
    const auto* y = static_cast<const volatile std::uint8_t*>(b);
    std::uint8_t differ = 0;
    // Any differing bit survives the OR, and the loop always runs all count bytes.
    for (std::size_t i = 0; i < count; ++i) differ = static_cast<std::uint8_t>(differ | (x[i] ^ y[i]));
    return differ == 0;
}

// Every byte from the kernel's generator, or false.
bool RandomBytes(std::span<std::uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
        // Flags 0 read the kernel's urandom source; a short read loops for the rest.
        const ssize_t n = ::getrandom(out.data() + got, out.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero is treated as failure, so the loop cannot spin forever.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TestMasterCredential ParseScrambled(std::string_view digits) {
    std::vector<std::uint8_t> bytes;
    if (!DecodeHex(digits, bytes)) return Refused("damaged");
    TestMasterCredential c;
    c.form = TestMasterCredential::Form::Scrambled;
    c.password.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        // Each stored byte exclusive-or'ed with the mask gives the character.
        const auto ch = static_cast<std::uint8_t>(b ^ kScrambleMask);
        // Nobody types a control character into the password box: a file
        // that holds one is garbage, not a password, and is told so.
        if (ch < 0x20 || ch == 0x7F) return Refused("damaged");
        c.password += static_cast<char>(ch);
    }
    return c;
}

TestMasterCredential ParseHashed(std::string_view line) {
    // Only one line end is removed; a second stays in the hash field and fails its hex check.
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with('\n'))
        line.remove_suffix(1);

    std::string_view fields[4];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t colon = line.find(':', start);
        // Checked before storing, so fields[] never overruns its four slots.
        if (count == 4) return Refused("damaged");  // a fifth field
        // With no colon left, substr takes the rest of the line.
        fields[count++] = line.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // For "a:b:c" count is 3 and the line is refused.
    if (count != 4 || fields[0] != kPasswordScheme) return Refused("damaged");

    const std::string_view work = fields[1];
    // Digits only, and in the one form the program writes: "0600000" is
    // no work factor of ours.
    if (work.empty() || work.find_first_not_of("0123456789") != std::string_view::npos || work.front() == '0')
        return Refused("damaged");
    std::uint32_t workFactor = 0;
    const auto [end, ec] = std::from_chars(work.data(), work.data() + work.size(), workFactor);
    // A value too big for 32 bits fails in from_chars.
    if (ec != std::errc{} || end != work.data() + work.size() || workFactor < kMinWorkFactor ||
        workFactor > kMaxWorkFactor)
        return Refused("damaged");

    TestMasterCredential c;
    // 2*16 = 32 hex digits of salt, then 2*32 = 64 of hash.
    if (fields[2].size() != 2 * kSaltBytes || !DecodeHex(fields[2], c.salt)) return Refused("damaged");
    if (fields[3].size() != 2 * kHashBytes || !DecodeHex(fields[3], c.hash)) return Refused("damaged");
    c.form = TestMasterCredential::Form::Hashed;
    c.workFactor = workFactor;
    return c;
}

}  // namespace

std::optional<std::string> SingleByteText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        // nullopt on the first bad sequence; nothing partial is returned.
        if (!c) return std::nullopt;
        const std::optional<std::uint8_t> b = CodePageByte(*c);
        if (!b) return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

TestMasterCredential ParseCredential(std::string_view content) {
    if (IsBlank(content)) return Refused("empty");
    // A NUL byte is never text and would mislead any C-string use.
    if (content.find('\0') != std::string_view::npos) return Refused("damaged");
    // The hashed line holds ':' and letters past 'f', so it never passes AllHex. A scrambled file
    // ending in a line end is not all hex either, goes to ParseHashed and is refused.
    if (AllHex(content)) return ParseScrambled(content);
    return ParseHashed(content);
}

TestMasterCredential LoadCredential(const std::string& appFolder) {
    const std::string path = appFolder + std::string(kPasswordFileName);
    // An embedded NUL would cut the path short in open().
    if (path.find('\0') != std::string::npos) return Refused("missing");
    // Non-blocking, so a FIFO in the file's place cannot hang the start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // Only a missing file or path part counts as "missing"; any other error is "unreadable".
    if (fd < 0) return Refused(errno == ENOENT || errno == ENOTDIR ? "missing" : "unreadable");
    struct stat st {};
    // Directories, FIFOs and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refused("unreadable");
    }
    // One byte more than the cap tells a long file from one of exactly the cap.
    std::string content(kMaxFileBytes + 1, '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return Refused("unreadable");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // With a cap of 4096, a read of 4097 bytes means the file is longer.
    if (got > kMaxFileBytes) return Refused("damaged");
    content.resize(got);
    return ParseCredential(content);
}

bool VerifyPassword(const TestMasterCredential& credential, std::string_view password, CryptoLibrary& crypto) {
    switch (credential.form) {
        case TestMasterCredential::Form::None: return false;
        case TestMasterCredential::Form::Scrambled: {
            // The stored characters are single bytes; what was typed is UTF-8.
            const std::optional<std::string> typed = SingleByteText(password);
            // Lengths are checked before SameBytes, since it compares a fixed count.
            return typed && typed->size() == credential.password.size() &&
                   SameBytes(typed->data(), credential.password.data(), typed->size());
        }
        case TestMasterCredential::Form::Hashed: {
            // Ensures the fixed-size compare below reads only stored bytes.
            if (credential.hash.size() != kHashBytes) return false;
            std::uint8_t derived[kHashBytes];
            // Wiped whatever the library left in it, a refusal included.
            const bool same = crypto.Pbkdf2Sha256(password, credential.salt, credential.workFactor, derived) &&
                              SameBytes(derived, credential.hash.data(), kHashBytes);
            ::explicit_bzero(derived, sizeof derived);
            return same;
        }
    }
    return false;
}

std::string HashedPasswordLine(std::string_view password, CryptoLibrary& crypto) {
    std::uint8_t salt[kSaltBytes];
    // No salt means no line; the library is then not called at all.
    if (!RandomBytes(salt)) return {};
    return HashedPasswordLine(password, salt, kPasswordWorkFactor, crypto);
}

std::string HashedPasswordLine(std::string_view password, std::span<const std::uint8_t> salt,
                               std::uint32_t workFactor, CryptoLibrary& crypto) {
    std::uint8_t hash[kHashBytes];
    if (!crypto.Pbkdf2Sha256(password, salt, workFactor, hash)) {
        ::explicit_bzero(hash, sizeof hash);
        return {};
    }
    // Written in the field order ParseHashed reads back.
    std::string line(kPasswordScheme);
    line += ':';
    line += std::to_string(workFactor);
    line += ':';
    for (std::uint8_t b : salt) AppendHex(line, b);
    line += ':';
    for (std::uint8_t b : hash) AppendHex(line, b);
    ::explicit_bzero(hash, sizeof hash);
    return line;
}

std::string ScrambledPasswordText(std::string_view password) {
    std::string text;
    text.reserve(2 * password.size());
    // Each char is taken as an unsigned byte, so bytes above 0x7F are kept.
    for (char c : password) AppendHex(text, static_cast<std::uint8_t>(c) ^ kScrambleMask);
    return text;
}

}  // namespace voltaris
