#pragma once
// The production services: real message boxes, the system clock and one
// random generator seeded once.

#include <QRandomGenerator>

#include "core/services.h"

namespace voltaris {

class QtPrompter : public Prompter {
public:
    Answer Show(const Message& message) override;
};

class SystemClock : public Clock {
public:
    double TimeOfDay() override;
    std::string ShortDate() override;
};

class SystemRandom : public RandomSource {
public:
    SystemRandom();
    double Next() override;

private:
    QRandomGenerator generator_;
};

}  // namespace voltaris
