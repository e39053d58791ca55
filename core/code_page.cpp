/*
 * Converts between single bytes of code page 1252 and Unicode code points, and reads and writes
 * UTF-8 one code point at a time. Bytes outside 0x80 to 0x9F map to the code point of the same
 * value. Inside that range a 32-entry table gives the character, and the reverse direction scans
 * the same table.
 */
#include "core/code_page.h"

#include <array>

namespace voltaris {
namespace {

// 0x80 to 0x9F of code page 1252.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t CodePageChar(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

std::optional<std::uint8_t> CodePageByte(char32_t c) {
    // Only the 0x80 to 0x9F range needs the table; a code point there that the table does not hold
    // gets no byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

// The caller must keep at below s.size(), since the lead byte is read without a bounds check.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(s[at++]);
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t c = 0;
    // C0 and C1 are refused as leads because they could only start overlong two-byte forms, and F5
    // and above could only give values beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // On any failure at has already moved past the lead and every continuation byte read so far,
    // including one that failed the 10xxxxxx test.
    if (s.size() - at < extra) return std::nullopt;
    for (std::size_t i = 0; i < extra; ++i) {
        const auto b = static_cast<std::uint8_t>(s[at++]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        // For E2 82 AC: the lead gives 0x2, then 0x2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2C =
        // 0x20AC.
        c = c << 6 | (b & 0x3F);
    }
    // Each length has a smallest legal value, which rejects overlong forms: E0 80 80 decodes to 0,
    // which is below 0x800, so it returns nullopt.
    constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

// The byte count follows c's range: one byte below 0x80, two below 0x800, three below 0x10000,
// otherwise four.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace voltaris
