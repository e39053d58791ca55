// Cost of one evaluation of the ladder, and of a probe drag step (zone
// lookup plus evaluation), each beside the cost of copying the circuit
// record in the same run. Budgets: 50 ns and 100 ns per call.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/circuit_state.h"
#include "core/fault_catalogue.h"
#include "core/ladder.h"
#include "core/zone_map.h"
#include "tests/model_support.h"

namespace voltaris {
namespace {

struct Scenario {
    const char* name;
    const char* fault;
    void (*operate)(CircuitState&, Ladder&);
};

void Evaluate(CircuitState&, Ladder& l) { l.EvaluateCircuit(); }

// Pressed and released In: R1 sealed in, the shifter moving in.
void SealedIn(CircuitState& s, Ladder& l) {
    s.PB2Closed = true;
    l.EvaluateCircuit();
    s.PB2Closed = false;
    l.EvaluateCircuit();
}

// In held against a welded R2.3: R1 and both solenoids.
void InHeld(CircuitState& s, Ladder& l) {
    l.EvaluateCircuit();
    s.PB2Closed = true;
    l.EvaluateCircuit();
}

void StopHeld(CircuitState& s, Ladder& l) {
    SealedIn(s, l);
    s.PB1Closed = false;
    l.EvaluateCircuit();
}

const Scenario kScenarios[] = {
    {"at_rest", "", Evaluate},
    {"sealed_in", "", SealedIn},
    {"welded_R2.3_In_held", "R2.3.WS", InHeld},
    {"Stop_held", "", StopHeld},
};

struct Rig {
    // Both schematics open, so an evaluation reaches every window it can.
    explicit Rig(const Scenario& sc) {
        host.hsOpen = true;
        s.ShifterStep = 60;
        s.LastButton = "In";
        s.FaultCode = sc.fault;
        PutFaultIn(s);
        sc.operate(s, ladder);
    }
    CircuitState s;
    test_support::RecordingHost host{s};
    Ladder ladder{s, host};
};

std::vector<std::int16_t> ZoneNumbers() {
    std::vector<std::int16_t> zones;
    for (const TestZone& t : TestZones()) zones.push_back(t.zone);
    return zones;
}

// A probe dragged down the left side and across the rungs.
std::vector<std::array<float, 2>> DragPath() {
    std::vector<std::array<float, 2>> path;
    for (int i = 0; i < 64; ++i) {
        const float y = 150.0f + 4400.0f * static_cast<float>(i) / 63.0f;
        path.push_back({165.0f + static_cast<float>(i % 8) * 360.0f, y});
    }
    return path;
}

void BM_CopyCircuitState(benchmark::State& st, const Scenario* sc) {
    Rig rig(*sc);
    for (auto _ : st) {
        CircuitState copy = rig.s;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}

void BM_EvaluateCircuit(benchmark::State& st, const Scenario* sc) {
    Rig rig(*sc);
    const auto zones = ZoneNumbers();
    std::size_t i = 0;
    for (auto _ : st) {
        rig.s.ProbeZone = zones[i++ % zones.size()];
        rig.ladder.EvaluateCircuit();
        benchmark::DoNotOptimize(rig.s.ZoneMilliamps[static_cast<std::size_t>(rig.s.ProbeZone)]);
    }
}

void BM_ZoneAtAndEvaluateCircuit(benchmark::State& st, const Scenario* sc) {
    Rig rig(*sc);
    const auto path = DragPath();
    std::size_t i = 0;
    for (auto _ : st) {
        const auto& p = path[i++ % path.size()];
        rig.s.ProbeZone = ZoneAt(p[0], p[1]);
        rig.ladder.EvaluateCircuit();
        benchmark::DoNotOptimize(rig.s.ZoneMilliamps[static_cast<std::size_t>(rig.s.ProbeZone)]);
    }
}

}  // namespace
}  // namespace voltaris

int main(int argc, char** argv) {
    using namespace voltaris;
    const char* kinds[] = {"CopyCircuitState", "EvaluateCircuit", "ZoneAtAndEvaluateCircuit"};
    for (const Scenario& sc : kScenarios) {
        benchmark::RegisterBenchmark((std::string(kinds[0]) + "/" + sc.name).c_str(), BM_CopyCircuitState, &sc);
        benchmark::RegisterBenchmark((std::string(kinds[1]) + "/" + sc.name).c_str(), BM_EvaluateCircuit, &sc);
        benchmark::RegisterBenchmark((std::string(kinds[2]) + "/" + sc.name).c_str(), BM_ZoneAtAndEvaluateCircuit,
                                     &sc);
    }
    if (!bench::Initialize(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Wall time and processor time: on a busy machine the second is steadier.
    for (const bool wall : {true, false}) {
        std::printf("\n%-4s ns per call       %10s %10s %8s %15s %8s\n", wall ? "wall" : "cpu", "copy", "evaluate",
                    "ratio", "zone+evaluate", "ratio");
        for (const Scenario& sc : kScenarios) {
            const std::string names[] = {std::string(kinds[0]) + "/" + sc.name, std::string(kinds[1]) + "/" + sc.name,
                                         std::string(kinds[2]) + "/" + sc.name};
            auto ns = [&](const std::string& name) {
                const auto it = reporter.times.find(name);
                return it == reporter.times.end() ? 0.0 : 1e9 * (wall ? it->second.wall : it->second.cpu);
            };
            const double copy = ns(names[0]);
            const double eval = ns(names[1]);
            const double both = ns(names[2]);
            if (copy <= 0) continue;
            std::printf("  %-22s %10.1f %10.1f %7.2fx %15.1f %7.2fx  %s\n", sc.name, copy, eval, eval / copy, both,
                        both / copy, reporter.MedianOf({names[0], names[1], names[2]}).c_str());
        }
    }
    return reporter.failed == 0 ? 0 : 1;
}
