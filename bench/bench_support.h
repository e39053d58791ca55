#pragma once
// Quiet stand-ins for the services, so a benchmark measures the windows.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "core/services.h"

namespace voltaris::bench {

class SilentPrompter : public Prompter {
public:
    Answer Show(const Message&) override { return Answer::Ok; }
};

class NoonClock : public Clock {
public:
    double TimeOfDay() override { return 0.5; }
    std::string ShortDate() override { return "12/15/2026"; }
};

class Half : public RandomSource {
public:
    double Next() override { return 0.5; }
};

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
