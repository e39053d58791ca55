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
    // The folder the running test writes to, fixed at its start, so a
    // results folder chosen meanwhile never splits one test's file.
    std::string ResultsFolder;
    std::int32_t ResultsWritePos = 0;
    std::vector<double> ProblemStart;
    std::vector<double> ProblemEnd;
    std::vector<double> ProblemElapsed;
    double TestStartTime = 0;
    // The test's clock runs from the close of the first problem's box; a
    // test ended before then has taken no time.
    bool TestClockStarted = false;
    bool OpenResultsPending = false;
};

// An answer record that could not be written yet; the next write of the
// test tries it again.
struct UnwrittenRecord {
    std::int32_t writePos = 0;
    std::string problemName, result, elapsed;
};

// The random pick and the answer panel's own state.
struct ScoringValues {
    std::int32_t RandomPick = 0;     // 1 to 26; 0 before the first tick of Timer1
    std::int16_t SelectedAnswer = 0; // fault number of the option last clicked
    std::uint8_t WrongTries = 0;     // Retries after a wrong answer to this problem
    std::vector<UnwrittenRecord> unwritten;
    // The fault numbers given since the list was last emptied, in order;
    // the main window's lst1 shows them.
    std::vector<std::int32_t> GivenFaults;
};

}  // namespace voltaris
