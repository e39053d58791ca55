#pragma once
// The password the delivered "Admin.txt" holds, an installation setting
// chosen when the program is built.

#include <string_view>

namespace voltaris {

std::string_view DefaultTestMasterPassword();

}  // namespace voltaris
