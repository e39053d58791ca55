#include "tests/model_support.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace voltaris::test_support {
namespace {

namespace fs = std::filesystem;

// Gives the owner back every folder of the tree, so that all of it can go.
void GiveBack(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == fs::file_type::directory) GiveBack(it->path());
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    GiveBack(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << bytes;
}

void RecordingHost::MoveShifterPieces() {
    if (shifterClosed) {  // reopening puts the shifter at the centre, normal speed
        s_.ShifterLeft = kShifterCentre;
        s_.ShifterStep = 60;
        shifterClosed = false;
    }
    rodMoves.push_back(s_.ShifterLeft[0]);
}

void RecordingHost::StartMotionTimer() {
    if (timerRunning) ++secondStarts;
    ++timerStarts;
    timerRunning = true;
}

void RecordingHost::StopMotionTimer() {
    ++timerStops;
    timerRunning = false;
}

}  // namespace voltaris::test_support
