#pragma once
// The Test Master's options that outlast the options window.

#include "testmaster/password_store.h"

namespace voltaris {

struct TestMasterValues {
    bool CheckAllOption = false;       // "Check all the Above" is ticked
    bool TestApplicantOption = false;  // "Test an Applicant" is ticked
    TestMasterCredential credential;   // what "Admin.txt" held at start-up or the last change
};

}  // namespace voltaris
