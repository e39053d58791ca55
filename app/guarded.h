#pragma once
// A routine that guards itself: an error ends it at once, the user is told
// and the error log gets the entry; the program carries on.

#include <exception>
#include <string_view>
#include <system_error>

#include "app/program.h"

namespace voltaris {

template <class Body>
void RunGuarded(Program& program, std::string_view tag, Body&& body) {
    try {
        body();
    } catch (const std::system_error& e) {
        program.ReportProgramError(tag, e.code().value(), e.code().message());
    } catch (const std::exception& e) {
        // No error code of its own to report.
        program.ReportProgramError(tag, 0, e.what());
    } catch (...) {
        program.ReportProgramError(tag, 0, "Unknown error");
    }
}

}  // namespace voltaris
