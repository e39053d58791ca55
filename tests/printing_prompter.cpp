/*
 * Answers each message at once without a user: prints its title and text to standard error, then
 * returns Retry, Yes or Ok to match the buttons.
 */
#include "tests/printing_prompter.h"

#include <cstdio>

namespace voltaris::test_support {

Answer PrintingPrompter::Show(const Message& message) {
    std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
    std::fflush(stderr);
    if (message.buttons == Buttons::RetryCancel) return Answer::Retry;
    if (message.buttons == Buttons::YesNo) return Answer::Yes;
    return Answer::Ok;
}

}  // namespace voltaris::test_support
