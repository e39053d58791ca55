// At rest nothing wakes the program: after the start-up, and with the help
// window, the shortcut list or the Service Wizard open and focused, no
// timer of the program or of its widgets fires while nothing moves. The
// events are counted, not timed.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <map>
#include <string>

#include "app/cursor_rest.h"
#include "app/frmMain.h"
#include "tests/test_support.h"
#include "panel/circuit_routines.h"
#include "wizard/wizard_panel.h"
#include "wizard/wizard_routines.h"

namespace voltaris::test_support {
namespace {

// Every timer event any object of the application receives.
class TimerEventCounter : public QObject {
public:
    TimerEventCounter() { qApp->installEventFilter(this); }
    ~TimerEventCounter() override { qApp->removeEventFilter(this); }
    std::map<std::string, int> byReceiver;
    int total = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The toolkit's pixmap cache trims itself every 30 s while it holds
        // the style's pixmaps, in every program that draws them.
        if (event->type() == QEvent::Timer && std::strcmp(watched->metaObject()->className(), "QPMCache") != 0) {
            ++total;
            ++byReceiver[std::string(watched->metaObject()->className()) + " " + watched->objectName().toStdString()];
        }
        return false;
    }
};

class RestTest : public StartedProgramTest {
protected:
    // The timer events in `milliseconds` of an idle event loop.
    std::map<std::string, int> TimerEventsAtRest(int milliseconds) {
        QApplication::processEvents();
        TimerEventCounter counter;
        QTest::qWait(milliseconds);
        return counter.byReceiver;
    }
};

TEST_F(RestTest, NothingFiresAfterTheStartUp) {
    m->Timer1()->start();  // the random pick on, as the start-up leaves it
    EXPECT_EQ(TimerEventsAtRest(1500), (std::map<std::string, int>{}));
}

TEST_F(RestTest, WithTheHelpWindowsOpenTheCursorStopsBlinkingOnceTheKeysRest) {
    const int blink = QApplication::cursorFlashTime();
    for (const char* item : {"mnuHelpContents", "mnuHelpShortCuts"}) {
        SCOPED_TRACE(item);
        Trigger(item);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The ten seconds without a key or a click are over.
        QMetaObject::invokeMethod(RestCursorsWhenIdle(), "rest");
        EXPECT_EQ(TimerEventsAtRest(1500), (std::map<std::string, int>{})) << "focus on "
                                                                          << focused->objectName().toStdString();
    }
    // A key brings the blink back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
    EXPECT_EQ(QApplication::cursorFlashTime(), blink);
}

TEST_F(RestTest, TheWizardsHighlightEndsWithOneTickAndThenNothingFires) {
    CrippleDevice(*program, "FU1");
    Trigger("mnuSWFaultNoInOrOut");
    WizardPanel* panel = WizardPanel::Of(m->picSW());
    ASSERT_TRUE(panel->tmrSW()->isActive());
    // The highlight's one tick, as if its five seconds were over.
    WizardHighlightTick(*program);
    EXPECT_FALSE(panel->tmrSW()->isActive());
    EXPECT_EQ(TimerEventsAtRest(1500), (std::map<std::string, int>{}));
}

}  // namespace
}  // namespace voltaris::test_support
