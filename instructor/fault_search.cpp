/*
 * Answers two questions from a finished FaultMatrix, comparing reading values only and never their
 * texts: which rows no measurement tells apart, and which fewest measurements single one row out.
 * Rows are handled as bit masks, one bit per row. ShortestSearch makes one candidate per situation
 * and test point, holding the rows it rules out, and drops duplicate and dominated candidates. It
 * then finds a minimum cover by depth-first search with a growing budget, orders the chosen
 * measurements greedily, and splits each step's possible rows by the reading they give.
 */
#include "instructor/fault_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace voltaris {
namespace {

using Rows = std::uint32_t;  // one bit per matrix row
// Bit r of a Rows mask is row r, so the 27 rows fit a 32-bit mask; a larger kMatrixRows stops the
// build rather than losing rows.
static_assert(kMatrixRows <= 32);

// True only when rows a and b give equal values at every situation and point; the first difference
// ends the loops.
bool ReadAlike(const FaultMatrix& m, int a, int b) {
    for (std::size_t s = 0; s < m.situations().size(); ++s)
        for (std::size_t p = 0; p < m.points().size(); ++p)
            if (m.At(a, static_cast<int>(s), static_cast<int>(p)).value !=
                m.At(b, static_cast<int>(s), static_cast<int>(p)).value)
                return false;
    return true;
}

// Lists the set bits in ascending order, e.g. 0b1010 gives rows 1 and 3; bits at or above
// kMatrixRows are never read.
std::vector<int> RowList(Rows rows) {
    std::vector<int> list;
    for (int r = 0; r < kMatrixRows; ++r)
        if ((rows >> r) & 1u) list.push_back(r);
    return list;
}

// A measurement with the mask of rows it rules out; Cover works on the masks alone and reports its
// picks as indices.
struct Candidate {
    Measurement measurement;
    Rows rules;  // the rows whose reading differs from the searched row's
};

// Is there a choice of at most `budget` candidates that rules out all of
// `left`? The first uncovered row must be ruled out by one of them, so only
// those are tried.
bool Cover(const std::vector<Candidate>& all, Rows left, int budget, int widest, std::vector<int>& chosen) {
    if (left == 0) return true;
    // Prunes a branch that cannot succeed: no candidate covers more than `widest` rows, so with
    // budget 2, widest 5 and 11 rows left, 10 < 11 and the branch is dropped.
    if (budget == 0 || budget * widest < std::popcount(left)) return false;
    // Isolates the lowest set bit: left 0b10100 gives ~left+1 ending 01100, and the AND is
    // 0b00100, row 2. Any cover must hold a candidate ruling that row out, so branching only on
    // those loses no solution.
    const Rows first = left & (~left + 1);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!(all[i].rules & first)) continue;
        chosen.push_back(static_cast<int>(i));
        if (Cover(all, left & ~all[i].rules, budget - 1, widest, chosen)) return true;
        // Popping on failure restores `chosen` to its state on entry, so after a true result it
        // holds exactly the cover.
        chosen.pop_back();
    }
    return false;
}

}  // namespace

std::vector<int> LookAlikes(const FaultMatrix& m, int row) {
    std::vector<int> alike;
    for (int r = 0; r < kMatrixRows; ++r)
        if (r == row || ReadAlike(m, r, row)) alike.push_back(r);
    return alike;
}

