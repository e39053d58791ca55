// Wake-ups at rest: the program built for the tests and the bare Qt
// program, each started from the same private folder in the same
// environment with --report-first-frame, left alone for a moment after
// their first frame, then watched for a few seconds: the context switches
// of all their threads (/proc/PID/task/*/status; each is the process
// waking up, or being woken) and the CPU ticks they used (/proc/PID/stat).
// Also with the help window open (the test program's --open-help; the bare
// program has none and runs as it is). Interleaved pairs, medians. Goal: no
// wake-up at all, as the bare program. The watch begins 11 s after the
// first frame by default: a text cursor with the focus (the help window's
// topic box) blinks for ten seconds after the last key or click, as on the
// desktops that stop the blink; --settle 1 shows those seconds too.
//
//   bench_idle [--pairs N] [--seconds S] [--settle S]

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/process_bench.h"

namespace {

using voltaris::bench::Child;
using voltaris::bench::Median;
using voltaris::bench::Now;

// The context switches of every thread of `pid` so far.
long ContextSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (dir == nullptr) return -1;
    long total = 0;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::FILE* f = std::fopen((tasks + "/" + e->d_name + "/status").c_str(), "r");
        if (f == nullptr) continue;
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0) total += std::atol(line + 24);
            if (std::strncmp(line, "nonvoluntary_ctxt_switches:", 27) == 0) total += std::atol(line + 27);
        }
        std::fclose(f);
    }
    ::closedir(dir);
    return total;
}

// User and system clock ticks of `pid` so far.
long CpuTicks(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr) return -1;
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    // Fields after the command's closing parenthesis: state is field 3,
    // utime 14 and stime 15.
    const char* p = std::strrchr(buffer, ')');
    if (p == nullptr) return -1;
    long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2)
        return -1;
    return utime + stime;
}

struct Rest {
    double wakeUps = 0;  // a second
    double ticks = 0;    // in the whole watch
};

bool Watch(const std::vector<std::string>& argv, const voltaris::bench::ProgramFolder& folder, double settle,
           double seconds, Rest& out) {
    Child child(argv, folder);
    if (!child.WaitForLine("first frame", 60)) {
        std::fprintf(stderr, "%s did not reach its first frame; its errors:\n", argv[0].c_str());
        folder.ShowErrors();
        return false;
    }
    ::usleep(static_cast<useconds_t>(settle * 1e6));
    const long switches = ContextSwitches(child.pid());
    const long ticks = CpuTicks(child.pid());
    const double from = Now();
    ::usleep(static_cast<useconds_t>(seconds * 1e6));
    const long switchesAfter = ContextSwitches(child.pid());
    const long ticksAfter = CpuTicks(child.pid());
    const double span = Now() - from;
    rusage usage{};
    int status = 0;
    child.Reap(usage, status, true);
    if (switches < 0 || ticks < 0 || switchesAfter < 0 || ticksAfter < 0) {
        std::fprintf(stderr, "%s could not be watched\n", argv[0].c_str());
        return false;
    }
    out.wakeUps = static_cast<double>(switchesAfter - switches) / span;
    out.ticks = static_cast<double>(ticksAfter - ticks);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = 3;
    double seconds = 5, settle = 11;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pairs" && i + 1 < argc)
            pairs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--settle" && i + 1 < argc)
            settle = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--pairs N] [--seconds S] [--settle S]\n", argv[0]);
            return 2;
        }
    }
    voltaris::bench::ProgramFolder folder(VOLTARIS_UNATTENDED_EXE, VOLTARIS_BARE_WINDOW_EXE);
    if (!folder.ok()) return 1;
    voltaris::bench::PrepareChildEnvironment(folder, VOLTARIS_BENCH_SCREEN);
    std::printf(
        "at rest: %.1f s watched from %.1f s after the first frame, %d interleaved pairs; "
        "platform %s; load %s\n",
        seconds, settle, pairs, std::getenv("QT_QPA_PLATFORM"), voltaris::bench::LoadAverage().c_str());

    struct Case {
        const char* name;
        std::vector<std::string> programArgs;
    };
    const Case cases[] = {
        {"started", {"--report-first-frame"}},
        {"help window open", {"--report-first-frame", "--open-help"}},
    };
    double worst = 0;
    for (const Case& c : cases) {
        std::vector<double> wake[2], ticks[2];
        for (int pair = 0; pair < pairs; ++pair) {
            for (int which = 0; which < 2; ++which) {
                std::vector<std::string> args{which == 0 ? folder.program() : folder.bare()};
                if (which == 0)
                    args.insert(args.end(), c.programArgs.begin(), c.programArgs.end());
                else
                    args.emplace_back("--report-first-frame");
                Rest r;
                if (!Watch(args, folder, settle, seconds, r)) return 1;
                wake[which].push_back(r.wakeUps);
                ticks[which].push_back(r.ticks);
            }
        }
        const double w0 = Median(wake[0]), w1 = Median(wake[1]);
        std::printf(
            "%s, median of %d pairs: wake-ups a second program %.1f, bare %.1f; cpu ticks in %.1f s "
            "program %.0f, bare %.0f\n",
            c.name, pairs, w0, w1, seconds, Median(ticks[0]), Median(ticks[1]));
        worst = std::max(worst, w0);
    }
    std::printf(
        "goal: no wake-ups at rest (0 a second), also with the help window open: %s (highest %.1f a "
        "second)\n",
        worst == 0 ? "met" : "not met", worst);
    return 0;
}
