// Fuzz target: the circuit description's cut into the In, Stop and Out
// sections.
//
// Each input is cut twice: as the text itself, and with a run of blanks
// put into it so that its markers stand near the 32767-character reach
// while the input stays small. The first four bytes say how many blanks
// (a little-endian 16-bit count) and where (16 bits, past the header,
// cut to the text's length). Sections, when cut, start with their marker
// at its first occurrence, follow each other with nothing lost between
// them and end with the text; each is cut exactly when every marker
// found begins within the reach and the markers before it stand in order.
// The file read whole gives the text back, and UTF-8 of the sections is
// the UTF-8 of the text they cover.

#include <string>

#include "fuzz/fuzz_support.h"
#include "help/circuit_description.h"

namespace voltaris {
namespace {

using fuzz::Quoted;

constexpr std::size_t kMissing = std::string_view::npos;

std::string Where(std::size_t at) { return at == kMissing ? "missing" : "at " + std::to_string(at); }

std::string Excerpt(std::string_view text) {
    return text.size() <= 200 ? Quoted(text) : Quoted(text.substr(0, 200)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void CheckSection(const char* which, std::string_view text, const std::optional<std::string>& section,
                  std::string_view marker, std::size_t at, std::size_t endsAt) {
    FUZZ_CHECK(section->starts_with(marker), std::string(which) + " section " + Excerpt(*section) +
                                                 " does not start with " + Quoted(marker));
    FUZZ_CHECK(at != kMissing && text.compare(at, section->size(), *section) == 0,
               std::string(which) + " section " + Excerpt(*section) + " is not the text at its marker, " + Where(at));
    FUZZ_CHECK(at + section->size() == endsAt, std::string(which) + " section from " + std::to_string(at) + " ends at " +
                                                   std::to_string(at + section->size()) + ", not at " +
                                                   std::to_string(endsAt));
}

void CheckCut(std::string_view text) {
    const DescriptionSections cut = CutCircuitDescription(text);
    const std::size_t abbreviations = text.find(kAbbreviationMarker);
    const std::size_t in = text.find(kInMarker);
    const std::size_t stop = text.find(kStopMarker);
    const std::size_t out = text.find(kOutMarker);
    const std::string where = "markers " + Where(abbreviations) + ", " + Where(in) + ", " + Where(stop) + ", " +
                              Where(out) + " in " + std::to_string(text.size()) + " characters";

    // What may be cut: a marker past the reach stops the whole cut.
    bool inReach = true;
    for (const std::size_t at : {abbreviations, in, stop, out})
        if (at != kMissing && at + 1 > kMarkerReach) inReach = false;
    const bool cutIn = inReach && abbreviations != kMissing && in != kMissing && abbreviations < in &&
                       stop != kMissing && in < stop;
    const bool cutStop = cutIn && out != kMissing && stop < out;
    FUZZ_CHECK(cut.in.has_value() == cutIn && cut.stop.has_value() == cutStop && cut.out.has_value() == cutStop,
               std::string("cut ") + (cut.in ? "in " : "") + (cut.stop ? "stop " : "") + (cut.out ? "out " : "") +
                   "with " + where);
    FUZZ_CHECK(cut.complete() == cutStop, "complete() disagrees with the sections cut");
    if (cut.in) CheckSection("In", text, cut.in, kInMarker, in, stop);
    if (cut.stop) CheckSection("Stop", text, cut.stop, kStopMarker, stop, out);
    if (cut.out) CheckSection("Out", text, cut.out, kOutMarker, out, text.size());
    if (cut.complete()) {
        // Byte by byte, so the sections' UTF-8 is that of the text they cover.
        const std::string joined = CodePageToUtf8(*cut.in) + CodePageToUtf8(*cut.stop) + CodePageToUtf8(*cut.out);
        FUZZ_CHECK(joined == CodePageToUtf8(text.substr(in)), "the sections' UTF-8 differs from the text's");
    }
}

// UTF-8 of single bytes: one code point a byte; below 0x80 and from 0xA0
// the byte's own, between them one above 0x7F (a sign of the code page).
void CheckUtf8(std::string_view text) {
    const std::string utf8 = CodePageToUtf8(text);
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = at < utf8.size() ? static_cast<unsigned char>(utf8[at]) : 0;
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
        FUZZ_CHECK(length != 0 && at + length <= utf8.size(), "UTF-8 of " + Excerpt(text) + " breaks at byte " +
                                                                  std::to_string(at));
        char32_t c = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(utf8[at + k]);
            FUZZ_CHECK((b & 0xC0) == 0x80, "UTF-8 of " + Excerpt(text) + " breaks at byte " + std::to_string(at + k));
            c = c << 6 | (b & 0x3F);
        }
        FUZZ_CHECK(length == 1 || c >= (length == 2 ? 0x80u : 0x800u), "an overlong form in the UTF-8 of " + Excerpt(text));
        at += length;
        const auto byte = static_cast<unsigned char>(text[i]);
        FUZZ_CHECK(byte >= 0x80 && byte < 0xA0 ? c >= 0x80 : c == byte,
                   "byte " + std::to_string(byte) + " became code point " + std::to_string(c));
    }
    FUZZ_CHECK(at == utf8.size(), "UTF-8 of " + Excerpt(text) + " is longer than its characters");
}

void CheckFile(std::string_view text) {
    const std::string path = fuzz::TempFolder() + std::string(kCircuitDescriptionName);
    fuzz::WriteFile(path, text);
    const std::optional<std::string> read = ReadWholeFile(path);
    FUZZ_CHECK(read && *read == text, "the file of " + std::to_string(text.size()) + " bytes read back as " +
                                          (read ? Excerpt(*read) : std::string("nothing")));
}

}  // namespace
}  // namespace voltaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltaris;
    const std::string_view bytes = fuzz::AsText(data, size);
    CheckCut(bytes);
    CheckUtf8(bytes);
    CheckFile(bytes);
    if (size < 4) return 0;
    const std::size_t blanks = data[0] | data[1] << 8;
    const std::string_view rest = bytes.substr(4);
    const std::size_t at = std::min<std::size_t>(data[2] | data[3] << 8, rest.size());
    std::string text;
    text.reserve(rest.size() + blanks);
    text.append(rest.substr(0, at)).append(blanks, ' ').append(rest.substr(at));
    CheckCut(text);
    return 0;
}
