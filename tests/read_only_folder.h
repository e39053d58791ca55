#pragma once
// A folder made read-only for this process and the processes it starts,
// whoever runs the tests. Root writes through permission bits, so for root
// the folder becomes a read-only bind mount of itself, in a mount
// namespace of this process's own that nothing outside sees.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace voltaris::test_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            struct stat st {};
            if (::stat(folder_.c_str(), &st) != 0 || ::chmod(folder_.c_str(), 0555) != 0) {
                problem_ = std::string("chmod: ") + std::strerror(errno);
                return;
            }
            mode_ = st.st_mode & 07777;
            chmodded_ = true;
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            problem_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            return;
        }
        // Mounts made from here on stay in this namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            problem_ = std::string("mount --bind: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            problem_ = std::string("mount -o remount,ro: ") + std::strerror(errno);
    }
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (chmodded_) ::chmod(folder_.c_str(), mode_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only now; else why it is not.
    const std::string& problem() const { return problem_; }

private:
    std::string folder_;
    std::string problem_;
    bool mounted_ = false;
    bool chmodded_ = false;
    mode_t mode_ = 0700;
};

}  // namespace voltaris::test_support
