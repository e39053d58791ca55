// One answer record written to the results file (open, three writes, the
// data to the disk, close), beside a bare 40-byte write and sync of an
// already open file on the same disk, in the same run.

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "testing/results_file.h"
#include "tests/model_support.h"

namespace {

using voltaris::bench::RatioReporter;

// Folder for both benchmark files; main sets it before any benchmark runs, and BlankFile relies on
// that order.
std::string gFolder;

// Gives each benchmark its own fresh results file, and aborts the whole run when
// CreateBlankResults returns nonzero rather than timing writes to a file that is not there.
std::string BlankFile(const char* name) {
    const std::string path = gFolder + "/" + name;
    if (voltaris::CreateBlankResults(path)) std::abort();
    return path;
}

void BM_WriteAnswerRecord(benchmark::State& state) {
    const std::string path = BlankFile("record.vtr");
    std::int32_t r = 0;
    for (auto _ : state) {
        if (voltaris::WriteAnswerRecord(path, 40 * r + 1, "R1.2 Welded Shut", "Incorrect", "00:04:10")) {
            state.SkipWithError("write failed");
            break;
        }
        // Wraps back to record 0 after the last one, so writes stay inside the blank file; with a
        // count of 3, r runs 0, 1, 2, 0.
        r = (r + 1) % voltaris::kAnswerRecordCount;
    }
}
BENCHMARK(BM_WriteAnswerRecord)->Unit(benchmark::kMicrosecond);

void BM_BarePwriteSync(benchmark::State& state) {
    const std::string path = BlankFile("bare.vtr");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("open failed");
        return;
    }
    // Forty characters plus the terminating null; only the 40 are written, matching the 40-byte
    // step of the offsets.
    const char record[41] = "R1.2 Welded Shut    Incorrect 00:04:10  ";
    off_t r = 0;
    for (auto _ : state) {
        // The same slot cycling as the answer record, with a disk sync each time but no open or
        // close, so the ratio shows what those add.
        if (::pwrite(fd, record, 40, 40 * r) != 40 || ::fdatasync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        r = (r + 1) % voltaris::kAnswerRecordCount;
    }
    ::close(fd);
}
BENCHMARK(BM_BarePwriteSync)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const voltaris::test_support::TempFolder folder("voltaris-bench-results");
    gFolder = folder.path().string();
    if (!voltaris::bench::Initialize(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.Seconds("BM_WriteAnswerRecord");
    const double bare = reporter.Seconds("BM_BarePwriteSync");
    // Printed only when both timings were found, so a skipped benchmark never divides by zero.
    if (ours > 0 && bare > 0)
        std::printf("%s: answer record %.1f us, bare pwrite + fdatasync %.1f us, ratio %.2f\n",
                    reporter.MedianOf({"BM_WriteAnswerRecord", "BM_BarePwriteSync"}).c_str(), ours * 1e6,
                    bare * 1e6, ours / bare);
    return reporter.failed == 0 ? 0 : 1;
}