std::vector<std::vector<int>> LookAlikeGroups(const FaultMatrix& m) {
    std::vector<std::vector<int>> groups;
    std::vector<bool> placed(kMatrixRows, false);
    // Reading alike is equality of all values, so each row lands in exactly one group and groups
    // never overlap; groups of one are dropped.
    for (int r = 0; r < kMatrixRows; ++r) {
        if (placed[static_cast<std::size_t>(r)]) continue;
        std::vector<int> group = LookAlikes(m, r);
        for (int g : group) placed[static_cast<std::size_t>(g)] = true;
        if (group.size() > 1) groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<SearchStep> ShortestSearch(const FaultMatrix& m, int row) {
    const int situations = static_cast<int>(m.situations().size());
    const int points = static_cast<int>(m.points().size());
    // Collects the rows to rule out: every row that differs from `row` at some point, leaving out
    // `row` and its look-alikes.
    Rows others = 0;
    for (int r = 0; r < kMatrixRows; ++r)
        if (r != row && !ReadAlike(m, r, row)) others |= Rows{1} << r;
    if (others == 0) return {};

    // One candidate per different set of rows ruled out, the first
    // measurement (situations and points in matrix order) keeping it; a set
    // inside another's is never needed.
    std::vector<Candidate> all;
    for (int s = 0; s < situations; ++s)
        for (int p = 0; p < points; ++p) {
            Rows rules = 0;
            for (int r = 0; r < kMatrixRows; ++r)
                if (m.At(r, s, p).value != m.At(row, s, p).value) rules |= Rows{1} << r;
            rules &= others;
            // Measurements with the same mask are interchangeable, so only the first in matrix
            // order is kept, which makes the result repeatable.
            if (rules != 0 &&
                std::none_of(all.begin(), all.end(), [&](const Candidate& c) { return c.rules == rules; }))
                all.push_back({{s, p}, rules});
        }
    std::vector<Candidate> kept;
    // A candidate whose mask is a strict subset of another's can be swapped for that one in any
    // cover, so dropping it keeps the minimum and narrows the branching.
    for (const Candidate& c : all)
        if (std::none_of(all.begin(), all.end(), [&](const Candidate& d) {
                return d.rules != c.rules && (d.rules & c.rules) == c.rules;
            }))
            kept.push_back(c);
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        return std::popcount(a.rules) > std::popcount(b.rules);
    });
    // kept is never empty here: each row in others differs somewhere, so a candidate exists, and a
    // largest mask is never a strict subset.
    const int widest = std::popcount(kept.front().rules);

    std::vector<int> chosen;
    // Iterative deepening: the first budget at which Cover succeeds is the fewest measurements,
    // and it is reached at the latest with every kept candidate.
    for (int budget = 1; !Cover(kept, others, budget, widest, chosen); ++budget) chosen.clear();

    // Asked in the order that rules out the most of what is left first.
    std::vector<SearchStep> steps;
    // Starts from all 27 rows; `row` and its look-alikes are in no rules mask, so they are never
    // removed.
    Rows possible = (Rows{1} << kMatrixRows) - 1;
    while (!chosen.empty()) {
        // Greedy order: the chosen measurement ruling out most of what is still possible goes
        // next, and ties go to the earliest in `chosen`.
        auto best = std::max_element(chosen.begin(), chosen.end(), [&](int a, int b) {
            return std::popcount(kept[static_cast<std::size_t>(a)].rules & possible) <
                   std::popcount(kept[static_cast<std::size_t>(b)].rules & possible);
        });
        const Candidate& c = kept[static_cast<std::size_t>(*best)];
        chosen.erase(best);
        SearchStep step{c.measurement, RowList(possible), {}};
        const int s = c.measurement.situation, p = c.measurement.point;
        // Groups the rows possible before this step by the value each gives here; a branch takes
        // its text from its first row.
        for (int r : step.before) {
            const PointReading& reading = m.At(r, s, p);
            auto branch = std::find_if(step.branches.begin(), step.branches.end(),
                                       [&](const SearchBranch& b) { return b.value == reading.value; });
            if (branch == step.branches.end()) {
                step.branches.push_back({reading.value, reading.text, {}});
                branch = step.branches.end() - 1;
            }
            branch->rows.push_back(r);
        }
        const std::int16_t own = m.At(row, s, p).value;
        // Puts the searched row's branch first and the rest in ascending value; FillSearch hangs
        // the next step under branch 0.
        std::sort(step.branches.begin(), step.branches.end(),
                  [own](const SearchBranch& a, const SearchBranch& b) {
                      if ((a.value == own) != (b.value == own)) return a.value == own;
                      return a.value < b.value;
                  });
        // Follows the searched fault's branch: rows that read otherwise here are not possible at
        // the next step.
        possible &= ~c.rules;
        steps.push_back(std::move(step));
    }
    return steps;
}

std::string StepText(const FaultMatrix& m, const SearchStep& step, int number) {
    return std::to_string(number) + ". " +
           TestPointName(m.points()[static_cast<std::size_t>(step.measurement.point)]) + ", " +
           std::string(m.situations()[static_cast<std::size_t>(step.measurement.situation)].name);
}

std::string BranchText(const SearchBranch& branch, bool own) {
    std::string text = "Reads " + branch.text + (own ? " (this fault): " : ": ");
    for (std::size_t i = 0; i < branch.rows.size(); ++i) {
        if (i > 0) text += ", ";
        text += MatrixRowName(branch.rows[i]);
    }
    return text;
}

std::string SearchSummary(const FaultMatrix& m, int row, const std::vector<SearchStep>& search) {
    const std::string name(MatrixRowName(row));
    std::string alike;
    // Collects the other rows that read like `row` everywhere; when there are none, no sentence
    // about them is added.
    for (int r : LookAlikes(m, row)) {
        if (r == row) continue;
        alike += (alike.empty() ? "" : ", ") + std::string(MatrixRowName(r));
    }
    std::string text;
    if (search.empty())
        text = name + ": no measurement tells it apart from any other.";
    else
        text = name + " is singled out in " + std::to_string(search.size()) +
               (search.size() == 1 ? " measurement." : " measurements.");
    if (!alike.empty()) text += " It reads like " + alike + " at every test point.";
    return text;
}

}  // namespace voltaris
