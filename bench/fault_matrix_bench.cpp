// The whole fault matrix worked out (what the Test Master's window waits
// for when it first opens), beside the same number of plain evaluations
// of the ladder in the same run: the ratio is the cost of replaying each
// situation from rest for every reading.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "core/circuit_state.h"
#include "core/ladder.h"
#include "instructor/fault_matrix.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

std::size_t Cells() {
    return static_cast<std::size_t>(kMatrixRows) * MatrixSituations().size() * MatrixTestPoints().size();
}

void BM_WholeMatrix(benchmark::State& st) {
    for (auto _ : st) {
        FaultMatrix m(MatrixSituations(), MatrixTestPoints());
        benchmark::DoNotOptimize(m.At(0, 0, 0).value);
    }
}

// As many evaluations as the matrix has cells, on one sealed-in circuit.
void BM_SameNumberOfEvaluations(benchmark::State& st) {
    CircuitState s;
    s.ShifterStep = 60;
    test_support::RecordingHost host(s);
    Ladder ladder(s, host);
    s.PB2Closed = true;
    ladder.EvaluateCircuit();
    s.PB2Closed = false;
    const std::size_t cells = Cells();
    for (auto _ : st) {
        for (std::size_t i = 0; i < cells; ++i) {
            s.ProbeZone = static_cast<std::int16_t>(i % kZoneCount);
            ladder.EvaluateCircuit();
        }
        benchmark::DoNotOptimize(s.ZoneMilliamps[0]);
    }
}

}  // namespace
}  // namespace voltaris

int main(int argc, char** argv) {
    using namespace voltaris;
    benchmark::RegisterBenchmark("WholeMatrix", BM_WholeMatrix)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SameNumberOfEvaluations", BM_SameNumberOfEvaluations)
        ->Unit(benchmark::kMillisecond);
    if (!bench::Initialize(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const bool wall : {true, false}) {
        const auto ms = [&](const char* name) {
            const auto it = reporter.times.find(name);
            return it == reporter.times.end() ? 0.0 : 1e3 * (wall ? it->second.wall : it->second.cpu);
        };
        const double matrix = ms("WholeMatrix"), anchor = ms("SameNumberOfEvaluations");
        if (anchor <= 0) continue;
        std::printf("%-4s %zu cells: matrix %.2f ms, evaluations %.2f ms, ratio %.1fx  %s\n",
                    wall ? "wall" : "cpu", Cells(), matrix, anchor, matrix / anchor,
                    reporter.MedianOf({"WholeMatrix", "SameNumberOfEvaluations"}).c_str());
    }
    return reporter.failed == 0 ? 0 : 1;
}
