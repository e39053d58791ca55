#pragma once
// One field of comma-separated values (RFC 4180): in double quotes, inner
// ones doubled, when it holds a comma, a double quote, a CR or an LF, or
// starts or ends with a blank. A text a spreadsheet would run as a formula
// (starting with =, +, -, @, a tab or a CR) gets a leading apostrophe, so
// an applicant's name is shown, never run.

#include <string>
#include <string_view>

namespace voltaris {

std::string CsvField(std::string_view text);

}  // namespace voltaris
