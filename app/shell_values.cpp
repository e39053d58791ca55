/*
 * Helpers for folder strings: each folder is made to end in "/", a folder is tested by creating
 * and removing a probe file, that test picks the data folder, and folders are put into words for
 * messages.
 */
#include "app/shell_values.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace voltaris {

std::string FolderWithSeparator(std::string folder) {
    // An empty folder becomes "/"; one already ending in "/" is kept unchanged.
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

bool FolderTakesFiles(const std::string& folder) {
    // A fresh name each time: a leftover probe or a file of the user's is never touched.
    const std::string pattern = FolderWithSeparator(folder) + ".voltaris-probe-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp replaces the six X's and creates the file only if that name is new; O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    // The folder counts as taking files only if the probe can be removed as well.
    return ::unlink(name.data()) == 0;
}

std::string ChooseDataFolder(const std::string& appFolder, const std::string& userDataFolder) {
    std::string own = FolderWithSeparator(appFolder);
    // The program's own folder wins whenever it takes files; the user folder is made and probed
    // only otherwise.
    if (userDataFolder.empty() || FolderTakesFiles(own)) return own;
    std::error_code ignored;
    // Any failure is left to the probe below to detect.
    std::filesystem::create_directories(userDataFolder, ignored);
    std::string user = FolderWithSeparator(userDataFolder);
    return FolderTakesFiles(user) ? user : own;
}

std::string DataFolderWords(const ShellValues& shell) { return FolderWords(shell, shell.DataFolder); }

std::string FolderWords(const ShellValues& shell, const std::string& folder) {
    if (folder == shell.AppFolder) return "the program's folder";
    std::string shown = folder;
    // "/data/" is shown as "/data"; "/" alone stays "/".
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return "the folder \"" + shown + "\"";
}

}  // namespace voltaris
