#include "app/child_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QPixmap>

#include "app/frmMain.h"
#include "app/program.h"

namespace voltaris {

ChildWindow::ChildWindow(Program& program, const char* name, const QString& caption, Frame frame)
    : QMdiSubWindow(nullptr), program_(program), client_(new QWidget) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (frame == Frame::Fixed) {
        setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    } else {
        setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    }
    // No toolkit logo in the title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    client_->setObjectName(QString::fromLatin1(name) + QStringLiteral("Client"));
    setWidget(client_);
}

// A window destroyed without being closed (the main window going away)
// only leaves the list of open windows: its own Unload can no longer run.
ChildWindow::~ChildWindow() {
    if (!unloaded_) program_.WindowUnloaded(this);
}

int ChildWindow::Left() const { return qRound(program_.TwX(x())); }
int ChildWindow::Top() const { return qRound(program_.TwY(y())); }
int ChildWindow::Width() const { return qRound(program_.TwX(width())); }
int ChildWindow::Height() const { return qRound(program_.TwY(height())); }
void ChildWindow::SetLeft(int twips) { move(program_.Px(twips), y()); }
void ChildWindow::SetTop(int twips) { move(x(), program_.PxY(twips)); }
void ChildWindow::SetSize(int widthTwips, int heightTwips) {
    setFixedSize(program_.Px(widthTwips), program_.PxY(heightTwips));
}

void ChildWindow::PlaceTw(QWidget* control, double left, double top, double width,
                          double height) const {
    control->setGeometry(program_.Px(left), program_.PxY(top), program_.Px(width),
                         program_.PxY(height));
}

void ChildWindow::ShowInClientArea() {
    program_.mainWindow()->mdiArea()->addSubWindow(this);
    show();
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) RunUnload();
}

void ChildWindow::RunUnload() {
    if (unloaded_) return;
    unloaded_ = true;
    Unload();
    program_.WindowUnloaded(this);
}

}  // namespace voltaris
