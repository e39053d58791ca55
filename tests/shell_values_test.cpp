#include <gtest/gtest.h>

#include "app/shell_values.h"

namespace voltaris {
namespace {

TEST(AppFolder, EndsInExactlyOneSeparator) {
    EXPECT_EQ(FolderWithSeparator("/opt/voltaris"), "/opt/voltaris/");
    EXPECT_EQ(FolderWithSeparator("/opt/voltaris/"), "/opt/voltaris/");
    EXPECT_EQ(FolderWithSeparator("/"), "/");  // a root folder already ends in one
}

}  // namespace
}  // namespace voltaris
