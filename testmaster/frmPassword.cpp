/*
 * Builds the Test Master password window as three stacked panels positioned in twips. The password
 * panel is never hidden here. The options and applicant panels stay hidden and disabled until
 * ShowOptionsPanel and ShowApplicantPanel open them, and the window's height decides how much of
 * the stack is seen. The constructor builds every control and then hands the password box and OK
 * button to a PasswordCheck, which disables them while a check runs. Buttons, check boxes and the
 * Enter key call routines that take the Program. Load sizes and centres the window, and Unload
 * drops any running check and clears two pending flags.
 */
#include "testmaster/frmPassword.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/controls.h"
#include "app/vb_colour.h"
#include "testmaster/password_check.h"
#include "testmaster/testmaster_routines.h"

namespace voltaris {
namespace {

// Caption of one radio button and the count ChosenProblemCount returns for it; index i matches
// optTestNum(i) and its button id in the group.
struct TestChoice {
    const char* caption;
    int problems;
};

// Order matters: entry 0 is both the button checked at start and the fallback count.
constexpr TestChoice kChoices[3] = {
    {"Begin Testing Applicant with 3 Problems", 3},
    {"Begin Testing Applicant with 10 Problems", 10},
    {"Begin Testing Applicant with 26 Problems", 26},
};

// Caption of one option box and its tooltip; a null tooltip leaves the box without one.
struct OptionBox {
    const char* caption;
    const char* tooltip;
};

// clang-format off
constexpr OptionBox kOptions[7] = {
    {"Disable Menu Item \"Show Fault\"",            "Hides all faults and disables related menu option"},
    {"Disable Menu Item \"Enable Service Wizard\"", "Disables the Service Wizard and the related menu option"},
    {"Disable Menu Item \"Show Wire Numbers\"",     "Hides the wire numbers and disables the related menu option"},
    {"Disable Menu Item \"Cripple a Device\"",      "Disables the \"Cripple\" ability and the related menu option"},
    {"Disable Menu Item \"Clear Faults\"",          "Disables ability to clear faults and the related menu option"},
    {"Check all the Above",                          nullptr},
    {"Test an Applicant",                            nullptr},
};
// clang-format on

QWidget* MakePanel(QWidget* parent, const char* name) {
    // Panels are made in the member initialiser list, before the constructor body, so the Build
    // methods can parent their controls to them.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

}  // namespace

frmPassword::frmPassword(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmPassword",
                  QStringLiteral("Test Master Options: Password Required"), Frame::Fixed),
      program_(program),
      picPassword_(MakePanel(client(), "picPassword")),
      picOptions_(MakePanel(client(), "picOptions")),
      picApplicant_(MakePanel(client(), "picApplicant")) {
    // Panel bottoms fall at 120+855=975, 1140+1905=3045 and 3240+2115=5355 twips, each under the
    // height constant that shows that panel (1485, 3570, 5910).
    PlaceTw(picPassword_, 120, 120, 4095, 855);
    PlaceTw(picOptions_, 120, 1140, 4095, 1905);
    PlaceTw(picApplicant_, 120, 3240, 4095, 2115);
    // Hiding alone would still let code reach them; disabling as well keeps Tab and keys off them
    // until the password is accepted.
    for (QWidget* panel : {picOptions_, picApplicant_}) {
        panel->hide();
        panel->setEnabled(false);
    }
    BuildPasswordPanel();
    BuildOptionsPanel();
    BuildApplicantPanel();
    // Made last because it needs txtPassword_ and cmdPassword_ to exist; it is a child of this
    // window and goes with it.
    check_ = new PasswordCheck(this, {txtPassword_, cmdPassword_});
}

bool frmPassword::CheckRunning() const { return check_->Running(); }

void frmPassword::BuildPasswordPanel() {
    lblPassword_ = new QLabel(QStringLiteral("Enter Password below and click OK (Case Sensitive)"), picPassword_);
    lblPassword_->setObjectName(QStringLiteral("lblPassword"));
    lblPassword_->setAlignment(Qt::AlignCenter);
    PlaceTw(lblPassword_, 0, 60, 4095, 195);
    txtPassword_ = new QLineEdit(picPassword_);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    PlaceTw(txtPassword_, 840, 360, 1815, 285);
    // Lets eventFilter catch Enter in the password box.
    txtPassword_->installEventFilter(this);
    cmdPassword_ = new QPushButton(QStringLiteral("OK"), picPassword_);
    cmdPassword_->setObjectName(QStringLiteral("cmdPassword"));
    PlaceTw(cmdPassword_, 2760, 360, 495, 285);
    // Each click is ignored by the box while a check runs, because PasswordCheck disables this
    // button.
    connect(cmdPassword_, &QPushButton::clicked, this, [this] { PasswordEntered(program_); });
    cmdHelp_ = new QPushButton(QStringLiteral("Help"), picPassword_);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    PlaceTw(cmdHelp_, 3300, 360, 675, 285);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowPasswordHelp(program_); });
    lblNoPassword_ = new QLabel(picPassword_);
    lblNoPassword_->setObjectName(QStringLiteral("lblNoPassword"));
    lblNoPassword_->setAlignment(Qt::AlignCenter);
    // Red warning, hidden until Load finds no credential.
    SetTextColour(lblNoPassword_, VbColour(kRed));
    PlaceTw(lblNoPassword_, 0, 660, 4095, 195);
    lblNoPassword_->hide();
}

