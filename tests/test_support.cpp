/*
 * Implements the fakes and the fixtures the header declares. One prompter checks each message box
 * against a queue and replays the scripted answer, another always agrees, and the dice cycle
 * through a scripted list. ProgramTest builds a Program from these services in a fresh temporary
 * folder. A test calls MakeProgram or StartProgram after SetUp, and TearDown destroys the program
 * before checking that every expected box came and that no window is left visible. Free helpers
 * log the Test Master in, wait for the password check, and send mouse events through the window
 * system.
 */
#include "tests/test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/frmMain.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/schematic_box.h"
#include "instruments/frmMM.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"
#include "shell/program_shell.h"
#include "testmaster/frmChangePassword.h"
#include "testmaster/frmPassword.h"
#include "testmaster/password_store.h"
#include "testmaster/testmaster_routines.h"

namespace voltaris::test_support {

// Boxes are queued in call order and must arrive in that order; the flag marks whether the text is
// matched in full (false) or as a prefix (true).
void ScriptedPrompter::Expect(ExpectedBox box) { queue_.emplace_back(std::move(box), false); }

void ScriptedPrompter::ExpectStartingWith(ExpectedBox box) { queue_.emplace_back(std::move(box), true); }

// The guarded routine's error box: OK button, critical icon, "Program Error" title, and `entry` as
// its whole text.
void ScriptedPrompter::ExpectProgramError(std::string entry) {
    Expect({std::move(entry), Answer::Ok, Buttons::Ok, Icon::Critical, "Program Error", {}});
}

// Every message is recorded in shown_ before it is judged. With nothing queued the test fails, but
// the box is answered Ok so the program can run on to the test's end.
Answer ScriptedPrompter::Show(const Message& message) {
    shown_.push_back(message);
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << message.text << "\" titled \""
                      << message.title << "\"";
        return Answer::Ok;
    }
    auto [box, prefix] = std::move(queue_.front());
    queue_.pop_front();
    if (prefix) {
        // A prefix entry compares only the first box.text.size() characters. A shorter message
        // gives its whole text from substr, so it fails as well.
        EXPECT_EQ(message.text.substr(0, box.text.size()), box.text);
    } else {
        EXPECT_EQ(message.text, box.text);
    }
    EXPECT_EQ(message.title, box.title) << message.text;
    EXPECT_EQ(message.buttons, box.buttons) << message.text;
    EXPECT_EQ(message.icon, box.icon) << message.text;
    // whileShown runs after the checks and before the answer is returned, so a test can change the
    // folder between two showings of the same box.
    if (box.whileShown) box.whileShown();
    return box.answer;
}

// RetryCancel gets Retry, YesNo gets Yes, and an Ok box gets Ok.
Answer AnsweringPrompter::Show(const Message& message) {
    switch (message.buttons) {
        case Buttons::RetryCancel: return Answer::Retry;
        case Buttons::YesNo: return Answer::Yes;
        case Buttons::Ok: break;
    }
    return Answer::Ok;
}

// Gives the values in order and wraps to the first after the last: with {a, b}, the draws are a,
// b, a, b. Script puts the position back to the first value.
double FixedRandom::Next() {
    const double v = values[next_ % values.size()];
    ++next_;
    return v;
}

// Each test has its own temporary folder, removed with `dir`; an invalid one stops the test at
// once.
void ProgramTest::SetUp() {
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
}

void ProgramTest::MakeProgram() { MakeProgramIn(dir->path().toStdString()); }

