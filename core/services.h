#pragma once
// The side effects the program reaches through injected services, so a
// test can script every message box, fix the clock and the dice.

#include <string>

namespace voltaris {

enum class Buttons { Ok, RetryCancel, YesNo };
enum class Icon { None, Question, Information, Warning, Critical };
enum class Answer { Ok, Retry, Cancel, Yes, No };

inline constexpr const char* kProgramTitle = "Voltaris";

struct Message {
    std::string text;
    std::string title = kProgramTitle;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Modal: returns once the user has answered.
    virtual Answer Show(const Message& message) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Time of day to the whole second, as a fraction of a day.
    virtual double TimeOfDay() = 0;
    // Today's date in the short date form.
    virtual std::string ShortDate() = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1).
    virtual double Next() = 0;
};

}  // namespace voltaris
