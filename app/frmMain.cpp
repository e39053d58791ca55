#include "app/frmMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controls.h"
#include "app/menu_tree.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/tab_order.h"
#include "app/vb_colour.h"
#include "core/status_texts.h"

namespace voltaris {

namespace {

// The answer list while the logic text lies over it: hidden for a screen
// reader too, answers and all, as it is for the eye and for Tab.
class AnswerListAccessible final : public QAccessibleWidget {
public:
    explicit AnswerListAccessible(QWidget* list) : QAccessibleWidget(list, QAccessible::Grouping) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Covered()) s.invisible = true;
        return s;
    }
    int childCount() const override { return Covered() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return Covered() ? nullptr : QAccessibleWidget::child(index);
    }

private:
    bool Covered() const {
        const QWidget* list = widget();
        const QWidget* parent = list->parentWidget();
        const auto* logic = parent ? parent->findChild<QWidget*>(QStringLiteral("txtLogic"), Qt::FindDirectChildrenOnly)
                                   : nullptr;
        return logic && logic->isVisible() && logic->geometry().contains(list->geometry());
    }
};

QAccessibleInterface* AnswerListFactory(const QString& key, QObject* object) {
    if (key != QLatin1String("QWidget") || object->objectName() != QLatin1String("picList")) return nullptr;
    return new AnswerListAccessible(static_cast<QWidget*>(object));
}

}  // namespace

frmMain::frmMain(Program& program) : QMainWindow(nullptr), program_(program) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Voltaris"));
    // The client area scrolls sideways only when the main window had to
    // open narrower than its panels.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("frmMainScroll"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    // The panels and the child windows are laid out in twips for their own
    // font; the menus keep the desktop's.
    scroller_->setFont(WindowFont());
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroller_->setWidget(central);
    setCentralWidget(scroller_);

    BuildStatusBar();
    // The child-window area lies on the scroller's view, over the place the
    // column keeps for it, as wide as the view: while the panels scroll
    // sideways, it and its own scroll bars stay in view.
    mdiPlace_ = new QWidget;
    mdiPlace_->setObjectName(QStringLiteral("mdiPlace"));
    mdi_ = new QMdiArea(scroller_->viewport());
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    // Opaque, with the colour that showed through it: a repaint inside it
    // then paints nothing of the column beneath.
    mdi_->setAutoFillBackground(true);
    // Scrolls to child windows that lie beyond a small main window.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    BuildPanels();
    column->addWidget(picInfo_);
    column->addWidget(mdiPlace_, 1);
    column->addWidget(picMain_);
    column->addWidget(picSW_);

    timer1_ = new PickTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(100);

    BuildMenus();
    mdiPlace_->installEventFilter(this);
    scroller_->viewport()->installEventFilter(this);
    connect(scroller_->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmMain::PlaceClientArea);
}

void frmMain::BuildStatusBar() {
    picInfo_ = new QWidget;
    picInfo_->setObjectName(QStringLiteral("picInfo"));
    picInfo_->setFixedHeight(program_.scale().PxY(375));
    SetBackColour(picInfo_, VbColour(kLightGrey));

    const int lefts[3] = {60, 4320, 8820};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(picInfo_);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        l->setFont(DesignFont("MS Sans Serif", 8.25, true));
        l->move(program_.scale().PxX(lefts[i]), program_.scale().PxY(60));
        lbl_[i] = l;
    }
    QPalette blue = lbl_[0]->palette();
    blue.setColor(QPalette::WindowText, VbColour(kNavy));
    lbl_[0]->setPalette(blue);
    lbl_[2]->setPalette(blue);
    lbl_[1]->setAlignment(Qt::AlignCenter);
    SetCaption(0, QStr(kCircuitDormant));
    SetCaption(1, QStr(kRandomFaultGenerated));
    lbl_[1]->hide();

    lst1_ = new QListWidget(picInfo_);
    lst1_->setObjectName(QStringLiteral("lst1"));
    lst1_->hide();
}

