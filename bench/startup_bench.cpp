// A whole start of the program, from the fork to its first painted main
// window, beside a bare Qt program (a main window with a menu bar and a
// child-window area) started the same way: from the same private folder,
// in the same environment, each with --exit-at-first-frame so that it ends
// the moment its first frame is on the screen. The program is the one built
// for the tests (the shipped program with its message boxes printed), as
// the process tests start it.
//
// Interleaved pairs (program, bare, program, bare...) after one warm-up
// pair that is not counted; the medians of the wall time to the first
// frame, of the CPU time the child used (its rusage, from wait4) and of its
// peak resident size, and their ratios, at each zoom. Goals: start-up at
// most 1.1 times the bare program's, memory at most 1.3 times.
//
//   bench_startup [--pairs N] [--zooms 100,200] [--verbose]

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/process_bench.h"

namespace {

using voltaris::bench::Child;
using voltaris::bench::CpuSeconds;
using voltaris::bench::Median;

constexpr double kStartUpGoal = 1.1;
constexpr double kMemoryGoal = 1.3;

struct Start {
    double wall = 0;     // seconds from the fork to the first-frame line
    double cpu = 0;      // seconds, user and system
    double peakMb = 0;   // ru_maxrss
    double frameMb = 0;  // VmRSS at the first frame
};

// One start to the first frame; false when the child did not get there.
bool StartOnce(const std::string& exe, int zoom, const voltaris::bench::ProgramFolder& folder, Start& out) {
    // Always named: the program remembers a zoom it was given, and would
    // start the next run without one at the last.
    std::vector<std::string> argv{exe, "--exit-at-first-frame", "--zoom", std::to_string(zoom)};
    Child child(argv, folder);
    double at = 0;
    const auto line = child.WaitForLine("first frame", 60, &at);
    rusage usage{};
    int status = 0;
    const bool ended = child.Reap(usage, status);
    if (!line || !ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first frame (status %d); its errors:\n", exe.c_str(),
                     status);
        folder.ShowErrors();
        return false;
    }
    out.wall = at - child.started();
    out.cpu = CpuSeconds(usage);
    out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const char* kb = std::strstr(line->c_str(), "vmrss_kb=");
    out.frameMb = kb != nullptr ? std::strtod(kb + 9, nullptr) / 1024.0 : 0;
    return true;
}

struct Worst {
    double ratio = 0;
    std::string where;
    void Note(double r, const std::string& what) {
        if (r > ratio) {
            ratio = r;
            where = what;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    int pairs = 11;
    std::vector<int> zooms{100, 200};
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pairs" && i + 1 < argc) {
            pairs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--zooms" && i + 1 < argc) {
            zooms.clear();
            std::string list = argv[++i];
            for (std::size_t from = 0; from <= list.size();) {
                const std::size_t comma = std::min(list.find(',', from), list.size());
                zooms.push_back(std::atoi(list.substr(from, comma - from).c_str()));
                from = comma + 1;
            }
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr, "usage: %s [--pairs N] [--zooms 100,200] [--verbose]\n", argv[0]);
            return 2;
        }
    }

    voltaris::bench::ProgramFolder folder(VOLTARIS_UNATTENDED_EXE, VOLTARIS_BARE_WINDOW_EXE);
    if (!folder.ok()) return 1;
    voltaris::bench::PrepareChildEnvironment(folder, VOLTARIS_BENCH_SCREEN);
    std::printf(
        "start to the first painted main window, %d interleaved pairs after a warm-up pair; "
        "platform %s; load %s\n",
        pairs, std::getenv("QT_QPA_PLATFORM"), voltaris::bench::LoadAverage().c_str());
    std::printf(
        "  program: voltaris_unattended --exit-at-first-frame; bare: bench_bare_window "
        "--exit-at-first-frame (QMainWindow, QMdiArea, menu bar)\n");

    Worst startUp, memory;
    bool failed = false;
    for (int zoom : zooms) {
        std::vector<double> wall[2], cpu[2], peak[2], frame[2];
        const std::string exes[2] = {folder.program(), folder.bare()};
        for (int pair = -1; pair < pairs && !failed; ++pair) {
            for (int which = 0; which < 2; ++which) {
                Start s;
                if (!StartOnce(exes[which], zoom, folder, s)) {
                    failed = true;
                    break;
                }
                if (pair < 0) continue;  // the warm-up
                wall[which].push_back(s.wall);
                cpu[which].push_back(s.cpu);
                peak[which].push_back(s.peakMb);
                frame[which].push_back(s.frameMb);
                if (verbose)
                    std::printf(
                        "  zoom %d pair %d %s: wall %.1f ms, cpu %.1f ms, peak %.1f MB, at frame %.1f MB\n",
                        zoom, pair + 1, which == 0 ? "program" : "bare", s.wall * 1e3, s.cpu * 1e3, s.peakMb,
                        s.frameMb);
            }
        }
        if (failed) break;
        const double w0 = Median(wall[0]), w1 = Median(wall[1]);
        const double c0 = Median(cpu[0]), c1 = Median(cpu[1]);
        const double p0 = Median(peak[0]), p1 = Median(peak[1]);
        const double f0 = Median(frame[0]), f1 = Median(frame[1]);
        std::printf(
            "zoom %d, median of %d pairs: wall program %.1f ms, bare %.1f ms, ratio %.2f; "
            "cpu program %.1f ms, bare %.1f ms, ratio %.2f\n",
            zoom, pairs, w0 * 1e3, w1 * 1e3, w0 / w1, c0 * 1e3, c1 * 1e3, c0 / c1);
        std::printf(
            "zoom %d, median of %d pairs: peak RSS program %.1f MB, bare %.1f MB, ratio %.2f; "
            "RSS at the first frame program %.1f MB, bare %.1f MB, ratio %.2f\n",
            zoom, pairs, p0, p1, p0 / p1, f0, f1, f0 / f1);
        startUp.Note(w0 / w1, "wall at zoom " + std::to_string(zoom));
        startUp.Note(c0 / c1, "cpu at zoom " + std::to_string(zoom));
        memory.Note(p0 / p1, "peak RSS at zoom " + std::to_string(zoom));
    }
    if (failed) return 1;
    std::printf(
        "goal: start-up at most %.1fx the bare program's, wall and cpu, at every zoom: %s (highest %.2f, "
        "%s)\n",
        kStartUpGoal, startUp.ratio <= kStartUpGoal ? "met" : "not met", startUp.ratio,
        startUp.where.c_str());
    std::printf(
        "goal: resident memory at most %.1fx the bare program's at every zoom: %s (highest %.2f, %s)\n",
        kMemoryGoal, memory.ratio <= kMemoryGoal ? "met" : "not met", memory.ratio, memory.where.c_str());
    return 0;
}
