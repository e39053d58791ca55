// The program's windows built inside an application that is already
// running: the program object made and started up (instance lock, main
// window, the windows it opens, one pass of the event loop), beside a bare
// main window with a client area, in the same run. Not a start of the
// process: neither the loading of the program and its libraries nor the
// application object is in it.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/program.h"
#include "shell/program_shell.h"
#include "shell/start_up.h"
#include "bench/bench_support.h"
#include "tests/test_support.h"

namespace {

using voltaris::bench::RatioReporter;
using voltaris::testing::AnsweringPrompter;
using voltaris::testing::FixedClock;
using voltaris::testing::FixedRandom;

void BM_WindowSetBuiltInARunningApplication(benchmark::State& state) {
    AnsweringPrompter prompter;
    FixedClock clock;
    FixedRandom random;
    QTemporaryDir dir;
    for (auto _ : state) {
        voltaris::Program program({prompter, clock, random, dir.path().toStdString(), [] {}});
        if (!StartUp(program)) {
            state.SkipWithError("the program did not start");
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        program.ShutDownProgram();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowSetBuiltInARunningApplication)->Unit(benchmark::kMillisecond);

void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow w;
        w.setCentralWidget(new QMdiArea);
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    voltaris::bench::UseOffscreenPlatform(VOLTARIS_BENCH_SCREEN);
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    if (!voltaris::bench::Initialize(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* ours = "BM_WindowSetBuiltInARunningApplication";
    const char* bare = "BM_BareMainWindow";
    if (reporter.Seconds(ours) > 0 && reporter.Seconds(bare) > 0)
        std::printf("%s: program's windows built and shown in an already running application %.2f ms, bare main "
                    "window %.2f ms, ratio %.1f (the process start and the application object are not in it)\n",
                    reporter.MedianOf({ours, bare}).c_str(), reporter.Seconds(ours) * 1e3,
                    reporter.Seconds(bare) * 1e3, reporter.Seconds(ours) / reporter.Seconds(bare));
    return reporter.failed == 0 ? 0 : 1;
}
