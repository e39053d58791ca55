#include "help/frmSC.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "app/program.h"

namespace voltaris {
namespace {

// clang-format off
constexpr const char* kShortcuts[11] = {
    "CTRL + E : Show &Electrical Schematic",
    "CTRL + G : &Generate Random Fault",
    "CTRL + H : &Hide Fault Indicator",
    "CTRL + L : Show Answer &List",
    "CTRL + N : Shifter Speed = &Normal",
    "CTRL + O : &Open Testee Results",
    "CTRL + R : Reset Shifter and &Repeat Fault",
    "CTRL + S : Disable &Service Wizard",
    "CTRL + T : Shifter Speed = &Turtle",
    "CTRL + W : Show &Wire Numbers",
    "CTRL + Y : Show H&ydraulic Schematic",
};
// clang-format on

// A caption whose "&" underlines the letter after it. It takes no key of
// its own: Alt and a letter stay with the main window's menus.
class AccessKeyLabel : public QLabel {
public:
    AccessKeyLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()) | Qt::TextShowMnemonic,
                              palette(), isEnabled(), text(), foregroundRole());
    }
};

}  // namespace

frmSC::frmSC(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmSC", QStringLiteral("Menu Shortcuts"), Frame::Fixed),
      program_(program),
      cmdExit_(new QPushButton(QStringLiteral("Exit"), client())) {
    for (int i = 0; i < 11; ++i) {
        QLabel* l = new AccessKeyLabel(QString::fromLatin1(kShortcuts[i]), client());
        l->setObjectName(QStringLiteral("lblSC(%1)").arg(i));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        PlaceTw(l, 0, 240.0 * i, 4695, 255);
        lblSC_[static_cast<std::size_t>(i)] = l;
    }
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    PlaceTw(cmdExit_, 1620, 2700, 1440, 255);
    connect(cmdExit_, &QPushButton::clicked, this, [this] {
        program_.presence.ShortcutsShown = false;
        close();
    });
    // The labels and Exit need the whole 4680 x 3000 inside the frame.
    client()->setMinimumSize(scale_.PxX(4680), scale_.PxY(3000));
}

void frmSC::Load() {
    program_.presence.ShortcutsShown = true;
    windows_.WindowLoaded(this);
    ShowInClientArea();
    // The frame around the controls, known once the window is in the client area.
    setFixedSize(client()->minimumSize().grownBy(contentsMargins()));
}

void frmSC::Unload() { program_.presence.ShortcutsShown = false; }

}  // namespace voltaris
