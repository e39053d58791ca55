#pragma once
// What the whole-process benchmarks share: a private folder holding the
// program built for the tests, its delivered files and the bare program,
// both started from there in the same environment; a child started with
// its standard output on a pipe, read up to its first-frame line; its
// resource usage when it ends; medians.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace voltaris::bench {

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The machine's load, as `uptime` gives it, for the report.
inline std::string LoadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (f == nullptr) return "?";
    char line[128] = {};
    if (std::fgets(line, sizeof line, f) == nullptr) line[0] = 0;
    std::fclose(f);
    std::string s(line);
    // The three averages only.
    std::size_t cut = 0;
    for (int spaces = 0; cut < s.size() && spaces < 3; ++cut)
        if (s[cut] == ' ') ++spaces;
    return s.substr(0, cut > 0 ? cut - 1 : 0);
}

// A temporary folder with both programs and the delivered files, and a
// settings folder of its own so that a zoom given on the command line is
// remembered there and nowhere else; gone with the object.
class ProgramFolder {
public:
    ProgramFolder(const std::string& program, const std::string& bare) {
        char pattern[] = "/tmp/voltaris-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        root_ = pattern;
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path from = fs::path(program).parent_path();
        fs::create_directory(root_ / "bin", ec);
        fs::create_directory(root_ / "config", ec);
        fs::create_directory(root_ / "runtime", ec);
        fs::permissions(root_ / "runtime", fs::perms::owner_all, ec);
        for (const fs::path& file :
             {fs::path(program), fs::path(bare), from / "Admin.txt", from / "Circuit Description.txt"}) {
            fs::copy_file(file, root_ / "bin" / file.filename(), ec);
            if (ec) {
                std::fprintf(stderr, "cannot copy %s: %s\n", file.c_str(), ec.message().c_str());
                root_.clear();
                return;
            }
        }
        program_ = (root_ / "bin" / fs::path(program).filename()).string();
        bare_ = (root_ / "bin" / fs::path(bare).filename()).string();
    }
    ~ProgramFolder() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool ok() const { return !program_.empty(); }
    const std::string& program() const { return program_; }
    const std::string& bare() const { return bare_; }
    std::string config() const { return (root_ / "config").string(); }
    std::string runtime() const { return (root_ / "runtime").string(); }
    std::string bin() const { return (root_ / "bin").string(); }
    // Where the children's standard error goes, shown when one fails.
    std::string errors() const { return (root_ / "stderr.txt").string(); }
    void ShowErrors() const {
        if (std::FILE* f = std::fopen(errors().c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f) != nullptr) std::fputs(line, stderr);
            std::fclose(f);
        }
    }

private:
    std::filesystem::path root_;
    std::string program_, bare_;
};

// The environment both children get: the benchmark's own, on the
// offscreen platform with the window tests' screen unless a platform is
// named, with the folder's own settings (and runtime folder, unless one is
// given).
inline void PrepareChildEnvironment(const ProgramFolder& folder, const char* screenFile) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + screenFile).c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.config().c_str(), 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) ::setenv("XDG_RUNTIME_DIR", folder.runtime().c_str(), 1);
}

// A started child, in the folder's bin/, whose standard output is read
// here; its standard error is added to the folder's error file.
class Child {
public:
    Child(const std::vector<std::string>& argv, const ProgramFolder& where) {
        const std::string folder = where.bin(), errors = where.errors();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        started_ = Now();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    double started() const { return started_; }

    // Waits up to `timeout` seconds for a line starting with `prefix`;
    // the line, and the moment it came, or nothing at an end or a timeout.
    std::optional<std::string> WaitForLine(const std::string& prefix, double timeout, double* at = nullptr) {
        const double until = Now() + timeout;
        for (;;) {
            for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (line.rfind(prefix, 0) == 0) {
                    if (at != nullptr) *at = lineAt_;
                    return line;
                }
            }
            const double left = until - Now();
            if (out_ < 0 || left <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            lineAt_ = Now();
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Waits for the end (sending SIGTERM first with `stop`, SIGKILL after
    // `timeout` seconds); its exit status and resource usage.
    bool Reap(rusage& usage, int& status, bool stop = false, double timeout = 30) {
        if (pid_ <= 0 || reaped_) return false;
        if (stop) ::kill(pid_, SIGTERM);
        const double until = Now() + timeout;
        for (;;) {
            const pid_t r = ::wait4(pid_, &status, WNOHANG, &usage);
            if (r == pid_) break;
            if (r < 0 && errno != EINTR) return false;
            if (Now() > until) {
                ::kill(pid_, SIGKILL);
                ::wait4(pid_, &status, 0, &usage);
                reaped_ = true;
                return false;
            }
            ::usleep(10000);
        }
        reaped_ = true;
        return true;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    double started_ = 0;
    double lineAt_ = 0;
    bool reaped_ = false;
    std::string buffer_;
};

inline double CpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace voltaris::bench
