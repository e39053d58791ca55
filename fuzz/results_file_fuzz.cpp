// Fuzz target: the results file.
//
// The input's bytes, of any size, are a results file in a temporary
// folder; the read must not crash and must give what the layout puts at
// each place (blanks past a short file's end, at most 26 rows). Then the
// writers, driven by the input: a blank file over an older one, answer
// records and totals, each write applied also to a picture of the 1110
// bytes. The file must equal the picture, and a test written as the
// program writes one (each record once, then the totals) reads back the
// values written.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "testing/results_file.h"

namespace voltaris {
namespace {

using fuzz::Quoted;

constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kResultWidth = 10;
constexpr std::size_t kTimeWidth = 10;
constexpr std::size_t kTotalsAt = kTotalsFirstByte - 1;

std::string Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// A text as its field holds it after a write into blanks: cut to the
// width, blanks after.
std::string InBlankField(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    return field;
}

// The first 1110 bytes, blanks past the end.
std::string Block(std::string_view bytes) {
    std::string block(bytes.substr(0, kResultsFileSize));
    block.resize(kResultsFileSize, ' ');
    return block;
}

// The value of a field that holds a plain whole number (blanks, a sign,
// at most 15 digits, no fraction after them); none for any other text.
std::optional<double> PlainInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
    if (i == first || i - first > 15 || (i < text.size() && text[i] == '.')) return std::nullopt;
    const auto v = static_cast<double>(value);
    return negative ? -v : v;
}

// A read of `bytes` as the file of `applicant`, handed `degree` as the
// degree carried from before.
void CheckRead(std::string_view bytes, const ResultsRead& read, std::string_view applicant, std::string degree) {
    const std::string block = Block(bytes);
    const std::string_view givenField = std::string_view(block).substr(kTotalsAt, kTotalsFieldSize);
    if (const std::optional<double> plain = PlainInteger(givenField))
        FUZZ_CHECK(LeadingNumber(givenField) == *plain,
                   "problems given " + Quoted(givenField) + " read as " + std::to_string(LeadingNumber(givenField)));
    const double given = std::trunc(LeadingNumber(givenField));
    if (!(given > 0)) {
        FUZZ_CHECK(read.status == ReadStatus::Corrupted && read.rows.empty(),
                   "problems given " + Quoted(givenField) + " is no count, yet the file was read");
        return;
    }
    FUZZ_CHECK(read.status == ReadStatus::Ok, "problems given " + Quoted(givenField) + " and the read refused");
    const std::size_t rows = given < kAnswerRecordCount ? static_cast<std::size_t>(given) : kAnswerRecordCount;
    FUZZ_CHECK(read.rows.size() == rows, "problems given " + Quoted(givenField) + " and " +
                                             std::to_string(read.rows.size()) + " rows read");
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string_view record = std::string_view(block).substr(r * kAnswerRecordSize, kAnswerRecordSize);
        const ResultsRow& row = read.rows[r];
        FUZZ_CHECK(row.name == Trim(record.substr(0, kNameWidth)),
                   "row " + std::to_string(r) + " name " + Quoted(row.name) + " from " + Quoted(record));
        FUZZ_CHECK(row.result == record.substr(kNameWidth, kResultWidth),
                   "row " + std::to_string(r) + " result " + Quoted(row.result) + " from " + Quoted(record));
        FUZZ_CHECK(row.time == record.substr(kNameWidth + kResultWidth, kTimeWidth),
                   "row " + std::to_string(r) + " time " + Quoted(row.time) + " from " + Quoted(record));
        // A name of the table sets the degree; any other keeps the one before.
        std::string own;
        DifficultyOf(row.name, own);
        if (!own.empty()) degree = own;
        FUZZ_CHECK(row.degree == degree, "row " + std::to_string(r) + " of " + Quoted(row.name) + " has degree " +
                                             Quoted(row.degree) + ", not " + Quoted(degree));
    }
    for (std::size_t i = 0; i < read.totals.size(); ++i) {
        const std::string_view field = std::string_view(block).substr(kTotalsAt + i * kTotalsFieldSize, kTotalsFieldSize);
        FUZZ_CHECK(read.totals[i] == Trim(field),
                   "total " + std::to_string(i) + " " + Quoted(read.totals[i]) + " from " + Quoted(field));
    }
    // Every whole percentage from 0 to 100 has a grade; none outside.
    if (const std::optional<double> percent = PlainInteger(read.totals[3])) {
        const bool graded = *percent >= 0 && *percent <= 100;
        FUZZ_CHECK(read.grade.empty() != graded,
                   "percentage " + Quoted(read.totals[3]) + " graded " + Quoted(read.grade));
    }
    FUZZ_CHECK(read.applicantName == applicant, "applicant " + Quoted(read.applicantName));
}

