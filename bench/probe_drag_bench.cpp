// One step of a red-probe drag, end to end: the mouse move delivered to
// the probe, the zone lookup, the evaluation, the refresh of lamp, meter
// and activity, and the repaints they cause; beside the floor of
// repainting the cached schematic alone and the bare blit of the cached
// drawing, in the same run. Goal: a step costs no more CPU than 1.5 bare
// blits.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/frmMain.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "shell/program_shell.h"
#include "shell/start_up.h"
#include "bench/bench_support.h"
#include "instruments/frmES.h"
#include "instruments/schematic_box.h"
#include "tests/test_support.h"

namespace {

using voltaris::Program;

using voltaris::bench::RatioReporter;
using voltaris::test_support::AnsweringPrompter;
using voltaris::test_support::FixedClock;
using voltaris::test_support::FixedRandom;

// A started program with In sealed and the red probe held on wire 10.
struct Bench {
    AnsweringPrompter prompter;
    FixedClock clock;
    FixedRandom random;
    QTemporaryDir dir;
    std::unique_ptr<Program> program;
    voltaris::DragLayer* probe = nullptr;
    QPoint grab;

    Bench() {
        program = std::make_unique<Program>(
            voltaris::Services{prompter, clock, random, dir.path().toStdString(), [] {}});
        StartUp(*program);
        program->mainWindow()->Timer1()->stop();
        PressButton(*program, 240, 315);
        ReleaseButton(*program);
        // The shifter stays where it is; only the drag runs.
        program->MotionTimer()->stop();
        voltaris::frmES* es = program->windows.esIfOpen();
        probe = es->imgRedProbe();
        // Tip on wire 10 (1740, 3870).
        probe->MoveTw(1740 - 240, 3870);
        grab = probe->Place().center();
        Send(QEvent::MouseButtonPress, grab);
        QApplication::processEvents();
    }
    ~Bench() {
        Send(QEvent::MouseButtonRelease, grab);
        program->ShutDownProgram();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Send(QEvent::Type type, QPoint local) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(local), QPointF(probe->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(probe, &e);
    }
    // One drag step by `delta` pixels from where the drag began, and the
    // repaints it causes.
    void Step(QPoint delta) {
        Send(QEvent::MouseMove, grab + delta);
        QApplication::processEvents();
    }
};

Bench* bench = nullptr;

// Along wire 10: the probe moves, the readings stay.
void BM_DragStepAlongAWire(benchmark::State& state) {
    int sign = 1;
    for (auto _ : state) {
        bench->Step(QPoint(sign > 0 ? 4 : 0, 0));
        sign = -sign;
    }
}
BENCHMARK(BM_DragStepAlongAWire)->Unit(benchmark::kMicrosecond);

// On and off wire 10: lamp, text and digits change at every step.
void BM_DragStepOnAndOffAWire(benchmark::State& state) {
    int sign = 1;
    for (auto _ : state) {
        bench->Step(QPoint(0, sign > 0 ? 6 : 0));
        sign = -sign;
    }
}
BENCHMARK(BM_DragStepOnAndOffAWire)->Unit(benchmark::kMicrosecond);

// The floor: the cached schematic painted again, with what lies on it.
void BM_SchematicRepaint(benchmark::State& state) {
    QWidget* picES = bench->program->windows.esIfOpen()->picES();
    for (auto _ : state) picES->repaint();
}
BENCHMARK(BM_SchematicRepaint)->Unit(benchmark::kMicrosecond);

// Below the floor: the cached drawing copied into an image, no widget; as
// four bytes a pixel, the screen's own, whatever form the program keeps it
// in, so that the anchor stays a bare copy.
void BM_CachedPictureBlit(benchmark::State& state) {
    const QPixmap picture = QPixmap::fromImage(
        bench->program->windows.esIfOpen()->imgES().toImage().convertToFormat(QImage::Format_RGB32));
    QImage target(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawPixmap(0, 0, picture);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CachedPictureBlit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    voltaris::bench::UseOffscreenPlatform(VOLTARIS_BENCH_SCREEN);
    QApplication app(argc, argv);
    voltaris::SetUpApplication();
    if (!voltaris::bench::Initialize(argc, argv)) return 1;
    RatioReporter reporter;
    {
        Bench b;
        bench = &b;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        bench = nullptr;
    }
    benchmark::Shutdown();
    const double floor = reporter.Seconds("BM_SchematicRepaint");
    const double blit = reporter.Seconds("BM_CachedPictureBlit");
    const double blitCpu = reporter.CpuSeconds("BM_CachedPictureBlit");
    for (const char* name : {"BM_DragStepAlongAWire", "BM_DragStepOnAndOffAWire"}) {
        const double step = reporter.Seconds(name);
        const double stepCpu = reporter.CpuSeconds(name);
        if (step > 0 && floor > 0 && blit > 0 && blitCpu > 0)
            std::printf("%s: %s %.1f us; schematic repaint %.1f us, ratio %.2f; bare blit %.1f us, ratio %.1f; "
                        "cpu %.1f us, bare blit %.1f us, ratio %.2f (goal 1.5: %s)\n",
                        reporter.MedianOf({name, "BM_SchematicRepaint", "BM_CachedPictureBlit"}).c_str(), name,
                        step * 1e6, floor * 1e6, step / floor, blit * 1e6, step / blit, stepCpu * 1e6,
                        blitCpu * 1e6, stepCpu / blitCpu, stepCpu / blitCpu <= 1.5 ? "met" : "not met");
    }
    return reporter.failed == 0 ? 0 : 1;
}
