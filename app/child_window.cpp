#include "app/child_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QPixmap>

#include "app/qt_text.h"
#include "app/tab_order.h"
#include "app/window_set.h"

namespace voltaris {

ChildWindow::ChildWindow(WindowSet& windows, const TwipScale& scale, const char* name,
                         const QString& caption, Frame frame)
    : QMdiSubWindow(nullptr), windows_(windows), scale_(scale), client_(new QWidget) {
    setObjectName(QStr(name));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (frame == Frame::Fixed) {
        setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    } else {
        setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    }
    // The system menu's keys (Ctrl+W, Ctrl+F4 and the like) belong to the
    // main window's menus; the close box and the menu's own Close stay.
    if (QMenu* menu = systemMenu())
        for (QAction* a : menu->actions()) a->setShortcuts({});
    // No toolkit logo in the title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    client_->setObjectName(QStr(name) + QStringLiteral("Client"));
    setWidget(client_);
}

// A window destroyed without being closed (the main window going away)
// only leaves the list of open windows: its own Unload can no longer run.
ChildWindow::~ChildWindow() {
    if (!unloaded_) windows_.WindowUnloaded(this);
}

int ChildWindow::LeftTw() const { return TwipScale::Round(scale_.TwX(x())); }
int ChildWindow::TopTw() const { return TwipScale::Round(scale_.TwY(y())); }
int ChildWindow::WidthTw() const { return TwipScale::Round(scale_.TwX(width())); }
int ChildWindow::HeightTw() const { return TwipScale::Round(scale_.TwY(height())); }
void ChildWindow::SetLeftTw(int twips) { move(scale_.PxX(twips), y()); }
void ChildWindow::SetTopTw(int twips) { move(x(), scale_.PxY(twips)); }
void ChildWindow::SetSizeTw(int widthTwips, int heightTwips) {
    setFixedSize(scale_.PxX(widthTwips), scale_.PxY(heightTwips));
}

void ChildWindow::PlaceTw(QWidget* control, double left, double top, double width,
                          double height) const {
    control->setGeometry(scale_.PxX(left), scale_.PxY(top), scale_.PxX(width), scale_.PxY(height));
}

void ChildWindow::MoveTw(QWidget* control, double left, double top) const {
    control->move(scale_.PxX(left), scale_.PxY(top));
}

double ChildWindow::LeftTw(const QWidget* control) const { return scale_.TwX(control->x()); }
double ChildWindow::TopTw(const QWidget* control) const { return scale_.TwY(control->y()); }
double ChildWindow::WidthTw(const QWidget* control) const { return scale_.TwX(control->width()); }

void ChildWindow::ShowInClientArea() {
    windows_.clientArea()->addSubWindow(this);
    show();
}

bool ChildWindow::focusNextPrevChild(bool next) {
    QWidget* from = QApplication::focusWidget();
    if (!from || (from != this && !isAncestorOf(from))) return QMdiSubWindow::focusNextPrevChild(next);
    // A window without a control of its own that the focus just came to
    // keeps it while it becomes the active one; the next Tab goes on.
    if (from == this && mdiArea() && mdiArea()->activeSubWindow() != this) return true;
    return MoveTabFocus(window(), from, next) || QMdiSubWindow::focusNextPrevChild(next);
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) RunUnload();
}

void ChildWindow::RunUnload() {
    if (unloaded_) return;
    unloaded_ = true;
    Unload();
    windows_.WindowUnloaded(this);
}

}  // namespace voltaris
