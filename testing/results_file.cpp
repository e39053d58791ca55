#include "testing/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/code_page.h"
#include "core/fault_catalogue.h"

namespace voltaris {

namespace detail {

int WriteAllAt(int fd, std::string_view data, off_t offset, PwriteFn pwrite) noexcept {
    while (!data.empty()) {
        const ssize_t n = pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A call that writes nothing would loop for ever.
        if (n == 0) return EIO;
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return 0;
}

}  // namespace detail

namespace {

constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kResultWidth = 10;
constexpr std::size_t kTimeWidth = 10;
constexpr std::size_t kTotalsArea = kTotalsFieldSize * kTotalsFieldCount;

WriteError ErrorOf(int number) { return {number, std::system_category().message(number)}; }

// One text at a 1-based position, cut to its field so it never runs into
// the next one.
struct Piece {
    std::int32_t position;
    std::string_view text;
    std::size_t width;
};

// The whole write of one moment: every piece, then the data to the disk
// before the file is closed. With `size` >= 0 the file is also cut to it;
// `exclusive` creates a new file or none.
std::optional<WriteError> WritePieces(const std::string& path, const Piece* pieces, std::size_t count,
                                      off_t size = -1, bool exclusive = false) {
    if (path.find('\0') != std::string::npos) return ErrorOf(EINVAL);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : 0), 0644);
    if (fd < 0) return ErrorOf(errno);
    int failure = 0;
    for (std::size_t i = 0; i < count && failure == 0; ++i) {
        const Piece& p = pieces[i];
        const std::string_view text = p.text.substr(0, std::min(p.text.size(), p.width));
        failure = detail::WriteAllAt(fd, text, static_cast<off_t>(p.position) - 1, ::pwrite);
    }
    if (failure == 0 && size >= 0 && ::ftruncate(fd, size) != 0) failure = errno;
    if (failure == 0 && ::fdatasync(fd) != 0) failure = errno;
    // A failed close may mean the data never reached the disk.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        // A new file that could not be filled (a full disk) goes again; only
        // this call made it.
        if (exclusive) ::unlink(path.c_str());
        return ErrorOf(failure);
    }
    return std::nullopt;
}

std::string CountText(int n) { return std::to_string(std::max(n, 0)); }

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    const std::string_view end = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(end[i]) != lower(tail[i])) return false;
    }
    return true;
}

std::string TrimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// The first 1110 bytes of the file, blanks past its end; nothing is read
// beyond what the file holds. Empty when it cannot be opened.
std::optional<std::string> ReadBlock(const std::string& path) {
    if (path.find('\0') != std::string::npos) return std::nullopt;
    // Non-blocking, so a pipe under a results name cannot hang the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string block(kResultsFileSize, ' ');
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(st.st_size, kResultsFileSize));
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(fd, block.data() + got, want - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a file cut short meanwhile: the rest stays blank
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return block;
}

}  // namespace

std::optional<WriteError> CreateBlankResults(const std::string& path) {
    const std::string blanks(kResultsFileSize, ' ');
    const Piece piece{1, blanks, blanks.size()};
    return WritePieces(path, &piece, 1, kResultsFileSize);
}

std::optional<WriteError> CreateNewBlankResults(const std::string& path) {
    const std::string blanks(kResultsFileSize, ' ');
    const Piece piece{1, blanks, blanks.size()};
    return WritePieces(path, &piece, 1, kResultsFileSize, true);
}

std::optional<WriteError> WriteAnswerRecord(const std::string& path, std::int32_t writePos,
                                            std::string_view problemName, std::string_view result,
                                            std::string_view elapsed) {
    // A record must lie inside the record area, or the file would grow or
    // its totals be overwritten.
    if (writePos < 1 || writePos > kTotalsFirstByte - kAnswerRecordSize) return ErrorOf(EINVAL);
    const Piece pieces[] = {
        {writePos, problemName, kNameWidth},
        {writePos + static_cast<std::int32_t>(kNameWidth), result, kResultWidth},
        {writePos + static_cast<std::int32_t>(kNameWidth + kResultWidth), elapsed, kTimeWidth},
    };
    return WritePieces(path, pieces, std::size(pieces));
}

std::optional<WriteError> WriteTotals(const std::string& path, const ResultsTotals& totals) {
    const std::string texts[kTotalsFieldCount] = {
        CountText(totals.problemsGiven),  CountText(totals.completed), CountText(totals.correct),
        CountText(totals.percent),        totals.totalElapsed,         totals.averageTime,
        CountText(totals.answerModified),
    };
    Piece pieces[kTotalsFieldCount];
    for (int i = 0; i < kTotalsFieldCount; ++i)
        pieces[i] = {kTotalsFirstByte + kTotalsFieldSize * i, texts[i], kTotalsFieldSize};
    return WritePieces(path, pieces, kTotalsFieldCount);
}

// --- Times ------------------------------------------------------------------

double Duration(double start, double end) {
    const double d = end - start;
    return d < 0 ? d + 1.0 : d;
}

std::string DurationText(double days) {
    // Not-a-number and negative durations show as nothing elapsed; a
    // million days keeps the seconds far inside a long long.
    if (!(days > 0)) days = 0;
    days = std::min(days, 1e6);
    long long seconds = std::llround(days * 86400.0);
    // Under a day the hours never reach 24 by rounding.
    if (days < 1.0) seconds = std::min(seconds, 86399LL);
    // Room for three of the longest long longs: no length is left to the
    // optimiser to prove.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                                seconds % 60);
    return std::string(text, static_cast<std::size_t>(n));
}

