#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/error_log.h"

namespace voltaris {
namespace {

namespace fs = std::filesystem;

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("voltaris-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string AppFolder() const { return folder.string() + "/"; }
    std::string Log() const {
        std::ifstream in(folder / "Error.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder;
};

TEST_F(ErrorLogTest, EntryIsThreeLinesAndAnEmptyOneWithCrLf) {
    EXPECT_EQ(ErrorLogEntry("ESLoad", 53, "File not found"),
              "An error occurred in ESLoad.\r\n"
              "Error Number: 53\r\n"
              "Error Description: File not found\r\n"
              "\r\n");
}

TEST_F(ErrorLogTest, FirstEntryCreatesTheLogAndTheNextFollowsIt) {
    const std::string a = ErrorLogEntry("ESLoad", 1, "one");
    const std::string b = ErrorLogEntry("SetDialPosition", -2, "two");
    AppendErrorLog(AppFolder(), a);
    EXPECT_EQ(Log(), a);
    AppendErrorLog(AppFolder(), b);
    EXPECT_EQ(Log(), a + b);
}

TEST_F(ErrorLogTest, AppendsAtTheEndPastThe16BitLimit) {
    // A log already longer than a 16-bit position can address.
    const std::string old(40000, 'x');
    std::ofstream(folder / "Error.log", std::ios::binary) << old;
    const std::string entry = ErrorLogEntry("PrintTestResults", 482, "Printer error");
    AppendErrorLog(AppFolder(), entry);
    AppendErrorLog(AppFolder(), entry);
    EXPECT_EQ(Log(), old + entry + entry);
}

TEST_F(ErrorLogTest, FolderThatCannotBeWrittenIsIgnored) {
    // Root ignores permission bits; a folder below a regular file cannot exist.
    std::ofstream(folder / "plain-file") << "x";
    const std::string impossible = (folder / "plain-file" / "sub").string() + "/";
    EXPECT_NO_THROW(AppendErrorLog(impossible, ErrorLogEntry("ESLoad", 1, "x")));
    EXPECT_FALSE(fs::exists(folder / "plain-file" / "sub"));
}

}  // namespace
}  // namespace voltaris
