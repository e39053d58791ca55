#include "app/window_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QToolButton>

#include "app/frmMain.h"
#include "app/menu_tree.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"

namespace voltaris {
namespace {

// A menu's title in the bar's corner, as tall as the bar's own titles, so
// the bar and the client area below it keep their heights.
class CornerTitle : public QToolButton {
public:
    explicit CornerTitle(QMenuBar* bar) : QToolButton(bar), bar_(bar) {}

    QSize sizeHint() const override {
        QStyleOptionMenuItem opt;
        opt.initFrom(bar_);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.text = text();
        const QSize item = bar_->style()->sizeFromContents(
            QStyle::CT_MenuBarItem, &opt, bar_->fontMetrics().size(Qt::TextShowMnemonic, text()), bar_);
        return {qMax(QToolButton::sizeHint().width(), item.width()), item.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QMenuBar* bar_;
};

// The menu in the bar's corner: the bar's own items stay the menu tree's.
void AddToMenuBar(QMenuBar* bar, QMenu* menu) {
    // A desktop that shows the menus in a bar of its own shows no corner.
    if (bar->isNativeMenuBar()) {
        bar->addMenu(menu);
        return;
    }
    auto* title = new CornerTitle(bar);
    title->setObjectName(QStringLiteral("mnuWindowTitle"));
    title->setText(menu->title());  // its access key opens the menu
    title->setToolButtonStyle(Qt::ToolButtonTextOnly);
    title->setAutoRaise(true);
    title->setFocusPolicy(Qt::NoFocus);
    QObject::connect(title, &QToolButton::clicked, menu,
                     [title, menu] { menu->popup(title->mapToGlobal(QPoint(0, title->height()))); });
    bar->setCornerWidget(title, Qt::TopRightCorner);
}

// A hidden item's shortcut never reaches it; a shortcut of the main window
// with the same keys triggers it, so an item it disables stays disabled.
void AddHiddenItemKeys(Program& p) {
    frmMain* m = p.mainWindow();
    for (const MenuEntry& e : MenuTree()) {
        if (e.visible || e.submenu || e.shortcut.empty()) continue;
        QAction* item = p.menus.Item(e.name);
        if (!item) continue;
        auto* key = new QShortcut(QKeySequence(QStr(e.shortcut), QKeySequence::PortableText), m);
        key->setObjectName(QStr(e.name) + QStringLiteral("Key"));
        QObject::connect(key, &QShortcut::activated, item, &QAction::trigger);
    }
}

}  // namespace

const std::array<WindowItem, 4>& WindowItems() {
    static const std::array<WindowItem, 4> items{{
        {"mnuWindowPB", "&Push-Button Station", MachineWindow::Station},
        {"mnuWindowHC", "&Gear Shifter", MachineWindow::Shifter},
        {"mnuWindowES", "&Electrical Schematic", MachineWindow::Electrical},
        {"mnuWindowHS", "&Hydraulic Schematic", MachineWindow::Hydraulic},
    }};
    return items;
}

void BringForward(Program& p, MachineWindow which) {
    ChildWindow* w = nullptr;
    QWidget* drawing = nullptr;
    switch (which) {
        case MachineWindow::Station: w = p.windows.PB(); break;
        case MachineWindow::Shifter: w = p.windows.HC(); break;
        case MachineWindow::Electrical: {
            frmES* es = p.windows.ES();
            w = es;
            drawing = es->picES();
            break;
        }
        case MachineWindow::Hydraulic: {
            frmHS* hs = p.windows.HS();
            w = hs;
            drawing = hs->picHS();
            break;
        }
    }
    w->show();
    p.windows.clientArea()->setActiveSubWindow(w);
    if (drawing) drawing->setFocus();
}

void ConnectWindowCommands(Program& p) {
    frmMain* m = p.mainWindow();
    auto* menu = new QMenu(QStringLiteral("&Window"), m);
    menu->setObjectName(QStringLiteral("mnuWindow"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuWindow"));
    Program* program = &p;
    for (const WindowItem& i : WindowItems()) {
        QAction* a = menu->addAction(QStr(i.caption));
        a->setObjectName(QStr(i.name));
        const MachineWindow which = i.window;
        QObject::connect(a, &QAction::triggered, program, [program, which] { BringForward(*program, which); });
    }
    AddToMenuBar(m->menuBar(), menu);
    AddHiddenItemKeys(p);
}

}  // namespace voltaris