void frmPassword::BuildOptionsPanel() {
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kOptions[i].caption), picOptions_);
        box->setObjectName(QStringLiteral("chkOptions(%1)").arg(i));
        if (kOptions[i].tooltip) box->setToolTip(QString::fromLatin1(kOptions[i].tooltip));
        // Rows are 240 twips apart from 60, so box 6 sits at 60+240*6=1500, the same top as
        // cmdCancel_.
        PlaceTw(box, 120, 60 + 240 * i, 3735, 255);
        // A box set by the program acts as a click does, and only when its state changes.
        connect(box, &QCheckBox::toggled, this, [this, i] { ApplyTestMasterOption(program_, i); });
        chkOptions_[static_cast<std::size_t>(i)] = box;
    }
    // "Test an Applicant" leaves room for the button on its row.
    chkOptions_[6]->resize(scale_.PxX(2520), chkOptions_[6]->height());
    cmdCancel_ = new QPushButton(QStringLiteral("OK / EXIT"), picOptions_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTw(cmdCancel_, 2760, 1500, 1215, 255);
    // Closes the window only; each option was already applied when its box toggled.
    connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
}

void frmPassword::BuildApplicantPanel() {
    label1_ = new QLabel(QStringLiteral("Enter Applicant's Name Below"), picApplicant_);
    label1_->setObjectName(QStringLiteral("Label1"));
    PlaceTw(label1_, 120, 60, 3855, 255);
    txtApplicant_ = new QLineEdit(picApplicant_);
    txtApplicant_->setObjectName(QStringLiteral("txtApplicant"));
    PlaceTw(txtApplicant_, 120, 360, 3855, 315);
    txtApplicant_->installEventFilter(this);
    // A QButtonGroup is exclusive by default, so checking one radio button clears the others; the
    // ids 0 to 2 index kChoices.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(kChoices[i].caption), picApplicant_);
        option->setObjectName(QStringLiteral("optTestNum(%1)").arg(i));
        // Rows at 780, 1065 and 1350 twips, 285 apart.
        PlaceTw(option, 120, 780 + 285 * i, 3855, 255);
        group->addButton(option, i);
        optTestNum_[static_cast<std::size_t>(i)] = option;
    }
    optTestNum_[0]->setChecked(true);
    lblAccept_ = new QLabel(QStringLiteral("Click \"Start Test Now\" to give the applicant the first problem."),
                            picApplicant_);
    lblAccept_->setObjectName(QStringLiteral("lblAccept"));
    lblAccept_->setWordWrap(true);
    PlaceTw(lblAccept_, 120, 1650, 2400, 390);
    cmdApplicant_ = new QPushButton(QStringLiteral("Start Test Now"), picApplicant_);
    cmdApplicant_->setObjectName(QStringLiteral("cmdApplicant"));
    PlaceTw(cmdApplicant_, 2640, 1680, 1335, 315);
    connect(cmdApplicant_, &QPushButton::clicked, this, [this] { StartTest(program_); });
}

void frmPassword::Load() {
    // Only the warning is shown; the password box and OK stay usable.
    if (program_.tm.credential.form == TestMasterCredential::Form::None) {
        lblNoPassword_->setText(QStringLiteral("\"Admin.txt\" is missing or damaged: click Help"));
        lblNoPassword_->show();
    }
    // Registered and shown before sizing, since the frame is known only in the client area.
    windows_.WindowLoaded(this);
    ShowInClientArea();
    // Sized and placed once in the client area, where its frame is known.
    SetSizeTw(4305, kPasswordHeight);
    // Centres on the main window: with a main width of 9000 twips, (9000-4305)/2 = 2347 by integer
    // division.
    const int mainWidth = TwipScale::Round(scale_.TwX(program_.mainWindow()->width()));
    SetLeftTw((mainWidth - WidthTw()) / 2);
    SetTopTw(0);
    txtPassword_->setFocus();
}

// Keeps the width; callers pick one of the three height constants to show one, two or all panels.
void frmPassword::SetHeightTw(int twips) { SetSizeTw(WidthTw(), twips); }

void frmPassword::ShowOptionsPanel() {
    // The only place loggedIn_ becomes true; it stays so until the window object goes.
    loggedIn_ = true;
    picOptions_->setEnabled(true);
    picOptions_->show();
}

void frmPassword::ShowApplicantPanel() {
    // The applicant panel cannot open before the options panel has.
    if (!loggedIn_) return;
    picApplicant_->setEnabled(true);
    picApplicant_->show();
}

// Returns the first checked button's count, or entry 0's 3 if none is checked.
int frmPassword::ChosenProblemCount() const {
    for (int i = 0; i < 3; ++i)
        if (optTestNum_[static_cast<std::size_t>(i)]->isChecked()) return kChoices[i].problems;
    return kChoices[0].problems;
}

void frmPassword::Unload() {
    // Dropped first, so a verdict arriving after close reaches no callback.
    check_->Drop();
    program_.test.OpenResultsPending = false;
    program_.tm.OpenAfterLogin = nullptr;
}

bool frmPassword::eventFilter(QObject* watched, QEvent* event) {
    // Only the two line edits are filtered; other objects and keys go to the base class.
    if (event->type() == QEvent::KeyPress && (watched == txtApplicant_ || watched == txtPassword_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the name box moves on to "Start Test Now"; in the password box it is OK.
            if (watched == txtApplicant_)
                cmdApplicant_->setFocus();
            else if (!CheckRunning())
                PasswordEntered(program_);
            // Returning true keeps the key from the line edit itself.
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

}  // namespace voltaris
