#include "app/error_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace voltaris {

std::string ErrorLogEntry(std::string_view tag, long number, std::string_view description) {
    std::string e;
    e.append("An error occurred in ").append(tag).append(".\r\n");
    e.append("Error Number: ").append(std::to_string(number)).append("\r\n");
    e.append("Error Description: ").append(description).append("\r\n");
    e.append("\r\n");
    return e;
}

namespace detail {

bool AppendWhole(int fd, std::string_view entry, WriteFn write) noexcept {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return false;
    ssize_t written;
    do {
        written = write(fd, entry.data(), entry.size());
    } while (written < 0 && errno == EINTR);
    if (written >= 0 && static_cast<std::size_t>(written) == entry.size()) return true;
    // A full disk may have taken part of the entry; a torn entry would glue
    // the next one to it, so the file goes back to where it was.
    (void)::ftruncate(fd, before.st_size);
    return false;
}

}  // namespace detail

void AppendErrorLog(const std::string& appFolder, std::string_view entry) noexcept {
    try {
        const std::string path = appFolder + std::string(kErrorLogName);
        // Append mode writes at the end of the file every time, so the log
        // stays intact past any length.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        detail::AppendWhole(fd, entry, ::write);
        ::close(fd);
    } catch (...) {
    }
}

}  // namespace voltaris
