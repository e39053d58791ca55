// A training room's results folder of 1000 files: the class view's read
// (every file through the results reader, the per-fault summary) beside a
// raw read of the same files (list the folder, open, read, close), and the
// class results window reading it off its thread, with the longest time
// the window's event loop was kept from running meanwhile.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "bench/bench_support.h"
#include "core/fault_catalogue.h"
#include "shell/program_shell.h"
#include "shell/start_up.h"
#include "testmaster/class_results.h"
#include "testmaster/class_view.h"
#include "testmaster/frmClass.h"
#include "tests/model_support.h"
#include "tests/test_support.h"

namespace {

using voltaris::bench::RatioReporter;
// The checks below depend on this count: 1000 files in the roster, 900 of them complete.
constexpr int kFiles = 1000;

// Set once in main, ending with a separator, before any benchmark runs; the names below are
// appended to it directly.
std::string gFolder;

// Complete tests of ten problems, every tenth stopped after four answers.
void FillFolder(const std::string& folder) {
    using voltaris::test_support::WrittenAnswer;
    for (int i = 0; i < kFiles; ++i) {
        std::vector<WrittenAnswer> answers;
        // Every tenth file (i = 9, 19, …) stops after four answers, so 100 of the 1000 are
        // incomplete and 900 complete.
        const int given = i % 10 == 9 ? 4 : 10;
        for (int k = 0; k < given; ++k) {
            // The fault shifts by one per answer and per file over the first 26 catalogue entries,
            // so no two neighbouring files give the same answers.
            const auto& f = voltaris::FaultCatalogue()[static_cast<std::size_t>((i + k) % 26)];
            // An answer is Incorrect when (i + k) is a multiple of 3; for file 0 that is answers
            // 0, 3, 6 and 9, and the rest are Correct.
            answers.push_back({std::string(f.answerCaption), (i + k) % 3 ? "Correct" : "Incorrect", "00:02:05"});
        }
        // Only a complete test gets these totals; a stopped one is written with none.
        const voltaris::ResultsTotals totals{10, 10, 7, 70, "00:20:50", "00:02:05", 2};
        // Files 0 to 499 go under spring/ and 500 to 999 under autumn/, so the folder holds two
        // subfolders rather than the files themselves.
        const std::string course = i < kFiles / 2 ? "spring/" : "autumn/";
        std::filesystem::create_directories(folder + course);
        voltaris::test_support::WriteTest(folder + course + "Applicant " + std::to_string(i) + ".vtr", answers,
                                          given == 10 ? &totals : nullptr);
    }
}

void BM_ClassFolderRead(benchmark::State& state) {
    for (auto _ : state) {
        std::string problem;
        std::vector<voltaris::RosterEntry> roster;
        for (const std::string& file : voltaris::ListResultsFiles(gFolder, problem))
            roster.push_back(voltaris::ReadRosterEntry(gFolder, file));
        const voltaris::ClassSummary summary = voltaris::SummariseClass(roster);
        // Compares against 900 complete tests, the count FillFolder's every-tenth rule leaves.
        if (roster.size() != kFiles || summary.complete != kFiles * 9 / 10) {
            state.SkipWithError("the roster is not the folder's");
            break;
        }
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_ClassFolderRead)->Unit(benchmark::kMillisecond);

void BM_RawReadOfTheSameFiles(benchmark::State& state) {
    // One read call per file into this buffer; the total check below passes only if each read
    // returns the whole file.
    char block[1111];
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(gFolder)) {
            // Skips the spring/ and autumn/ folders themselves.
            if (entry.is_directory()) continue;
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            // A file that fails to open is not counted, so the total check below then fails.
            if (fd < 0) continue;
            const ssize_t n = ::read(fd, block, sizeof block);
            ::close(fd);
            if (n > 0) bytes += static_cast<std::size_t>(n);
        }
        if (bytes != static_cast<std::size_t>(kFiles) * voltaris::kResultsFileSize) {
            state.SkipWithError("the files are not all there");
            break;
        }
    }
}
BENCHMARK(BM_RawReadOfTheSameFiles)->Unit(benchmark::kMillisecond);

// The window open until its read has ended; `longest_gap_ms` is the longest
// the event loop went without running a zero timer meanwhile.
void BM_ClassWindowReadsTheFolder(benchmark::State& state) {
    voltaris::test_support::AnsweringPrompter prompter;
    voltaris::test_support::FixedClock clock;
    voltaris::test_support::FixedRandom random;
    const voltaris::test_support::TempFolder seat("voltaris-bench-seat");
    voltaris::Program program({prompter, clock, random, seat.path().string(), [] {}});
    if (!StartUp(program)) {
        state.SkipWithError("the program did not start");
        return;
    }
    // Points the class view at the filled folder before the window is opened.
    program.shell.ResultsFolder = gFolder;
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        double gap = 0;
        QTimer beat;
        beat.setInterval(0);
        // A zero-interval timer fires each time the event loop gets to run, so the widest spacing
        // between its firings is the longest the loop was held up.
        QObject::connect(&beat, &QTimer::timeout, [&] {
            gap = std::max(gap, since.nsecsElapsed() / 1e6);
            since.restart();
        });
        since.start();
        beat.start();
        // Opens the window afresh when the previous round closed it.
        voltaris::frmClass* w = program.windows.ClassResults();
        w->show();
        while (w->Reading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        beat.stop();
        if (w->roster()->rowCount() != kFiles) {
            state.SkipWithError("the window does not show the folder");
            break;
        }
        longest = std::max(longest, gap);
        // Closing and deleting the window are left out of the timing.
        state.PauseTiming();
        w->close();
        // Delivers any deferred deletes now, outside the timing, rather than inside the next
        // round's event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The worst gap over all rounds, not the last one.
    state.counters["longest_gap_ms"] = longest;
    program.ShutDownProgram();
    // Delivers deletes left by the shutdown before the application object goes.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ClassWindowReadsTheFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before the application object is made.
    voltaris::bench::UseOffscreenPlatform(VOLTARIS_BENCH_SCREEN);
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    const voltaris::test_support::TempFolder folder("voltaris-bench-class");
    gFolder = folder.WithSeparator();
    // Filled once; all three benchmarks read the same files.
    FillFolder(gFolder);
    if (!voltaris::bench::Initialize(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.Seconds("BM_ClassFolderRead");
    const double raw = reporter.Seconds("BM_RawReadOfTheSameFiles");
    const double window = reporter.Seconds("BM_ClassWindowReadsTheFolder");
    // A benchmark left out of the run reads as 0, and then nothing is printed.
    if (ours > 0 && raw > 0)
        std::printf("%s: %d results files read for the class view %.2f ms, read raw %.2f ms, ratio %.2f; "
                    "in the window, off its thread, %.2f ms\n",
                    reporter.MedianOf({"BM_ClassFolderRead", "BM_RawReadOfTheSameFiles", "BM_ClassWindowReadsTheFolder"})
                        .c_str(),
                    kFiles, ours * 1e3, raw * 1e3, ours / raw, window * 1e3);
    // Any run that called SkipWithError counts as failed and makes the exit status 1.
    return reporter.failed == 0 ? 0 : 1;
}
