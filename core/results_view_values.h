#pragma once
// What the results viewer keeps for the whole run.

#include <string>

namespace voltaris {

struct ResultsViewValues {
    // The degree of the record read last; a name outside the table keeps
    // it, from one record and one file to the next.
    std::string DifficultyText;
    // The opened file's name without ".vtr", as typed for the test; the
    // printout uses it.
    std::string ResultsApplicantName;
};

}  // namespace voltaris