void ProgramTest::MakeProgramIn(const std::string& folder) {
    // The folder holds the delivered circuit description, as the program's own does. One that
    // cannot hold it starts with the reader's refusal.
    const QString file = QStringLiteral("Circuit Description.txt");
    // FolderWithSeparator lets the file name be joined whether or not the folder ends with a
    // separator.
    const QString copy = QString::fromStdString(FolderWithSeparator(folder)) + file;
    // The copy comes from the folder that holds the test binary, and a file already in the folder
    // is kept as it is. When neither holds, the start-up's refusal box is queued.
    if (!QFile::exists(copy) && !QFile::copy(QCoreApplication::applicationDirPath() + u'/' + file, copy))
        prompter.Expect("Circuit Logic cannot be read.");
    // The quit hook only counts, so a test can check quitCalls while the process keeps running.
    Services services{prompter, clock, random, folder, [this] { ++quitCalls; }};
    // defaultPrinter is read at each call, so a test may set it after the program is made.
    services.defaultPrinter = [this] { return defaultPrinter ? *defaultPrinter : QPrinterInfo::defaultPrinter(); };
    program = std::make_unique<Program>(std::move(services));
    // A renamed or missing menu item is a fault of the program.
    program->menus.onMissing = [](std::string_view name) {
        ADD_FAILURE() << "the program asked for a menu item that does not exist: " << name;
    };
}

void ProgramTest::StartProgram() {
    MakeProgram();
    // ASSERT only ends this function; callers check HasFatalFailure when they must stop.
    ASSERT_TRUE(StartUp(*program));
    // No time passes for the random pick unless a test moves its clock: the
    // picks stay the dice's however slow the machine is.
    program->mainWindow()->Timer1()->SetClock([] { return std::int64_t{0}; });
}

// The program goes first, so boxes its shutdown shows are matched before AllAnswered is read, and
// its windows are closed before their visibility is checked.
void ProgramTest::TearDown() {
    program.reset();
    EXPECT_TRUE(prompter.AllAnswered()) << "a message box that was expected never came";
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
        << "a window was left open";
}

std::string ProgramTest::folder() const { return program->shell.AppFolder; }

// A fixed 16-byte salt gives the same line on every call, and the lowest work factor keeps the
// check short.
std::string QuickHashedLine(const std::string& password) {
    return HashedPasswordLine(password, std::vector<std::uint8_t>(16, 0x42), kMinWorkFactor);
}

// The credential is put in memory directly, whatever Admin.txt holds; the password is then typed
// and entered as a user would. The result is null when the check never answers or the window does
// not report a login.
frmPassword* LogInTestMaster(Program& program) {
    program.tm.credential = ParseCredential(QuickHashedLine(kTestMasterPassword));
    frmPassword* pw = program.windows.Password();
    pw->txtPassword()->setText(QString::fromLatin1(kTestMasterPassword));
    PasswordEntered(program);
    if (!CheckAnswered(pw)) return nullptr;
    // Stopped after the check so the random pick stays with the scripted dice.
    program.mainWindow()->Timer1()->stop();
    return pw->LoggedIn() ? pw : nullptr;
}

namespace {

// Long enough for the highest work factor on a loaded machine under the sanitizers.
constexpr int kCheckDeadlineMs = 120000;

// The QPointer clears when the window is destroyed, so a window that closes itself ends the wait
// instead of being read after deletion. qWaitFor runs the event loop meanwhile and gives false at
// the deadline.
template <class Window>
bool WaitForAnswer(Window* window) {
    const QPointer<Window> w(window);
    return QTest::qWaitFor([&w] { return !w || !w->CheckRunning(); }, kCheckDeadlineMs);
}

}  // namespace

bool CheckAnswered(frmPassword* pw) { return WaitForAnswer(pw); }
bool CheckAnswered(frmChangePassword* w) { return WaitForAnswer(w); }

// On a failed login the options window is still returned, so callers that use it do not crash; the
// test has already failed.
frmPassword* ProgramTest::LoggedInOptions(bool applicant) {
    frmPassword* pw = LogInTestMaster(*program);
    EXPECT_NE(pw, nullptr) << "the Test Master could not log in";
    if (!pw) return program->windows.Password();
    if (applicant) pw->ShowApplicantPanel();
    return pw;
}

// The motion timer's step is called directly. The cap of 1000 ends a motion that never stops,
// which then returns 1000.
int ProgramTest::RunMotion() {
    int steps = 0;
    while (program->ladder.MotionInProgress() && steps < 1000) {
        program->MotionTimerTick();
        ++steps;
    }
    return steps;
}

