#pragma once
// What the fault matrix says about finding a fault: the faults no
// measurement tells apart, and for each fault a shortest series of
// measurements after which no other fault is still possible.

#include <cstdint>
#include <string>
#include <vector>

#include "instructor/fault_matrix.h"

namespace voltaris {

// One reading: a test point of the matrix in one of its situations.
struct Measurement {
    int situation;
    int point;
    friend bool operator==(const Measurement&, const Measurement&) = default;
};

// The rows (no fault included) that read like `row` at every measurement,
// `row` among them, in row order.
std::vector<int> LookAlikes(const FaultMatrix& m, int row);

// Every group of two or more rows that read alike everywhere, by their
// first row.
std::vector<std::vector<int>> LookAlikeGroups(const FaultMatrix& m);

// A reading a step can give and the rows still possible after it.
struct SearchBranch {
    std::int16_t value;
    std::string text;
    std::vector<int> rows;
};

struct SearchStep {
    Measurement measurement;
    std::vector<int> before;             // rows possible before the step
    std::vector<SearchBranch> branches;  // the searched row's reading first, then by value
};

// A shortest series of measurements that leaves only `row` and its look-alikes
// possible, starting from all 27 rows: the fewest measurements of any series
// (an exact minimum, found by a depth-first search of growing depth). Each
// step rules out at least one row. Empty when nothing tells `row` apart.
std::vector<SearchStep> ShortestSearch(const FaultMatrix& m, int row);

// In words, for the window and the printout: "2. Voltage on wire 9, At rest";
// "Reads 000.00 (this fault): FU2 Blown"; and a line on the whole search.
std::string StepText(const FaultMatrix& m, const SearchStep& step, int number);
std::string BranchText(const SearchBranch& branch, bool own);
std::string SearchSummary(const FaultMatrix& m, int row, const std::vector<SearchStep>& search);

}  // namespace voltaris
