#pragma once
// Quiet stand-ins for the services, so a benchmark measures the windows.

#include <string>

#include "core/services.h"

namespace voltaris::bench {

class SilentPrompter : public Prompter {
public:
    Answer Show(const Message&) override { return Answer::Ok; }
};

class NoonClock : public Clock {
public:
    double TimeOfDay() override { return 0.5; }
    std::string ShortDate() override { return "12/15/2026"; }
};

class Half : public RandomSource {
public:
    double Next() override { return 0.5; }
};

}  // namespace voltaris::bench
