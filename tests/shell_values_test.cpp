/*
 * Tests for the data-folder helpers, run on real folders under a temporary root:
 * FolderWithSeparator normalises the trailing slash, FolderTakesFiles probes whether a folder
 * accepts new files, and ChooseDataFolder picks the program folder or falls back to the user
 * folder. The fixture builds a program folder holding only Admin.txt. Most tests then lock that
 * folder read-only, skip when that cannot be done, and check both the choice and that no probe
 * file is left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell_values.h"
#include "tests/model_support.h"
#include "tests/read_only_folder.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;

TEST(AppFolder, EndsInExactlyOneSeparator) {
    // A separator is appended only when missing, so the result never ends in two.
    EXPECT_EQ(FolderWithSeparator("/opt/voltaris"), "/opt/voltaris/");
    EXPECT_EQ(FolderWithSeparator("/opt/voltaris/"), "/opt/voltaris/");
    EXPECT_EQ(FolderWithSeparator("/"), "/");  // a root folder already ends in one
}

// The folder the program writes to, decided on real folders.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Admin.txt gives the program folder known contents, so any stray probe file shows up in
        // AppFiles.
        fs::create_directories(app);
        std::ofstream(app / "Admin.txt") << "delivered\n";
    }

    static std::string Slash(const fs::path& p) { return p.string() + "/"; }
    // Every name in the program's folder: a probe must leave none behind.
    std::vector<std::string> AppFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(app)) names.push_back(entry.path().filename().string());
        return names;
    }

    // Members initialise in declaration order, so temp must come before root, app and user, which
    // are built from its path.
    test_support::TempFolder temp{"voltaris-data"};
    const fs::path root = temp.path();
    const fs::path app = root / "lib" / "voltaris";                       // the program's folder
    // Never created here, so tests can see whether ChooseDataFolder makes it.
    const fs::path user = root / "home" / ".local" / "share" / "Voltaris";  // the user's data folder
};

TEST_F(DataFolderTest, AProgramFolderThatTakesFilesIsKeptAndTheProbeLeavesNothing) {
    EXPECT_TRUE(FolderTakesFiles(app.string()));
    EXPECT_EQ(ChooseDataFolder(app.string(), user.string()), Slash(app));
    EXPECT_FALSE(fs::exists(user)) << "the user's folder is made only when it is needed";
    EXPECT_EQ(AppFiles(), std::vector<std::string>{"Admin.txt"});
}

TEST_F(DataFolderTest, AReadOnlyProgramFolderSendsTheWritesToTheUserFolderMadeForThem) {
    test_support::ReadOnlyFolder readOnly(app.string());
    // A non-empty problem() means the lock failed, so the fallback cannot be exercised and the
    // test is skipped rather than failed.
    if (!readOnly.problem().empty()) GTEST_SKIP() << "the folder cannot be made read-only: " << readOnly.problem();
    // Proves the lock really holds before the helpers are judged.
    ASSERT_FALSE(std::ofstream(app / "x").is_open()) << "the folder still takes files";

    EXPECT_FALSE(FolderTakesFiles(app.string()));
    EXPECT_EQ(ChooseDataFolder(app.string(), user.string()), Slash(user));
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_TRUE(FolderTakesFiles(user.string()));
    // The probe that approved the new folder leaves it empty.
    EXPECT_TRUE(fs::is_empty(user));
    EXPECT_EQ(AppFiles(), std::vector<std::string>{"Admin.txt"});
}

TEST_F(DataFolderTest, WhenNeitherTakesFilesTheProgramFolderStaysAndTheWritesFailThere) {
    test_support::ReadOnlyFolder readOnly(app.string());
    if (!readOnly.problem().empty()) GTEST_SKIP() << "the folder cannot be made read-only: " << readOnly.problem();
    // A user folder that cannot be made: a plain file stands in its path.
    std::ofstream(root / "home") << "not a folder";
    EXPECT_EQ(ChooseDataFolder(app.string(), user.string()), Slash(app));
    // The blocking file is left in place, not replaced by a folder.
    EXPECT_TRUE(fs::is_regular_file(root / "home"));
}

TEST_F(DataFolderTest, NoUserFolderKnownKeepsTheProgramFolder) {
    test_support::ReadOnlyFolder readOnly(app.string());
    if (!readOnly.problem().empty()) GTEST_SKIP() << "the folder cannot be made read-only: " << readOnly.problem();
    // An empty user path leaves no fallback, so the program folder is returned even though it is
    // read-only.
    EXPECT_EQ(ChooseDataFolder(app.string(), ""), Slash(app));
}

TEST_F(DataFolderTest, AMissingFolderOrAFileTakesNoFiles) {
    EXPECT_FALSE(FolderTakesFiles((root / "gone").string()));
    EXPECT_FALSE(FolderTakesFiles((app / "Admin.txt").string()));
    // Outside any user's reach, root's too.
    EXPECT_FALSE(FolderTakesFiles("/proc"));
    // A program folder that does not exist counts as taking no files, so the user folder is
    // chosen.
    EXPECT_EQ(ChooseDataFolder((root / "gone").string(), user.string()), Slash(user));
    // Reads Admin.txt back to show that probing it as a folder left its contents unchanged.
    std::ifstream in(app / "Admin.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "delivered\n");
}

}  // namespace
}  // namespace voltaris
