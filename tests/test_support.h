#pragma once
// Fakes and a fixture for tests on real widgets: a program in a fresh
// temporary folder, with scripted message boxes, a fixed clock and dice.

#include <QPrinterInfo>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "panel/circuit_routines.h"
#include "core/services.h"
#include "instruments/instrument_routines.h"
#include "panel/panel_routines.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class QAction;

namespace voltaris {
class frmMain;
class DragLayer;
class frmES;
class frmHS;
class frmMM;
class frmHC;
class frmPB;
class frmPassword;
class frmChangePassword;
}  // namespace voltaris

namespace voltaris::test_support {

// A box a test expects: what it must show, and how the user answers it.
struct ExpectedBox {
    std::string text;
    Answer answer = Answer::Ok;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    std::string title = kProgramTitle;
    // Runs while the box is up, before the user answers.
    std::function<void()> whileShown;
};

// Answers message boxes from a queue; a box nobody expected, or one that
// differs from the expected one in text, title, buttons or icon, fails the
// test.
class ScriptedPrompter : public Prompter {
public:
    void Expect(ExpectedBox box);
    // A box whose text starts with box.text (the rest comes from the system).
    void ExpectStartingWith(ExpectedBox box);
    // An OK box titled "Voltaris" without an icon.
    void Expect(std::string text) { Expect(ExpectedBox{std::move(text), Answer::Ok, Buttons::Ok, Icon::None, kProgramTitle, {}}); }
    // The "Program Error" box of a guarded routine.
    void ExpectProgramError(std::string entry);
    Answer Show(const Message& message) override;
    const std::vector<Message>& shown() const { return shown_; }
    bool AllAnswered() const { return queue_.empty(); }

private:
    std::deque<std::pair<ExpectedBox, bool>> queue_;  // the box, and whether its text is a prefix
    std::vector<Message> shown_;
};

// Answers every box with its default and keeps quiet: for benchmarks.
class AnsweringPrompter : public Prompter {
public:
    Answer Show(const Message& message) override;
};

class FixedClock : public Clock {
public:
    double time = 0.5;
    std::string date = "12/15/2026";
    double TimeOfDay() override { return time; }
    std::string ShortDate() override { return date; }
};

class FixedRandom : public RandomSource {
public:
    std::vector<double> values{0.0};
    double Next() override;
    // From now on the numbers are these, from the first.
    void Script(std::vector<double> v) {
        values = std::move(v);
        next_ = 0;
    }
    // The draw that picks fault number `fault` (1 to 26).
    static double For(int fault) { return (fault - 0.5) / 26.0; }

private:
    std::size_t next_ = 0;
};

constexpr const char* kTestMasterPassword = "kumquats";

// The hashed "Admin.txt" line of `password` with a fixed salt and the
// lowest work factor the store accepts, so a check is quick.
std::string QuickHashedLine(const std::string& password);

// The options window with the Test Master logged in: the password in force
// is kTestMasterPassword (whatever Admin.txt holds) and it is typed. The random pick
// stays the dice's (Timer1 is stopped again). nullptr when it failed.
frmPassword* LogInTestMaster(Program& program);

// Waits until the window's password check, if one runs, has answered (or
// the window is gone); false when no answer came within a generous deadline.
bool CheckAnswered(frmPassword* pw);
bool CheckAnswered(frmChangePassword* w);

// A started program in its own folder.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the program without starting it.
    void MakeProgram();
    void MakeProgramIn(const std::string& folder);
    void StartProgram();
    // LogInTestMaster; with `applicant` the applicant panel is open too, as
    // "Test an Applicant" opens it, but without that option's locks.
    frmPassword* LoggedInOptions(bool applicant = true);

    std::string folder() const;
    // Runs motion steps, as the motion timer would, until the motion ends;
    // returns how many ran.
    int RunMotion();
    // A menu item of the started program by name. A missing one fails the
    // test and gives an item of no menu, so the test goes on to its end.
    QAction* Item(std::string_view name) const;
    void Trigger(std::string_view name);

    ScriptedPrompter prompter;
    FixedClock clock;
    FixedRandom random;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;
    int quitCalls = 0;
    // The printer "Print" finds; unset: the system's default.
    std::optional<QPrinterInfo> defaultPrinter;

private:
    mutable std::unique_ptr<QAction> missingItem_;
};

// A started program: its main window, its child windows and menu items.
class StartedProgramTest : public ProgramTest {
protected:
    void SetUp() override;
    // Puts in the program's folder what the start-up reads, before it runs.
    virtual void PrepareFolder() {}
    frmES* es() const;
    frmHS* hs() const;
    frmMM* mm() const;
    frmHC* hc() const;
    frmPB* station() const;

    // Drags an instrument by the pointer from the middle of its picture so
    // that the picture's corner ends at `corner` (twips), in a few steps
    // sent to its layer, whatever lies over it in the main window.
    void DragTo(DragLayer* w, QPointF corner, bool release = true, Qt::MouseButton button = Qt::LeftButton);
    // The hot spots: the red probe's tip, the amp probe's jaws, the
    // transducer's top middle, at (x, y) twips in their drawing.
    void DragRedProbe(double x, double y, bool release = true);
    void DragAmpProbe(double x, double y);
    void DragTransducer(double x, double y, bool release = true);

    frmMain* m = nullptr;
};

// The mouse as the window system sends it: to the window at the point `at`
// of `w`, and from there by the toolkit to the control on top at that point.
void PressAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void MoveAt(QWidget* w, QPoint at);
void ReleaseAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// A child control by its objectName; fails listing the names it has when
// there is none.
QWidget* Find(QWidget* root, const QString& name);
template <class T>
T* Find(QWidget* root, const QString& name) {
    auto* w = qobject_cast<T*>(Find(root, name));
    EXPECT_NE(w, nullptr) << name.toStdString() << " is not of the expected kind";
    return w;
}

}  // namespace voltaris::test_support
