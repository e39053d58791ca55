#include "testmaster/frmPassword.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/frmMain.h"
#include "app/program.h"
#include "testing/testing_routines.h"

namespace voltaris {
namespace {

struct TestChoice {
    const char* caption;
    int problems;
};

constexpr TestChoice kChoices[3] = {
    {"Begin Testing Applicant with 3 Problems", 3},
    {"Begin Testing Applicant with 10 Problems", 10},
    {"Begin Testing Applicant with 26 Problems", 26},
};

QWidget* MakePanel(QWidget* parent, const char* name) {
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
    PlaceTw(picPassword_, 120, 120, 4095, 855);
    PlaceTw(picOptions_, 120, 1140, 4095, 1905);
    picOptions_->hide();
    PlaceTw(picApplicant_, 120, 3240, 4095, 2115);
    BuildApplicantPanel();
}

void frmPassword::BuildApplicantPanel() {
    label1_ = new QLabel(QStringLiteral("Enter Applicant's Name Below"), picApplicant_);
    label1_->setObjectName(QStringLiteral("Label1"));
    PlaceTw(label1_, 120, 60, 3855, 255);
    txtApplicant_ = new QLineEdit(picApplicant_);
    txtApplicant_->setObjectName(QStringLiteral("txtApplicant"));
    PlaceTw(txtApplicant_, 120, 360, 3855, 315);
    txtApplicant_->installEventFilter(this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(kChoices[i].caption), picApplicant_);
        option->setObjectName(QStringLiteral("optTestNum(%1)").arg(i));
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
    SetSizeTw(4305, kPasswordHeight);
    const int mainWidth = TwipScale::Round(scale_.TwX(program_.mainWindow()->width()));
    SetLeftTw((mainWidth - WidthTw()) / 2);
    SetTopTw(0);
    windows_.WindowLoaded(this);
    ShowInClientArea();
}

void frmPassword::SetHeightTw(int twips) { SetSizeTw(WidthTw(), twips); }

int frmPassword::ChosenProblemCount() const {
    for (int i = 0; i < 3; ++i)
        if (optTestNum_[static_cast<std::size_t>(i)]->isChecked()) return kChoices[i].problems;
    return kChoices[0].problems;
}

void frmPassword::Unload() { program_.test.OpenResultsPending = false; }

bool frmPassword::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the name box moves on to "Start Test Now".
    if (watched == txtApplicant_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdApplicant_->setFocus();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

}  // namespace voltaris