void frmMain::BuildPanels() {
    picMain_ = new QWidget;
    picMain_->setObjectName(QStringLiteral("picMain"));
    picMain_->setFixedHeight(program_.scale().PxY(1600));

    picList_ = new QWidget(picMain_);
    picList_->setObjectName(QStringLiteral("picList"));
    static const bool answerList = [] {
        QAccessible::installFactory(AnswerListFactory);
        return true;
    }();
    (void)answerList;
    picList_->setAccessibleName(QStringLiteral("Answers"));
    picList_->setAccessibleDescription(QStringLiteral("Choose the faulty component, then OK"));

    // The logic text lies in front of the answer panel and covers it.
    txtLogic_ = new QPlainTextEdit(picMain_);
    txtLogic_->setObjectName(QStringLiteral("txtLogic"));
    txtLogic_->setReadOnly(true);
    txtLogic_->setTabChangesFocus(true);
    txtLogic_->setAccessibleName(QStringLiteral("Circuit logic and description"));
    txtLogic_->setFrameShape(QFrame::NoFrame);
    txtLogic_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextBoxColour(txtLogic_, Qt::white);  // black text on white
    txtLogic_->raise();
    txtLogic_->installEventFilter(this);

    picMain_->installEventFilter(this);

    picSW_ = new QWidget;
    picSW_->setObjectName(QStringLiteral("picSW"));
    picSW_->setFixedHeight(program_.scale().PxY(1815));
    picSW_->hide();
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    for (const MenuEntry& e : MenuTree()) {
        const QString name = QStr(e.name);
        QMenu* parent = e.parent.empty() ? nullptr : menu(e.parent);
        if (e.separatorBefore && parent) parent->addSeparator();
        QAction* a = nullptr;
        if (e.submenu) {
            auto* m = new QMenu(QStr(e.caption), parent ? static_cast<QWidget*>(parent) : bar);
            m->setObjectName(name);
            a = m->menuAction();
            if (parent)
                parent->addMenu(m);
            else
                bar->addMenu(m);
            menus_[e.name] = m;
        } else {
            a = parent->addAction(QStr(e.caption));
            if (!e.shortcut.empty()) a->setShortcut(QKeySequence(QStr(e.shortcut), QKeySequence::PortableText));
        }
        a->setObjectName(name);
        a->setVisible(e.visible);
        items_[e.name] = a;
    }
}

QAction* frmMain::item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QMenu* frmMain::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void frmMain::SetCaption(int labelIndex, const QString& caption) {
    QLabel* l = lbl_[labelIndex];
    l->setText(caption);
    l->adjustSize();
}

void frmMain::FitBottomPanel() {
    const QRect area(0, 0, picMain_->width(), picMain_->height());
    txtLogic_->setGeometry(area);
    picList_->setGeometry(area);
}

bool frmMain::focusNextPrevChild(bool next) {
    return MoveTabFocus(this, QApplication::focusWidget(), next) || QMainWindow::focusNextPrevChild(next);
}

void frmMain::KeepClientWidth(int pixels) { scroller_->widget()->setMinimumWidth(pixels); }

void frmMain::PlaceClientArea() {
    QWidget* view = scroller_->viewport();
    mdi_->setGeometry(0, mdiPlace_->mapTo(view, QPoint(0, 0)).y(), view->width(), mdiPlace_->height());
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picMain_ && event->type() == QEvent::Resize) FitBottomPanel();
    if ((watched == mdiPlace_ || watched == scroller_->viewport()) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceClientArea();
    // Tab passes over the answer panel while the logic text covers it.
    if (watched == txtLogic_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const Qt::FocusPolicy policy = txtLogic_->isHidden() ? Qt::StrongFocus : Qt::NoFocus;
        for (QAbstractButton* b : picList_->findChildren<QAbstractButton*>()) b->setFocusPolicy(policy);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    program_.MainResize();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (program_.ShuttingDown()) {
        event->accept();
        return;
    }
    if (program_.QueryUnload()) {
        event->ignore();
        return;
    }
    // The shutdown closes every child window; this one closes last, when
    // the event returns.
    event->accept();
    program_.ShutDownProgram();
}

}  // namespace voltaris
