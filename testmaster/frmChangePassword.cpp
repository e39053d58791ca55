/*
 * Builds the "Password Manager" window from kRows: three password boxes, Save and Cancel, plus a
 * PasswordCheck that is given the boxes and Save. Enter in a box is caught by this window's event
 * filter and passed by box index to EnterIn. EnterIn checks the old password, moves focus, or
 * compares the two new entries before saving. Load fixes the size, registers with the program's
 * window set and shows the window. Whichever of closeEvent and the destructor comes first
 * unregisters it; unloaded_ makes sure the other one does not.
 */
#include "testmaster/frmChangePassword.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/controls.h"
#include "app/program.h"
#include "testmaster/password_check.h"
#include "testmaster/testmaster_routines.h"

namespace voltaris {
namespace {

// One label and its password box, placed in twips and turned into pixels by the program's
// TwipScale.
struct Row {
    const char* caption;
    int labelLeft, labelTop;
    int boxLeft, boxTop;
};

// clang-format off
constexpr Row kRows[3] = {
    {"Enter old password",                   120,  240, 1920,  180},
    {"Enter new password",                   120,  660, 1920,  600},
    {"Re-enter new password and click Save", 120, 1080,  120, 1380},
};
// clang-format on

}  // namespace

frmChangePassword::frmChangePassword(Program& program) : QWidget(nullptr), program_(program) {
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Password Manager"));
    setFont(WindowFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const TwipScale& tw = program_.scale();
    // Converts a twip rectangle into pixel geometry, each side scaled on its own axis.
    const auto place = [&tw](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(tw.PxX(left), tw.PxY(top), tw.PxX(width), tw.PxY(height));
    };
    for (int i = 0; i < 3; ++i) {
        const Row& r = kRows[i];
        auto* label = new QLabel(QString::fromLatin1(r.caption), this);
        label->setObjectName(QStringLiteral("lblPassword(%1)").arg(i));
        label->adjustSize();
        label->move(tw.PxX(r.labelLeft), tw.PxY(r.labelTop));
        lblPassword_[static_cast<std::size_t>(i)] = label;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt(%1)").arg(i));
        box->setEchoMode(QLineEdit::Password);
        // Every box is 2535 by 315 twips. The third box sits at the same top (1380) as Save and
        // Cancel.
        place(box, r.boxLeft, r.boxTop, 2535, 315);
        box->installEventFilter(this);
        txt_[static_cast<std::size_t>(i)] = box;
    }
    cmdSave_ = new QPushButton(QStringLiteral("Save"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    place(cmdSave_, 2760, 1380, 855, 315);
    // Save calls SaveThisPassword straight away, with the program passed in.
    connect(cmdSave_, &QPushButton::clicked, this, [this] { SaveThisPassword(program_); });
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel_, 3660, 1380, 855, 315);
    connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
    // Created last, after the three boxes and Save it is handed; per the header, these wait while
    // the check runs.
    check_ = new PasswordCheck(this, {txt_[0], txt_[1], txt_[2], cmdSave_});
}

bool frmChangePassword::CheckRunning() const { return check_->Running(); }

frmChangePassword::~frmChangePassword() {
    // Reached without a prior accepted close, for example when the window is deleted without being
    // closed.
    if (!unloaded_) program_.windows.WindowUnloaded(this);
}

void frmChangePassword::Load() {
    const TwipScale& tw = program_.scale();
    // 4680 by 1920 twips, fixed so the window cannot be resized.
    setFixedSize(tw.PxX(4680), tw.PxY(1920));
    program_.windows.WindowLoaded(this);
    show();
}

void frmChangePassword::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A rejected close, or a second accepted one, stops here. Either way WindowUnloaded runs only
    // once across closeEvent and the destructor.
    if (!event->isAccepted() || unloaded_) return;
    unloaded_ = true;
    // The running check is dropped before the window leaves the window set.
    check_->Drop();
    program_.windows.WindowUnloaded(this);
}

bool frmChangePassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are treated alike.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 3; ++i) {
                if (watched == txt_[static_cast<std::size_t>(i)]) {
                    // Enter in any of the three boxes is consumed even while the check runs. It
                    // never reaches the box and cannot start another step until the answer comes.
                    if (!CheckRunning()) EnterIn(i);
                    return true;
                }
            }
        }
    }
    // Other keys and other watched objects get the normal handling.
    return QWidget::eventFilter(watched, event);
}

void frmChangePassword::EnterIn(int box) {
    switch (box) {
        case 0: OldPasswordEntered(program_); break;
        case 1:
            // An empty new password leaves focus in the second box.
            if (!txt(1)->text().isEmpty()) txt(2)->setFocus();
            break;
        default:
            if (txt(2)->text().isEmpty()) {
                program_.Box("Please re-enter password.");
            } else if (txt(2)->text() != txt(1)->text()) {
                program_.Box("Passwords do not match.");
                // After a mismatch, focus goes back to the first new-password box.
                txt(1)->setFocus();
            } else {
                SaveThisPassword(program_);
            }
            break;
    }
}

}  // namespace voltaris
