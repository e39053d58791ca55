/*
 * Each production service wraps one toolkit facility. Show builds a modal message box over the
 * active window from the message's title, text, icon and button set, and turns the button pressed
 * back into an Answer. The clock gives the time of day as a fraction of a day and today's date in
 * the system's short format. The random source draws from one generator seeded when it is made.
 */
#include "app/qt_services.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMessageBox>
#include <QTime>

#include "app/qt_text.h"

namespace voltaris {

Answer QtPrompter::Show(const Message& message) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStr(message.title));
    box.setText(QStr(message.text));
    switch (message.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (message.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::RetryCancel:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Retry);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    // exec gives the standard button pressed; any other result, such as a box closed without one,
    // falls through to the defaults below.
    switch (box.exec()) {
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: break;
    }
    // A box closed by its close button answers with its last choice.
    if (message.buttons == Buttons::RetryCancel) return Answer::Cancel;
    if (message.buttons == Buttons::YesNo) return Answer::No;
    return Answer::Ok;
}

double SystemClock::TimeOfDay() {
    // The integer division drops the milliseconds first: 12:00:00.750 gives 43200750 ms, then
    // 43200 s, then 0.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000 / 86400.0;
}

std::string SystemClock::ShortDate() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

// Seeded once here; every later draw continues from this generator's state.
SystemRandom::SystemRandom() : generator_(QRandomGenerator::securelySeeded()) {}

// generateDouble gives a value in [0, 1).
double SystemRandom::Next() { return generator_.generateDouble(); }

}  // namespace voltaris
