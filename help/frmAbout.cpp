/*
 * Builds the About window: the constructor places every control in twips scaled to pixels through
 * the program's scale, and Load sizes the window, renders the logo, fills in the texts, centres
 * the window, registers it with the program's window list and shows it. The push button swaps the
 * legal notice for the maker details, which share one rectangle. The window deletes itself on
 * close, and it is taken off the window list once: on an accepted close, or else when it is
 * destroyed.
 */
#include "help/frmAbout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/controls.h"
#include "app/identity.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "help/help_pictures.h"

namespace voltaris {
namespace {

// A window of its own with an OK-like button: a screen reader hears a dialog,
// not a bare pane.
QAccessibleInterface* AboutAsDialog(const QString& key, QObject* object) {
    // The factory is asked about every object; returning null for any other class leaves their
    // usual accessibility in place.
    if (key != QLatin1String(frmAbout::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

constexpr const char* kSlogan = "Real circuits, real faults, real skills.";
constexpr const char* kLegalNotice =
    "Copyright (C) 2019-2026 Orvane. All rights reserved.\r\n"
    "This program is protected by copyright law. Copying or passing on this program, or any part "
    "of it, without the written permission of Orvane is not allowed.";
constexpr const char* kMakerDetails =
    "Orvane Training Systems\r\n"
    "1450 Foundry Road, Suite 12, Millbrook, OH 43099\r\n"
    "Telephone (555) 014-2270\r\n"
    "www.orvane.example";

// The release as its major and minor number: "2.2" of 2.2 or 2.2.1.
QString MajorMinor(const QString& version) {
    // "2.2.1" splits into 2, 2, 1 and gives "2.2"; "3" has no second part, so value's default
    // makes it "3.0".
    const QStringList parts = version.split(u'.');
    return parts.value(0) + u'.' + parts.value(1, QStringLiteral("0"));
}

QLabel* Wrapping(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace

frmAbout::frmAbout(Program& program)
    : QWidget(nullptr),
      program_(program),
      imgLogo_(new PictureBox(this, "imgLogo")),
      lblVersion_(Wrapping(this, "lblVersion")),
      lblCopyright_(Wrapping(this, "lblCopyright")),
      lblAbout_(Wrapping(this, "lblAbout")),
      cmdAbout_(new QPushButton(QString::fromLatin1(kAboutMaker), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Vezuzur Adozodovod"));
    setFont(WindowFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const TwipScale& tw = program_.scale();
    // Left and width scale on the X axis, top and height on the Y axis, so uneven scaling keeps
    // the layout.
    const auto place = [&tw](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(tw.PxX(left), tw.PxY(top), tw.PxX(width), tw.PxY(height));
    };
    place(imgLogo_, 120, 120, 3885, 555);
    place(lblVersion_, 660, 660, 3495, 735);
    // The notice and the details share one place between the version and the button.
    place(lblCopyright_, 120, 1440, 4335, 1380);
    // Same rectangle as the notice; it stays hidden until the button swaps them.
    place(lblAbout_, 120, 1440, 4335, 1380);
    lblAbout_->setFrameShape(QFrame::Box);
    lblAbout_->hide();
    cmdAbout_->setObjectName(QStringLiteral("cmdAbout"));
    place(cmdAbout_, 2880, 2880, 1695, 255);
    connect(cmdAbout_, &QPushButton::clicked, this, &frmAbout::cmdAboutClick);
    // A function-local static runs once per process, so the factory is installed only once however
    // many About windows are made.
    static const bool asDialog = [] {
        QAccessible::installFactory(AboutAsDialog);
        return true;
    }();
    (void)asDialog;
}

frmAbout::~frmAbout() {
    // Covers a window destroyed without an accepted close; unloaded_ keeps it from being taken off
    // the list twice.
    if (!unloaded_) program_.windows.WindowUnloaded(this);
}

void frmAbout::Load() {
    const TwipScale& tw = program_.scale();
    setFixedSize(tw.PxX(4680), tw.PxY(3195));
    const QSize logo = imgLogo_->size();
    // The logo is drawn for the size it was placed at and the window's current device pixel ratio.
    imgLogo_->SetPicture(Picture([logo](qreal ratio) { return RenderLogoBanner(logo, ratio); }, devicePixelRatioF()));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    lblVersion_->setText(QString::fromLatin1(kSlogan) + QStringLiteral("\r\n") + program +
                         QStringLiteral("\r\n") + MajorMinor(QString::fromLatin1(ProgramVersion())));
    lblCopyright_->setText(QString::fromLatin1(kLegalNotice));
    lblAbout_->setText(QString::fromLatin1(kMakerDetails));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Uses the frame size, title bar included; with no primary screen the window stays where
        // it was.
        QRect centred(QPoint(0, 0), frameGeometry().size());
        centred.moveCenter(screen->availableGeometry().center());
        move(centred.topLeft());
    }
    program_.windows.WindowLoaded(this);
    show();
}

void frmAbout::cmdAboutClick() {
    // The button's text is its state; a text matching neither label changes nothing.
    if (cmdAbout_->text() == QString::fromLatin1(kAboutMaker)) {
        cmdAbout_->setText(QString::fromLatin1(kAboutBack));
        lblCopyright_->hide();
        lblAbout_->show();
    } else if (cmdAbout_->text() == QString::fromLatin1(kAboutBack)) {
        cmdAbout_->setText(QString::fromLatin1(kAboutMaker));
        lblAbout_->hide();
        lblCopyright_->show();
    }
}

void frmAbout::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close that was refused leaves the window on the list, and a second accepted close does
    // nothing more.
    if (!event->isAccepted() || unloaded_) return;
    unloaded_ = true;
    program_.windows.WindowUnloaded(this);
}

}  // namespace voltaris