std::string AverageText(double totalDays, int completed) {
    if (completed <= 0) return "00:00:00";
    return DurationText(static_cast<float>(totalDays) / static_cast<float>(completed));
}

int CorrectPercent(int correct, int count) {
    if (count <= 0) return 0;
    const long long scaled = 100LL * correct;
    long long q = scaled / count;
    if (scaled % count != 0 && scaled < 0) --q;  // floor, not towards zero
    return static_cast<int>(q);
}

// --- Reading ----------------------------------------------------------------

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    const std::size_t intFirst = i;
    while (digit(i)) ++i;
    const std::size_t intLast = i;
    std::size_t fracFirst = i, fracLast = i;
    if (i < text.size() && text[i] == '.') {
        fracFirst = fracLast = i + 1;
        while (digit(fracLast)) ++fracLast;
    }
    if (intFirst == intLast && fracFirst == fracLast) return 0;
    // Built without sign or locale, so a decimal comma locale reads "3.5" too.
    std::string number(text.substr(intFirst, intLast - intFirst));
    if (number.empty()) number.push_back('0');  // = "0" gets a false -Wrestrict from GCC 12 at -O3
    if (fracLast > fracFirst) number.append(".").append(text.substr(fracFirst, fracLast - fracFirst));
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        value = number.find_first_not_of("0.") < intLast - intFirst ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

void DifficultyOf(std::string_view problemName, std::string& difficultyText) {
    for (const FaultEntry& f : kFaultCatalogue)
        if (f.answerCaption == problemName) {
            difficultyText = f.difficulty;
            return;
        }
}

std::string GradeFor(float p) {
    // clang-format off
    static constexpr std::pair<float, const char*> kUpTo[] = {
        {57.0f, "F"}, {61.0f, "D-"}, {65.0f, "D"}, {69.0f, "D+"}, {73.0f, "C-"}, {76.0f, "C"},
        {80.0f, "C+"}, {84.0f, "B-"}, {88.0f, "B"}, {92.0f, "B+"}, {96.0f, "A-"}, {99.9f, "A"},
    };
    // clang-format on
    if (p >= 0.0f)
        for (const auto& [limit, grade] : kUpTo)
            if (p <= limit) return grade;
    if (p == 100.0f) return "A+";
    return "";
}

ResultsRead ReadResults(const std::string& folder, const std::string& fileName, std::string& difficultyText) {
    ResultsRead read;
    if (!EndsWithNoCase(fileName, kResultsExtension)) {
        read.status = ReadStatus::NoResultsFile;
        return read;
    }
    const std::string path = (!folder.empty() && folder.back() == '/' ? folder : folder + "/") + fileName;
    const std::optional<std::string> block = ReadBlock(path);
    const std::size_t totalsAt = kTotalsFirstByte - 1;
    const double given = block ? std::trunc(LeadingNumber(block->substr(totalsAt, kTotalsFieldSize))) : 0;
    if (!(given > 0)) {
        read.status = ReadStatus::Corrupted;
        return read;
    }
    const int n = given < kAnswerRecordCount ? static_cast<int>(given) : kAnswerRecordCount;
    const std::string_view bytes = *block;
    for (int r = 0; r < n; ++r) {
        const std::string_view record =
            bytes.substr(static_cast<std::size_t>(r) * kAnswerRecordSize, kAnswerRecordSize);
        ResultsRow row;
        row.name = TrimBlanks(record.substr(0, kNameWidth));
        row.result = std::string(record.substr(kNameWidth, kResultWidth));
        row.time = std::string(record.substr(kNameWidth + kResultWidth, kTimeWidth));
        DifficultyOf(row.name, difficultyText);
        row.degree = difficultyText;
        read.rows.push_back(std::move(row));
    }
    const std::string_view totals = bytes.substr(totalsAt, kTotalsArea);
    for (std::size_t i = 0; i < read.totals.size(); ++i)
        read.totals[i] = TrimBlanks(totals.substr(i * kTotalsFieldSize, kTotalsFieldSize));
    read.grade = GradeFor(static_cast<float>(LeadingNumber(read.totals[3])));
    read.applicantName = fileName.substr(0, fileName.size() - kResultsExtension.size());
    read.status = ReadStatus::Ok;
    return read;
}

// --- Names ------------------------------------------------------------------

bool HasForbiddenFileChar(std::string_view name) {
    return name.find_first_of("/\\:*?<>|") != std::string_view::npos;
}

FileNameFit CheckFileName(std::string_view fileName, std::size_t maxBytes) {
    for (std::size_t at = 0; at < fileName.size();) {
        const std::optional<char32_t> c = NextCodePoint(fileName, at);
        // C0, DEL and C1 are all controls.
        if (!c || *c < 0x20 || (*c >= 0x7F && *c <= 0x9F)) return FileNameFit::BadCharacter;
    }
    return fileName.size() > maxBytes ? FileNameFit::TooLong : FileNameFit::Fits;
}

bool FileExists(const std::string& folder, const std::string& name) {
    const std::string path = folder + name;
    if (path.find('\0') != std::string::npos) return false;
    // stat asks only the folders on the way, not the file's own permissions.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace voltaris
