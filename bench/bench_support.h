#pragma once
// What the benchmarks share beyond the test fakes: a reporter that keeps
// each run's time, so a benchmark can print the ratio of two runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>


namespace voltaris::bench {

// Prints the runs as usual and keeps each one's seconds per iteration, so
// a benchmark can print the ratio of two runs of the same process.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0)
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    std::map<std::string, double> seconds;
};

}  // namespace voltaris::bench
