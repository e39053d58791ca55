#include "tests/test_support.h"

#include <QApplication>
#include <QStringList>

namespace voltaris::testing {

void ScriptedPrompter::Expect(ExpectedBox box) { queue_.push_back(std::move(box)); }

void ScriptedPrompter::ExpectProgramError(std::string entry) {
    Expect({std::move(entry), Answer::Ok, Buttons::Ok, Icon::Critical, "Program Error", {}});
}

Answer ScriptedPrompter::Show(const Message& message) {
    shown_.push_back(message);
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << message.text << "\" titled \""
                      << message.title << "\"";
        return Answer::Ok;
    }
    ExpectedBox box = std::move(queue_.front());
    queue_.pop_front();
    EXPECT_EQ(message.text, box.text);
    EXPECT_EQ(message.title, box.title) << message.text;
    EXPECT_EQ(message.buttons, box.buttons) << message.text;
    EXPECT_EQ(message.icon, box.icon) << message.text;
    if (box.whileShown) box.whileShown();
    return box.answer;
}

Answer AnsweringPrompter::Show(const Message& message) {
    switch (message.buttons) {
        case Buttons::RetryCancel: return Answer::Retry;
        case Buttons::YesNo: return Answer::Yes;
        case Buttons::Ok: break;
    }
    return Answer::Ok;
}

double FixedRandom::Next() {
    const double v = values[next_ % values.size()];
    ++next_;
    return v;
}

void ProgramTest::SetUp() {
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
}

void ProgramTest::MakeProgram() { MakeProgramIn(dir->path().toStdString()); }

void ProgramTest::MakeProgramIn(const std::string& folder) {
    program = std::make_unique<Program>(Services{prompter, clock, random, folder, [this] { ++quitCalls; }});
    // A renamed or missing menu item is a fault of the program.
    program->menus.onMissing = [](std::string_view name) {
        ADD_FAILURE() << "the program asked for a menu item that does not exist: " << name;
    };
}

void ProgramTest::StartProgram() {
    MakeProgram();
    ASSERT_TRUE(program->StartUp());
}

void ProgramTest::TearDown() {
    program.reset();
    EXPECT_TRUE(prompter.AllAnswered()) << "a message box that was expected never came";
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }))
        << "a window was left open";
}

std::string ProgramTest::folder() const { return program->shell.AppFolder; }

int ProgramTest::RunMotion() {
    int steps = 0;
    while (program->ladder.MotionInProgress() && steps < 1000) {
        program->MotionTimerTick();
        ++steps;
    }
    return steps;
}

QWidget* Find(QWidget* root, const QString& name) {
    if (root && root->objectName() == name) return root;
    QWidget* w = root ? root->findChild<QWidget*>(name) : nullptr;
    if (!w) {
        QStringList names;
        if (root)
            for (QWidget* c : root->findChildren<QWidget*>())
                if (!c->objectName().isEmpty()) names << c->objectName();
        ADD_FAILURE() << "no control named " << name.toStdString() << "; there are: "
                      << names.join(QStringLiteral(", ")).toStdString();
    }
    return w;
}

}  // namespace voltaris::testing
