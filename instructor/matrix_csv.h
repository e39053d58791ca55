#pragma once
// The fault matrix as comma-separated values (RFC 4180, UTF-8): a head row,
// then one row per situation and fault, one column per test point; lines
// end with CR LF.

#include <string>
#include <string_view>

#include "app/csv.h"
#include "instructor/fault_matrix.h"

namespace voltaris {

std::string FaultMatrixCsv(const FaultMatrix& m);

}  // namespace voltaris
