// Fuzz target: the applicant's name as the results file's name.
//
// The input's bytes are the name typed for the test. The program makes
// the file name by adding ".vtr" and refuses one that holds any of
// / \ : * ? < > |. A name it takes must make exactly one file inside the
// data folder, whatever else the name holds, or fail with the system's
// reason (a NUL, a name too long for the file system) and make none; the
// file then reads back as that applicant's. The reader takes a file by
// its ".vtr" in any case and nothing else.

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "testing/results_file.h"

namespace voltaris {
namespace {

using fuzz::Quoted;

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) fuzz::Fail("Entries", "cannot list " + folder);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool EndsWithVtrAnyCase(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".vtr";
}

void CheckForbidden(std::string_view name) {
    bool forbidden = false;
    for (const char c : name)
        for (const char f : std::string_view("/\\:*?<>|"))
            if (c == f) forbidden = true;
    FUZZ_CHECK(HasForbiddenFileChar(name) == forbidden,
               Quoted(name) + (forbidden ? " passes the name check" : " is refused by the name check"));
}

}  // namespace
}  // namespace voltaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace voltaris;
    const std::string name(fuzz::AsText(data, size));
    CheckForbidden(name);

    // The reader: a name of any other ending is no results file at all.
    const std::string& folder = fuzz::TempFolder();
    std::string degree;
    const ResultsRead asGiven = ReadResults(folder, name, degree);
    FUZZ_CHECK((asGiven.status == ReadStatus::NoResultsFile) == !EndsWithVtrAnyCase(name),
               Quoted(name) + " read with status " + std::to_string(static_cast<int>(asGiven.status)));

    // As the test's start makes the file's name; an empty name is asked for again first.
    if (name.empty()) return 0;
    const std::string fileName = name + std::string(kResultsExtension);
    CheckForbidden(fileName);
    if (HasForbiddenFileChar(fileName)) return 0;
    // The start's own check: a name it lets through is one the folder takes.
    const FileNameFit fit = CheckFileName(fileName, NAME_MAX);
    FUZZ_CHECK(fit != FileNameFit::Fits ||
                   (name.find('\0') == std::string::npos && fileName.size() <= NAME_MAX),
               Quoted(fileName) + " passed the name check");
    FUZZ_CHECK((fit == FileNameFit::TooLong) == (fileName.size() > NAME_MAX && fit != FileNameFit::BadCharacter),
               Quoted(fileName) + " judged too long: " + std::to_string(fit == FileNameFit::TooLong));

    const std::string path = folder + fileName;
    FUZZ_CHECK(!FileExists(folder, fileName), Quoted(fileName) + " exists before it was made");
    const std::optional<WriteError> error = CreateNewBlankResults(path);
    const std::vector<std::string> made = Entries(folder);
    if (name.find('\0') != std::string::npos || fileName.size() > NAME_MAX) {
        const int reason = name.find('\0') != std::string::npos ? EINVAL : ENAMETOOLONG;
        FUZZ_CHECK(error && error->number == reason && made.empty(),
                   Quoted(fileName) + (error ? " refused with " + error->description : " made"));
        FUZZ_CHECK(!FileExists(folder, fileName), Quoted(fileName) + " exists though it was refused");
        return 0;
    }
    FUZZ_CHECK(!error, Quoted(fileName) + " not made: " + (error ? error->description : ""));
    // One file in the folder, under the very name: nothing of the name reached out of it.
    FUZZ_CHECK(made.size() == 1 && made.front() == fileName,
               Quoted(fileName) + " made " + std::to_string(made.size()) + " entries, the first " +
                   (made.empty() ? "none" : Quoted(made.front())));
    struct stat st {};
    FUZZ_CHECK(::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == kResultsFileSize,
               Quoted(fileName) + " is no 1110-byte file");
    FUZZ_CHECK(FileExists(folder, fileName), Quoted(fileName) + " not found after it was made");
    // A second start under the name, as from another seat, makes nothing and is told it is taken.
    const std::optional<WriteError> again = CreateNewBlankResults(path);
    FUZZ_CHECK(again && again->number == EEXIST && Entries(folder).size() == 1,
               Quoted(fileName) + " made twice" + (again ? ": " + again->description : ""));

    // Blank, it is no test yet; with its totals it is this applicant's.
    FUZZ_CHECK(ReadResults(folder, fileName, degree).status == ReadStatus::Corrupted,
               "a blank " + Quoted(fileName) + " read as a test");
    ResultsTotals totals;
    totals.problemsGiven = 3;
    FUZZ_CHECK(!WriteTotals(path, totals), "no totals in " + Quoted(fileName));
    const ResultsRead read = ReadResults(folder, fileName, degree);
    FUZZ_CHECK(read.status == ReadStatus::Ok && read.applicantName == name && read.rows.size() == 3,
               Quoted(fileName) + " read back as the file of " + Quoted(read.applicantName));
    ::unlink(path.c_str());
    return 0;
}
