// A desktop theme that brings its own font: the windows laid out in twips
// keep the font they are designed for, so no caption is cut off and every
// window keeps its size.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "tests/test_support.h"

namespace voltaris::test_support {
namespace {

struct Case {
    const char* name;
    const char* family;
    double points;
    bool bold;
    bool beforeStart;  // the theme's font is there when the program starts, or comes while it runs
};

const Case kCases[] = {
    {"TheDesignsOwn", "Liberation Sans", 8.25, false, true},
    {"SerifTwelveAtStart", "Liberation Serif", 12, false, true},
    {"BoldSansFourteenLater", "Liberation Sans", 14, true, false},
    {"MonoTwelveLater", "Liberation Mono", 12, false, false},
};

class DesktopFontTest : public StartedProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        saved_ = QApplication::font();
        const Case& c = GetParam();
        QFont theme(QString::fromLatin1(c.family));
        theme.setPointSizeF(c.points);
        theme.setBold(c.bold);
        if (c.beforeStart) QApplication::setFont(theme);
        StartedProgramTest::SetUp();
        if (HasFatalFailure()) return;
        m->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        LoggedInOptions();
        if (!c.beforeStart) {
            for (QMdiSubWindow* w : m->mdiArea()->subWindowList())
                clientsBefore_[w->objectName().toStdString()] = w->widget()->geometry();
            QApplication::setFont(theme);
        }
        Trigger("mnuHelpContents");
        Trigger("mnuHelpAbout");
        Trigger("mnuHelpShortCuts");
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        StartedProgramTest::TearDown();
        QApplication::setFont(saved_);
    }

    // Every window of the program on screen but the menus.
    std::vector<QWidget*> Windows() const {
        std::vector<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QMenu")) shown.push_back(w);
        return shown;
    }

    QFont saved_;
    // Each child window's client area before the theme's font came.
    std::map<std::string, QRect> clientsBefore_;
};

// What of a caption is cut off: empty when its text fits the room it has.
std::string Cut(const QWidget* w, const QString& text, int width, int height) {
    if (width <= w->width() && height <= w->height()) return {};
    return w->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " + std::to_string(width) +
           " x " + std::to_string(height) + ", has " + std::to_string(w->width()) + " x " +
           std::to_string(w->height());
}

TEST_P(DesktopFontTest, NoCaptionOfTheTwipLaidWindowsIsCut) {
    int checked = 0;
    for (QWidget* window : Windows()) {
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty()) continue;
            ++checked;
            const QMargins edge = l->contentsMargins();
            // A caption that wraps may take all the height it has; one that
            // does not, all the width.
            const int width = l->wordWrap() ? l->width() : l->sizeHint().width();
            const int height = l->wordWrap() ? l->heightForWidth(l->width()) : l->fontMetrics().height() + edge.top() + edge.bottom();
            EXPECT_EQ(Cut(l, l->text(), width, height), "") << "in " << window->objectName().toStdString();
        }
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            ++checked;
            QString shown = b->text();
            shown.remove(u'&');
            EXPECT_EQ(Cut(b, b->text(), b->fontMetrics().horizontalAdvance(shown), b->fontMetrics().ascent()), "")
                << "in " << window->objectName().toStdString();
        }
    }
    EXPECT_GT(checked, 50);
}

TEST_P(DesktopFontTest, EveryChildWindowKeepsItsTwipSizeAndItsDesignFont) {
    // The title bars are drawn in the design's font too, so a window's
    // controls keep the room its twips give them.
    for (QMdiSubWindow* w : m->mdiArea()->subWindowList()) {
        if (!w->isVisible()) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 8.25);
        EXPECT_FALSE(w->font().bold());
        const auto before = clientsBefore_.find(w->objectName().toStdString());
        if (before != clientsBefore_.end()) {
            EXPECT_EQ(w->widget()->geometry(), before->second);
        }
    }
    for (const char* name : {"lbl(0)", "lbl(2)"}) {
        auto* l = Find<QLabel>(m, QString::fromLatin1(name));
        ASSERT_NE(l, nullptr);
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 8.25) << name;
        EXPECT_TRUE(l->font().bold()) << name;
    }
    // The menus are the desktop's own: they keep its font.
    EXPECT_DOUBLE_EQ(m->menuBar()->font().pointSizeF(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Theme, DesktopFontTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace voltaris::test_support
