#pragma once
// Message boxes for runs of the real program without a user: each box is
// printed to standard error as "title: text" and answered with its default
// button. Only the test-only executable uses it.

#include "core/services.h"

namespace voltaris::test_support {

class PrintingPrompter : public Prompter {
public:
    Answer Show(const Message& message) override;
};

}  // namespace voltaris::test_support
