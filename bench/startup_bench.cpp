// Start-up until the main window is shown, beside a bare main window with
// a client area, in the same run.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/program.h"
#include "app/start_up.h"
#include "bench/bench_support.h"
#include "tests/test_support.h"

namespace {

using voltaris::bench::RatioReporter;
using voltaris::testing::AnsweringPrompter;
using voltaris::testing::FixedClock;
using voltaris::testing::FixedRandom;

void BM_ProgramStartUp(benchmark::State& state) {
    AnsweringPrompter prompter;
    FixedClock clock;
    FixedRandom random;
    QTemporaryDir dir;
    for (auto _ : state) {
        voltaris::Program program({prompter, clock, random, dir.path().toStdString(), [] {}});
        program.StartUp();
        QApplication::processEvents();
        state.PauseTiming();
        program.ShutDownProgram();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond);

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds["BM_ProgramStartUp"];
    const double bare = reporter.seconds["BM_BareMainWindow"];
    if (ours > 0 && bare > 0)
        std::printf("start-up %.2f ms, bare main window %.2f ms, ratio %.1f\n", ours * 1e3, bare * 1e3, ours / bare);
    return 0;
}
