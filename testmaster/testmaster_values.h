#pragma once
// The Test Master's options that outlast the options window.

namespace voltaris {

struct TestMasterValues {
    bool CheckAllOption = false;       // "Check all the Above" is ticked
    bool TestApplicantOption = false;  // "Test an Applicant" is ticked
};

}  // namespace voltaris
