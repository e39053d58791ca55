#pragma once
// The Test Master's options that outlast the options window, and the
// password as it was read from "Admin.txt".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace voltaris {

// What LoadTestMasterPassword read. With form None no password verifies;
// `problem` then says why, in words for the Test Master.
struct TestMasterCredential {
    enum class Form { None, Scrambled, Hashed };
    Form form = Form::None;
    std::string password;               // Scrambled: the password itself
    std::uint32_t workFactor = 0;       // Hashed
    std::vector<std::uint8_t> salt;     // Hashed, kSaltBytes
    std::vector<std::uint8_t> hash;     // Hashed, kHashBytes
    std::string problem;                // None: "missing", "empty", "unreadable" or "damaged"
};

struct TestMasterValues {
    bool CheckAllOption = false;       // "Check all the Above" is ticked
    bool TestApplicantOption = false;  // "Test an Applicant" is ticked
    TestMasterCredential credential;   // what "Admin.txt" held at start-up or the last change
    // A window the password was asked for, opened once it is accepted in
    // place of the options; dropped when the password window closes.
    std::function<void()> OpenAfterLogin;
};

}  // namespace voltaris
