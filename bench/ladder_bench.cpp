// Cost of one evaluation of the ladder, and of a probe drag step (zone
// lookup plus evaluation), each beside the cost of copying the circuit
// record in the same run. Budgets: 50 ns and 100 ns per call.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/circuit_state.h"
#include "core/fault_catalogue.h"
#include "core/ladder.h"
#include "core/zone_map.h"

namespace voltaris {
namespace {

// Windows that are open but do nothing.
class QuietHost : public CircuitHost {
public:
    bool ESOpen() const override { return true; }
    bool HSOpen() const override { return true; }
    void RefreshTestReadings() override { benchmark::ClobberMemory(); }
    void LocateTransducerPort() override { benchmark::ClobberMemory(); }
    void MoveShifterPieces() override {}
    void StartMotionTimer() override {}
    void StopMotionTimer() override {}
};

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
    explicit Rig(const Scenario& sc) {
        s.ShifterStep = 60;
        s.LastButton = "In";
        s.FaultCode = sc.fault;
        PutFaultIn(s);
        sc.operate(s, ladder);
    }
    CircuitState s;
    QuietHost host;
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

// Shows the runs as usual and keeps their times for the ratios: the median
// of the repetitions where there are several.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const std::string name = r.run_name.str();
            if (median || (r.run_type == Run::RT_Iteration && !medianSeen.count(name))) {
                realNs[name] = r.GetAdjustedRealTime();
                cpuNs[name] = r.GetAdjustedCPUTime();
                if (median) medianSeen.insert(name);
            }
        }
    }
    std::map<std::string, double> realNs, cpuNs;
    std::set<std::string> medianSeen;
};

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
    // Five repetitions by default, since the machine is shared; flags given
    // on the command line come later and win.
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Wall time and processor time: on a busy machine the second is steadier.
    for (auto [clock, times] : {std::pair{"wall", &reporter.realNs}, std::pair{"cpu", &reporter.cpuNs}}) {
        std::printf("\n%-4s ns per call       %10s %10s %8s %15s %8s\n", clock, "copy", "evaluate", "ratio",
                    "zone+evaluate", "ratio");
        for (const Scenario& sc : kScenarios) {
            auto time = [&](const char* kind) {
                auto it = times->find(std::string(kind) + "/" + sc.name);
                return it == times->end() ? 0.0 : it->second;
            };
            const double copy = time(kinds[0]);
            const double eval = time(kinds[1]);
            const double both = time(kinds[2]);
            if (copy <= 0) continue;
            std::printf("  %-22s %10.1f %10.1f %7.2fx %15.1f %7.2fx\n", sc.name, copy, eval, eval / copy, both,
                        both / copy);
        }
    }
    return 0;
}
