#include "tests/test_support.h"

#include <QApplication>
#include <QStringList>

namespace voltaris::testing {

void ScriptedPrompter::Expect(std::string text, Answer answer) {
    queue_.emplace_back(std::move(text), answer);
}

Answer ScriptedPrompter::Show(const Message& message) {
    shown_.push_back(message);
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << message.text << "\" titled \""
                      << message.title << "\"";
        return Answer::Ok;
    }
    auto [text, answer] = queue_.front();
    queue_.pop_front();
    EXPECT_EQ(message.text, text);
    return answer;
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

void ProgramTest::MakeProgram() {
    program = std::make_unique<Program>(
        Services{prompter, clock, random, dir->path().toStdString(), [this] { ++quitCalls; }});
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
