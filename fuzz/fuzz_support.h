#pragma once
// What the fuzz targets share: a property that fails stops the run with
// its words (libFuzzer then keeps the input as a crash), a quoted form of
// any bytes for those words, and one temporary folder per process for the
// readers of files.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace voltaris::fuzz {

[[noreturn]] inline void Fail(const char* where, const std::string& what) {
    std::fprintf(stderr, "\n==== property failed at %s\n==== %s\n", where, what.c_str());
    std::fflush(stderr);
    std::abort();
}

#define VOLTARIS_FUZZ_STR2(x) #x
#define VOLTARIS_FUZZ_STR(x) VOLTARIS_FUZZ_STR2(x)
// The words are built only when the property fails.
#define FUZZ_CHECK(condition, words)                                                      \
    do {                                                                                  \
        if (!(condition))                                                                 \
            ::voltaris::fuzz::Fail(__FILE__ ":" VOLTARIS_FUZZ_STR(__LINE__), (words));    \
    } while (0)

// Bytes in double quotes, anything but printable ASCII as \xNN.
inline std::string Quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "\"";
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own under TMPDIR (else /tmp), ending in "/";
// it goes, with whatever is left in it, when the process exits.
inline const std::string& TempFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/voltaris-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) Fail("TempFolder", "no temporary folder under " + pattern);
        static std::string made;
        made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

// The whole of `bytes` as the file `path`, created or cut back first.
inline void WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("WriteFile", "cannot create " + path);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) Fail("WriteFile", "cannot write " + path);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

// The file's bytes as they are on the disk.
inline std::string FileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("FileBytes", "cannot open " + path);
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) Fail("FileBytes", "cannot read " + path);
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace voltaris::fuzz
