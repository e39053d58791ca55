#pragma once
// The program's texts are UTF-8 in the model; this is the one way they
// become toolkit strings.

#include <QString>

#include <string_view>

namespace voltaris {

inline QString QStr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace voltaris