// The values the program writes into the totals.
void CheckTimesAndPercent(double days, int correct, int count) {
    const std::string text = DurationText(days);
    if (!(days > 0)) FUZZ_CHECK(text == "00:00:00", "duration of " + std::to_string(days) + " days is " + text);
    if (days >= 0 && days < 1) {
        int h = -1, m = -1, s = -1;
        char end = 0;
        FUZZ_CHECK(text.size() == 8 && std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &end) == 3 && h < 24 &&
                       m < 60 && s < 60,
                   "duration of " + std::to_string(days) + " days under a day is " + Quoted(text));
        const double seconds = h * 3600.0 + m * 60.0 + s;
        FUZZ_CHECK(std::fabs(seconds - days * 86400.0) <= 0.5 || seconds == 86399,
                   "duration of " + std::to_string(days) + " days is " + text);
    }
    const int percent = CorrectPercent(correct, count);
    if (count <= 0) {
        FUZZ_CHECK(percent == 0, "percent of " + std::to_string(correct) + " in " + std::to_string(count));
    } else if (const long long scaled = 100LL * correct; std::llabs(scaled / count) < INT_MAX) {
        // The floor: percent * count <= 100 * correct < (percent + 1) * count.
        FUZZ_CHECK(1LL * percent * count <= scaled && scaled < (percent + 1LL) * count,
                   "percent of " + std::to_string(correct) + " in " + std::to_string(count) + " is " +
                       std::to_string(percent));
        if (correct >= 0 && correct <= count)
            FUZZ_CHECK(percent >= 0 && percent <= 100, "percent " + std::to_string(percent));
    }
}

// The file as the writers must leave it.
struct Picture {
    std::string bytes = std::string(kResultsFileSize, ' ');

    void Put(std::int32_t position, std::string_view text, std::size_t width) {
        const std::string_view cut = text.substr(0, width);
        bytes.replace(static_cast<std::size_t>(position - 1), cut.size(), cut);
    }
    void Record(std::int32_t position, std::string_view name, std::string_view result, std::string_view elapsed) {
        Put(position, name, kNameWidth);
        Put(position + static_cast<std::int32_t>(kNameWidth), result, kResultWidth);
        Put(position + static_cast<std::int32_t>(kNameWidth + kResultWidth), elapsed, kTimeWidth);
    }
    void Totals(const ResultsTotals& t) {
        auto count = [](int n) { return std::to_string(std::max(n, 0)); };
        const std::string texts[kTotalsFieldCount] = {count(t.problemsGiven), count(t.completed), count(t.correct),
                                                      count(t.percent),       t.totalElapsed,     t.averageTime,
                                                      count(t.answerModified)};
        for (int i = 0; i < kTotalsFieldCount; ++i)
            Put(kTotalsFirstByte + kTotalsFieldSize * i, texts[i], kTotalsFieldSize);
    }
};

std::string SomeResult(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: return "Correct";
        case 1: return "Incorrect";
        default: return in.ConsumeRandomLengthString(14);
    }
}

std::string SomeName(FuzzedDataProvider& in) {
    static constexpr const char* kNames[] = {"FU1 Blown", "R1.2 Welded Shut", "Valve Spool Stuck",
                                             "Sol B Defective Coil"};
    if (in.ConsumeBool()) return kNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)];
    return in.ConsumeRandomLengthString(24);
}

int SomeCount(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 40) : in.ConsumeIntegral<int>();
}

void CheckFile(const std::string& path, const Picture& picture, const char* after) {
    const std::string onDisk = fuzz::FileBytes(path);
    FUZZ_CHECK(onDisk == picture.bytes, std::string("after ") + after + " the file holds " + Quoted(onDisk) +
                                            ",\nnot " + Quoted(picture.bytes));
}

