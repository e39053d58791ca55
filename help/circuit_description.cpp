#include "help/circuit_description.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "core/code_page.h"

namespace voltaris {
namespace {

constexpr std::size_t kMissing = std::string_view::npos;

// The text between two markers; none when the end stands before the start
// (or is missing), as a negative length would be.
std::optional<std::string> Between(std::string_view text, std::size_t from, std::size_t to) {
    if (from == kMissing || to == kMissing || to < from) return std::nullopt;
    return std::string(text.substr(from, to - from));
}

}  // namespace

DescriptionSections CutCircuitDescription(std::string_view text) {
    DescriptionSections cut;
    const std::size_t abbreviations = text.find(kAbbreviationMarker);
    const std::size_t in = text.find(kInMarker);
    const std::size_t stop = text.find(kStopMarker);
    const std::size_t out = text.find(kOutMarker);
    for (const std::size_t at : {abbreviations, in, stop, out})
        if (at != kMissing && at >= kMarkerReach) return cut;
    if (abbreviations == kMissing || in == kMissing || abbreviations > in) return cut;
    cut.in = Between(text, in, stop);
    if (!cut.in) return cut;
    cut.stop = Between(text, stop, out);
    if (!cut.stop) return cut;
    cut.out = std::string(text.substr(out));
    return cut;
}

std::optional<std::string> ReadWholeFile(const std::string& path, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    // Non-blocking, so a FIFO in the file's place cannot hang the start-up;
    // only a plain file is read, since a device need never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;  // a folder of that name, a FIFO, a device
    }
    const auto large = [&] {
        ::close(fd);
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxDescriptionBytes) return large();
    std::string text;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;  // an I/O error
        }
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        if (text.size() > kMaxDescriptionBytes) return large();  // grown since it was looked at
    }
    ::close(fd);
    return text;
}

std::string CodePageToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        AppendUtf8(out, CodePageChar(byte));
    }
    return out;
}

}  // namespace voltaris
