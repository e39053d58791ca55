// One password check at the stored work factor, beside what that many
// PBKDF2 iterations cost when measured a thousand at a time, in the same
// run; and whether the check keeps under one second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "testmaster/password_store.h"

namespace {

using voltaris::TestMasterCredential;
using voltaris::bench::RatioReporter;

constexpr std::uint32_t kFewIterations = 1000;
constexpr const char* kPassword = "kumquats";

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A hashed credential at any work factor, built as the reader would from
// the line's fields; the reader itself takes only the stored range.
TestMasterCredential Credential(std::uint32_t workFactor) {
    std::vector<std::uint8_t> salt(voltaris::kSaltBytes, 0x5c);
    const std::string line = voltaris::HashedPasswordLine(kPassword, salt, workFactor);
    if (line.empty()) std::abort();
    TestMasterCredential c;
    c.form = TestMasterCredential::Form::Hashed;
    c.workFactor = workFactor;
    c.salt = salt;
    c.hash = FromHex(line.substr(line.rfind(':') + 1));
    return c;
}

void BM_VerifyAtStoredWorkFactor(benchmark::State& state) {
    const TestMasterCredential c = voltaris::ParseCredential(voltaris::HashedPasswordLine(kPassword));
    if (c.form != TestMasterCredential::Form::Hashed || c.workFactor != voltaris::kPasswordWorkFactor) {
        state.SkipWithError("no stored credential");
        return;
    }
    for (auto _ : state)
        if (!voltaris::VerifyPassword(c, kPassword)) state.SkipWithError("did not verify");
}
BENCHMARK(BM_VerifyAtStoredWorkFactor)->Unit(benchmark::kMillisecond);

void BM_VerifyAtFewIterations(benchmark::State& state) {
    const TestMasterCredential c = Credential(kFewIterations);
    for (auto _ : state)
        if (!voltaris::VerifyPassword(c, kPassword)) state.SkipWithError("did not verify");
}
BENCHMARK(BM_VerifyAtFewIterations)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!voltaris::bench::Initialize(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double check = reporter.Seconds("BM_VerifyAtStoredWorkFactor");
    const double few = reporter.Seconds("BM_VerifyAtFewIterations");
    if (check > 0 && few > 0) {
        const double iteration = few / kFewIterations;
        const double expected = iteration * voltaris::kPasswordWorkFactor;
        std::printf("%s: check at %u iterations %.1f ms; one iteration %.3f us x %u = %.1f ms; ratio %.2f\n",
                    reporter.MedianOf({"BM_VerifyAtStoredWorkFactor", "BM_VerifyAtFewIterations"}).c_str(),
                    voltaris::kPasswordWorkFactor, check * 1e3, iteration * 1e6, voltaris::kPasswordWorkFactor,
                    expected * 1e3, check / expected);
        std::printf("the median check %s under one second\n", check < 1.0 ? "stays" : "does not stay");
    }
    return reporter.failed == 0 ? 0 : 1;
}