// A test as the program writes it: a blank file, records in slot order,
// each once, then the totals; read back, they are the values written.
void WriteATest(FuzzedDataProvider& in, const std::string& folder, const std::string& path) {
    struct Written {
        std::string name, result, elapsed;
    };
    std::vector<Written> records(in.ConsumeIntegralInRange<std::size_t>(0, kAnswerRecordCount));
    Picture picture;
    for (std::size_t k = 0; k < records.size(); ++k) {
        Written& w = records[k];
        w.name = SomeName(in);
        w.result = SomeResult(in);
        w.elapsed = in.ConsumeBool() ? DurationText(in.ConsumeFloatingPoint<double>()) : in.ConsumeRandomLengthString(12);
        const auto position = static_cast<std::int32_t>(1 + k * kAnswerRecordSize);
        const std::optional<WriteError> error = WriteAnswerRecord(path, position, w.name, w.result, w.elapsed);
        FUZZ_CHECK(!error, "record " + std::to_string(k) + " not written: " + (error ? error->description : ""));
        picture.Record(position, w.name, w.result, w.elapsed);
    }
    const int count = SomeCount(in);
    const int completed = SomeCount(in);
    const int correct = SomeCount(in);
    const double total = in.ConsumeFloatingPoint<double>();
    CheckTimesAndPercent(total, correct, count);
    const ResultsTotals totals{count, completed, correct, CorrectPercent(correct, count), DurationText(total),
                               AverageText(total, completed), SomeCount(in)};
    const std::optional<WriteError> error = WriteTotals(path, totals);
    FUZZ_CHECK(!error, "totals not written: " + (error ? error->description : ""));
    picture.Totals(totals);
    CheckFile(path, picture, "a test");

    std::string degree = "Elementary";
    const ResultsRead read = ReadResults(folder, "written.vtr", degree);
    CheckRead(picture.bytes, read, "written", "Elementary");
    if (count <= 0) return;  // no count: the reader says the file is damaged
    for (std::size_t k = 0; k < read.rows.size(); ++k) {
        const ResultsRow& row = read.rows[k];
        const Written w = k < records.size() ? records[k] : Written{};
        FUZZ_CHECK(row.name == Trim(w.name.substr(0, kNameWidth)) &&
                       row.result == InBlankField(w.result, kResultWidth) &&
                       row.time == InBlankField(w.elapsed, kTimeWidth),
                   "record " + std::to_string(k) + " written " + Quoted(w.name) + " " + Quoted(w.result) + " " +
                       Quoted(w.elapsed) + ", read " + Quoted(row.name) + " " + Quoted(row.result) + " " +
                       Quoted(row.time));
    }
    const std::string expected[kTotalsFieldCount] = {
        std::to_string(count),
        std::to_string(std::max(completed, 0)),
        std::to_string(std::max(correct, 0)),
        std::to_string(std::max(totals.percent, 0)),
        Trim(std::string_view(totals.totalElapsed).substr(0, kTotalsFieldSize)),
        Trim(std::string_view(totals.averageTime).substr(0, kTotalsFieldSize)),
        std::to_string(std::max(totals.answerModified, 0)),
    };
    for (int i = 0; i < kTotalsFieldCount; ++i)
        FUZZ_CHECK(read.totals[static_cast<std::size_t>(i)] == expected[i],
                   "total " + std::to_string(i) + " written " + Quoted(expected[i]) + ", read " +
                       Quoted(read.totals[static_cast<std::size_t>(i)]));
}

// Any writes in any order, at any position: those outside the record
// area are refused and change nothing; the rest land exactly in place.
void WriteAnything(FuzzedDataProvider& in, const std::string& folder, const std::string& path) {
    Picture picture;
    const int writes = in.ConsumeIntegralInRange(1, 30);
    for (int i = 0; i < writes && in.remaining_bytes() > 0; ++i) {
        const int kind = in.ConsumeIntegralInRange(0, 2);
        if (kind == 2) {
            ResultsTotals totals{SomeCount(in), SomeCount(in),
                                 SomeCount(in), SomeCount(in),
                                 in.ConsumeRandomLengthString(14), in.ConsumeRandomLengthString(14),
                                 SomeCount(in)};
            FUZZ_CHECK(!WriteTotals(path, totals), "totals not written");
            picture.Totals(totals);
            continue;
        }
        const std::int32_t position =
            kind == 0 ? static_cast<std::int32_t>(1 + in.ConsumeIntegralInRange<int>(0, kAnswerRecordCount - 1) *
                                                          kAnswerRecordSize)
                      : (in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(-45, kResultsFileSize + 45)
                                          : in.ConsumeIntegral<std::int32_t>());
        const std::string name = SomeName(in);
        const std::string result = SomeResult(in);
        const std::string elapsed = in.ConsumeRandomLengthString(14);
        const std::optional<WriteError> error = WriteAnswerRecord(path, position, name, result, elapsed);
        const bool inside = position >= 1 && position <= kTotalsFirstByte - kAnswerRecordSize;
        FUZZ_CHECK(inside == !error && (inside || error->number == EINVAL),
                   "record at byte " + std::to_string(position) + (error ? " refused: " + error->description : " written"));
        if (inside) picture.Record(position, name, result, elapsed);
    }
    CheckFile(path, picture, "any writes");
    std::string degree;
    CheckRead(picture.bytes, ReadResults(folder, "written.vtr", degree), "written", "");
}

}  // namespace
}  // namespace voltaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltaris;
    const std::string& folder = fuzz::TempFolder();
    const std::string_view bytes = fuzz::AsText(data, size);

    // The bytes as a file someone left in the data folder.
    fuzz::WriteFile(folder + "any.vtr", bytes);
    std::string degree = "Moderate";
    CheckRead(bytes, ReadResults(folder, "any.vtr", degree), "any", "Moderate");

    // The writers, over an older file of any length that the blank file cuts back.
    FuzzedDataProvider in(data, size);
    const std::string path = folder + "written.vtr";
    fuzz::WriteFile(path, std::string(in.ConsumeIntegralInRange<std::size_t>(0, 3000), 'x'));
    const std::optional<WriteError> error = CreateBlankResults(path);
    FUZZ_CHECK(!error, "blank file not made: " + (error ? error->description : ""));
    CheckFile(path, Picture{}, "the blank file");
    if (in.ConsumeBool())
        WriteATest(in, folder, path);
    else
        WriteAnything(in, folder, path);
    return 0;
}
