#include "app/error_log.h"

#include <cstdio>

namespace voltaris {

std::string ErrorLogEntry(std::string_view tag, long number, std::string_view description) {
    std::string e;
    e.append("An error occurred in ").append(tag).append(".\r\n");
    e.append("Error Number: ").append(std::to_string(number)).append("\r\n");
    e.append("Error Description: ").append(description).append("\r\n");
    e.append("\r\n");
    return e;
}

void AppendErrorLog(const std::string& appFolder, std::string_view entry) noexcept {
    try {
        const std::string path = appFolder + std::string(kErrorLogName);
        // Append mode writes at the end of the file every time, so the log
        // stays intact past any length.
        std::FILE* f = std::fopen(path.c_str(), "ab");
        if (!f) return;
        std::fwrite(entry.data(), 1, entry.size(), f);
        std::fflush(f);
        std::fclose(f);
    } catch (...) {
    }
}

}  // namespace voltaris
