#pragma once
// What the benchmarks share beyond the test fakes: their flags, with
// repetitions by default, and a reporter that keeps each benchmark's
// median, so a benchmark can print the ratio of two in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>


namespace voltaris::bench {

// Google Benchmark's flags, with five repetitions reported by their
// aggregates and the repetitions of a program's benchmarks interleaved at
// random, so a ratio to an anchor compares runs under the same load,
// unless the command line says otherwise (its flags come later and win):
// the machine is shared. False for a flag it does not know.
inline bool Initialize(int argc, char** argv) {
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], repetitions.data(), aggregates.data(), interleaved.data()};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// The offscreen platform on the screen the window tests get, 1280 x 1024
// (the platform's own 800 x 800 is too low for the main window); an
// offscreen platform the environment already names is kept. Before the
// application object.
inline void UseOffscreenPlatform(const char* screenFile) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::strncmp(platform, "offscreen", 9) == 0) return;
    ::setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + screenFile).c_str(), 1);
}

// Prints the runs as usual and keeps each benchmark's times per iteration:
// the median of its repetitions where there are several, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double wall = 0;  // seconds per iteration
        double cpu = 0;
        std::int64_t repetitions = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) {
                ++failed;
                continue;
            }
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.str();
            Times& t = times[name];
            // A median, once there, is not replaced by a single run.
            if (!median && t.repetitions > 1) continue;
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            t.wall = r.GetAdjustedRealTime() / unit;
            t.cpu = r.GetAdjustedCPUTime() / unit;
            t.repetitions = median ? r.repetitions : 1;
        }
    }

    // Wall seconds per iteration; 0 for a benchmark that did not run.
    double Seconds(const std::string& name) const {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second.wall;
    }
    // CPU seconds per iteration, the same way.
    double CpuSeconds(const std::string& name) const {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second.cpu;
    }

    // "median of 5 repetitions", for the benchmarks a summary line uses.
    std::string MedianOf(std::initializer_list<std::string> names) const {
        std::int64_t least = 0, most = 0;
        for (const std::string& name : names) {
            const auto it = times.find(name);
            const std::int64_t n = it == times.end() ? 0 : it->second.repetitions;
            least = least == 0 ? n : std::min(least, n);
            most = std::max(most, n);
        }
        std::string words = least == most ? "median of " : "medians of ";
        if (least != most) words.append(std::to_string(least)).append(" to ");
        return words.append(std::to_string(most)).append(most == 1 ? " repetition" : " repetitions");
    }

    std::map<std::string, Times> times;
    int failed = 0;  // runs that stopped with an error
};

}  // namespace voltaris::bench
