#pragma once
// The fault matrix as comma-separated values (RFC 4180, UTF-8): a head row,
// then one row per situation and fault, one column per test point; lines
// end with CR LF.

#include <string>
#include <string_view>

#include "instructor/fault_matrix.h"

namespace voltaris {

// The field as written: in double quotes, inner ones doubled, when it holds
// a comma, a double quote, a CR or an LF (or starts or ends with a blank).
std::string CsvField(std::string_view text);

std::string FaultMatrixCsv(const FaultMatrix& m);

}  // namespace voltaris
