/*
 * Default member initialisers give a test that is not running, with every count and write position
 * at zero and empty time lists and results file name.
 */
#pragma once
// The state of an applicant's test, for the whole run.

#include <cstdint>
#include <string>
#include <vector>

namespace voltaris {

struct ApplicantTest {
    bool TestRunning = false;
    std::int16_t ProblemCount = 0;
    std::int16_t ProblemsGiven = 0;
    std::int16_t CorrectCount = 0;
    std::int16_t CompletedCount = 0;
    std::int16_t AnswerModifiedCount = 0;
    std::string AnswerResult;
    std::string ResultsFileName;
    std::int32_t ResultsWritePos = 0;
    std::vector<double> ProblemStart;
    std::vector<double> ProblemEnd;
    std::vector<double> ProblemElapsed;
    double TestStartTime = 0;
    bool OpenResultsPending = false;
};

}  // namespace voltaris