// PrepareFolder runs after the temporary folder exists but before the start, so start-up reads
// what it put there; a fatal failure in it skips the start.
void StartedProgramTest::SetUp() {
    ProgramTest::SetUp();
    PrepareFolder();
    if (HasFatalFailure()) return;
    StartProgram();
    m = program->mainWindow();
}

// These accessors give null while the window is closed.
frmES* StartedProgramTest::es() const { return program->windows.esIfOpen(); }
frmHS* StartedProgramTest::hs() const { return program->windows.hsIfOpen(); }
frmMM* StartedProgramTest::mm() const { return program->windows.mmIfOpen(); }
frmHC* StartedProgramTest::hc() const { return program->windows.hcIfOpen(); }
frmPB* StartedProgramTest::station() const { return program->windows.pbIfOpen(); }

// On a miss the test fails, and a placeholder action is returned. It lives as long as the fixture
// and belongs to no menu, so triggering it does nothing; it is made only once.
QAction* ProgramTest::Item(std::string_view name) const {
    frmMain* main = program ? program->mainWindow() : nullptr;
    QAction* a = main ? main->item(std::string(name)) : nullptr;
    if (a) return a;
    ADD_FAILURE() << "no menu item " << name << (main ? "" : ": the program has no main window");
    if (!missingItem_) missingItem_ = std::make_unique<QAction>();
    return missingItem_.get();
}

// `delta` is the pixel distance from the picture's corner now to `corner` converted from twips by
// the program's scale. The press lands at the centre of the picture, then four moves go a quarter
// of the way each: delta (100, 40) moves to grab + (25, 10), (50, 20), (75, 30), (100, 40).
// Without `release`, a test can check the state mid-drag.
void StartedProgramTest::DragTo(DragLayer* w, QPointF corner, bool release, Qt::MouseButton button) {
    const QPoint delta(program->scale().PxX(corner.x()) - w->Corner().x(),
                       program->scale().PxY(corner.y()) - w->Corner().y());
    const QPoint grab = w->Place().center();
    QTest::mousePress(w, button, Qt::NoModifier, grab);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) QTest::mouseMove(w, grab + delta * i / kSteps);
    if (release) QTest::mouseRelease(w, button, Qt::NoModifier, grab + delta);
}

// The hot spot's offset within the picture is subtracted to turn the hot spot's target into the
// target of the picture's corner.
void StartedProgramTest::DragRedProbe(double x, double y, bool release) {
    DragTo(es()->imgRedProbe(), {x - 240, y}, release);
}

void StartedProgramTest::DragAmpProbe(double x, double y) { DragTo(es()->imgAP(), {x - 195, y - 315}); }

void StartedProgramTest::DragTransducer(double x, double y, bool release) {
    DragTo(hs()->imgPT(), {x - 240, y}, release);
}

void ProgramTest::Trigger(std::string_view name) { Item(name)->trigger(); }

namespace {

// Maps a point of `w` through screen coordinates into its top-level window's QWindow coordinates.
QPoint InWindow(QWidget* w, QPoint at) { return w->window()->windowHandle()->mapFromGlobal(w->mapToGlobal(at)); }

}  // namespace

// Events go to the QWindow, not the widget, so the toolkit hands them to whatever control lies on
// top at that point, as a real click would.
void PressAt(QWidget* w, QPoint at, Qt::MouseButton button) {
    QTest::mousePress(w->window()->windowHandle(), button, Qt::NoModifier, InWindow(w, at));
}

void MoveAt(QWidget* w, QPoint at) { QTest::mouseMove(w->window()->windowHandle(), InWindow(w, at)); }

void ReleaseAt(QWidget* w, QPoint at, Qt::MouseButton button) {
    QTest::mouseRelease(w->window()->windowHandle(), button, Qt::NoModifier, InWindow(w, at));
}

// The root itself is matched first, then findChild searches all descendants. On a miss every named
// descendant is listed in the failure, and null is returned, as it is for a null root.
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

}  // namespace voltaris::test_support
