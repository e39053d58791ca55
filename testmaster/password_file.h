#pragma once
// Writing "Admin.txt": the new content goes to a temporary file beside it,
// which replaces the old one only once it is written in full.

#include <string>

namespace voltaris {

// Writes `line` and a line end as `appFolder` + "Admin.txt". Empty on
// success; otherwise the cause in plain words, the old file untouched.
std::string WritePasswordFile(const std::string& appFolder, const std::string& line);

// Writes the hashed default password with a fresh salt. False with the
// cause in `error` when it could not.
bool RestoreDefaultPassword(const std::string& appFolder, std::string& error);

}  // namespace voltaris
