// How evenly the shifter steps: the times between the motion timer's
// steps of a long stroke of the started program, beside a bare 50 ms
// precise timer in the same process and the same event loop, in
// interleaved rounds. The jitter of an interval is how far it lies from
// 50 ms; the figure is the ratio of the two 99th percentiles, medians
// over the rounds. Goal: at most 1.1x the bare timer's.
//
//   bench_jitter [--rounds N] [--steps N]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "app/program.h"
#include "bench/bench_support.h"
#include "bench/process_bench.h"
#include "panel/circuit_routines.h"
#include "panel/panel_routines.h"
#include "shell/program_shell.h"
#include "shell/start_up.h"
#include "tests/test_support.h"

namespace {

using voltaris::Program;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// The distance from 50 ms of each interval between `ticks`, in ms.
std::vector<double> Jitter(const std::vector<qint64>& ticks) {
    std::vector<double> out;
    for (std::size_t i = 1; i < ticks.size(); ++i)
        out.push_back(std::abs(static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6 - 50.0));
    return out;
}

// `steps` steps of the shifter at turtle speed, from the Out end inwards.
std::vector<double> ProgramRound(Program& p, int steps) {
    ResetShifter(p);
    p.cs.ShifterLeft = {1950, 3270, 3495};  // the Out end
    MoveShifterPieces(p);
    SetShifterSpeed(p, 1);
    std::vector<qint64> ticks;
    QElapsedTimer clock;
    clock.start();
    const auto conn = QObject::connect(p.MotionTimer(), &QTimer::timeout, &p, [&] { ticks.push_back(clock.nsecsElapsed()); });
    PressButton(p, 240, 315);  // In, sealed
    ReleaseButton(p);
    while (static_cast<int>(ticks.size()) <= steps && p.ladder.MotionInProgress())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(conn);
    PressButton(p, 240, 735);  // Stop
    ReleaseButton(p);
    return Jitter(ticks);
}

std::vector<double> BareRound(int steps) {
    QTimer timer;
    timer.setInterval(50);
    timer.setTimerType(Qt::PreciseTimer);
    std::vector<qint64> ticks;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });
    timer.start();
    while (static_cast<int>(ticks.size()) <= steps) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Jitter(ticks);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5, steps = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc)
            steps = std::max(2, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--steps N]\n", argv[0]);
            return 1;
        }
    }
    voltaris::bench::UseOffscreenPlatform(VOLTARIS_BENCH_SCREEN);
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    voltaris::test_support::AnsweringPrompter prompter;
    voltaris::test_support::FixedClock fixedClock;
    voltaris::test_support::FixedRandom random;
    QTemporaryDir dir;
    auto program = std::make_unique<Program>(
        voltaris::Services{prompter, fixedClock, random, dir.path().toStdString(), [] {}});
    StartUp(*program);
    std::vector<double> programP99, bareP99, programMedian, bareMedian;
    for (int r = 0; r < rounds; ++r) {
        const std::vector<double> a = ProgramRound(*program, steps);
        const std::vector<double> b = BareRound(steps);
        programP99.push_back(Percentile(a, 0.99));
        bareP99.push_back(Percentile(b, 0.99));
        programMedian.push_back(voltaris::bench::Median(a));
        bareMedian.push_back(voltaris::bench::Median(b));
    }
    program->ShutDownProgram();
    const double p = voltaris::bench::Median(programP99), b = voltaris::bench::Median(bareP99);
    std::printf("shifter step jitter, %d interleaved rounds of %d steps; load %s\n", rounds, steps,
                voltaris::bench::LoadAverage().c_str());
    std::printf("median of %d rounds: jitter p99 program %.3f ms, bare 50 ms timer %.3f ms, ratio %.2f; "
                "median jitter program %.3f ms, bare %.3f ms\n",
                rounds, p, b, b > 0 ? p / b : 0.0, voltaris::bench::Median(programMedian), voltaris::bench::Median(bareMedian));
    const double ratio = b > 0 ? p / b : 0.0;
    std::printf("goal: jitter p99 at most 1.1x the bare timer's: %s\n", ratio <= 1.1 ? "met" : "not met");
    return 0;
}
