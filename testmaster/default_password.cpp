#include "testmaster/default_password.h"

// The build defines it from its cache setting, every byte escaped.
#ifndef VOLTARIS_DEFAULT_TEST_MASTER_PASSWORD
#error "VOLTARIS_DEFAULT_TEST_MASTER_PASSWORD is set by the build"
#endif

namespace voltaris {

std::string_view DefaultTestMasterPassword() { return VOLTARIS_DEFAULT_TEST_MASTER_PASSWORD; }

}  // namespace voltaris
