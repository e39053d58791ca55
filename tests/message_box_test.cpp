// The production message box, shown for real and answered by a user
// stand-in that clicks once the box is up.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/qt_services.h"

namespace voltaris {
namespace {

struct BoxCase {
    const char* name;
    Buttons buttons;
    Icon icon;
    QMessageBox::StandardButtons shownButtons;
    QMessageBox::StandardButton defaultButton;  // NoButton: the box's own choice
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButton clicked;  // NoButton: closed by its close box
    Answer answer;
};

// clang-format off
const BoxCase kBoxCases[] = {
    {"OkClicked",          Buttons::Ok,          Icon::None,     QMessageBox::Ok,                          QMessageBox::NoButton, QMessageBox::NoIcon,   QMessageBox::Ok,       Answer::Ok},
    {"OkClosed",           Buttons::Ok,          Icon::Critical, QMessageBox::Ok,                          QMessageBox::NoButton, QMessageBox::Critical, QMessageBox::NoButton, Answer::Ok},
    {"RetryClicked",       Buttons::RetryCancel, Icon::None,     QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,    QMessageBox::NoIcon,   QMessageBox::Retry,    Answer::Retry},
    {"CancelClicked",      Buttons::RetryCancel, Icon::Warning,  QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,    QMessageBox::Warning,  QMessageBox::Cancel,   Answer::Cancel},
    {"RetryCancelClosed",  Buttons::RetryCancel, Icon::None,     QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,    QMessageBox::NoIcon,   QMessageBox::NoButton, Answer::Cancel},
    {"YesClicked",         Buttons::YesNo,       Icon::Question, QMessageBox::Yes | QMessageBox::No,       QMessageBox::Yes,      QMessageBox::Question, QMessageBox::Yes,      Answer::Yes},
    {"NoClicked",          Buttons::YesNo,       Icon::Question, QMessageBox::Yes | QMessageBox::No,       QMessageBox::Yes,      QMessageBox::Question, QMessageBox::No,       Answer::No},
    {"YesNoClosed",        Buttons::YesNo,       Icon::Information, QMessageBox::Yes | QMessageBox::No,    QMessageBox::Yes,      QMessageBox::Information, QMessageBox::NoButton, Answer::No},
};
// clang-format on

class RealMessageBox : public ::testing::TestWithParam<BoxCase> {};

// Every row shows the same text and title; the text holds CRLF, inner quotes and a trailing space,
// so any trimming or change of line ends fails the comparison.
TEST_P(RealMessageBox, ShowsItsTextTitleButtonsAndIconAndReturnsTheUsersAnswer) {
    const BoxCase& c = GetParam();
    bool seen = false;
    // The box is modal: a poller finds it once it is up, looks at it and answers.
    QTimer poller;
    poller.setInterval(10);
    QObject::connect(&poller, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer fires every 10 ms, before and after the box exists; ticks that find no
        // QMessageBox return, and seen lets only the first tick that finds one inspect and answer
        // it, so no later tick touches a box already closing.
        if (!box || seen) return;
        seen = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Line Title"));
        EXPECT_EQ(box->text(), QStringLiteral("First line\r\nSecond \"quoted\" line "));
        EXPECT_EQ(box->standardButtons(), c.shownButtons);
        EXPECT_EQ(box->icon(), c.shownIcon);
        // Rows with NoButton leave the default to QMessageBox and skip this check.
        if (c.defaultButton != QMessageBox::NoButton) {
            // defaultButton gives a QPushButton, cast so it compares with the QAbstractButton that
            // button returns.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton));
        }
        if (c.clicked != QMessageBox::NoButton)
            box->button(c.clicked)->click();
        else
            box->reject();  // the close box or Escape
    });
    poller.start();
    QtPrompter prompter;
    const Answer answer =
        prompter.Show(Message{"First line\r\nSecond \"quoted\" line ", "Line Title", c.buttons, c.icon});
    poller.stop();
    EXPECT_TRUE(seen) << "the box never showed";
    EXPECT_EQ(answer, c.answer);
    // The box must be gone as well as answered, so the next row starts with no modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box was left behind";
}

// Each instance is named by its row, so a failure ends in a name such as NoClicked; names must
// stay valid identifiers.
INSTANTIATE_TEST_SUITE_P(Boxes, RealMessageBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace voltaris
