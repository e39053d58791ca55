#include "testing/frmResults.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "testing/results_file.h"
#include "testing/results_viewer.h"

namespace voltaris {
namespace {

struct Caption {
    const char* text;
    double left, top;
};

// lbl(0) to lbl(7) beside their values, lbl(8) to lbl(11) over the lists.
constexpr Caption kLabels[12] = {
    {"Number of Problems Given", 120, 3840},     {"Number of Problems Completed", 120, 4140},
    {"Number of Correct Answers", 120, 4440},    {"Correct Percentage", 120, 4740},
    {"Total Elapsed Time", 3360, 3840},          {"Average Time per Answer", 3360, 4140},
    {"Number of Times Answer Modified", 3360, 4440}, {"Troubleshooting Grade", 3360, 4740},
    {"Problem to Solve for...", 120, 480},       {"Degree of Difficulty", 2340, 480},
    {"Elapsed Time", 4320, 480},                 {"Results", 5760, 480},
};
constexpr double kValueLeft[8] = {2760, 2760, 2760, 2760, 6300, 6300, 6300, 6300};
constexpr double kListLeft[4] = {60, 2340, 4320, 5760};
constexpr double kListWidth[4] = {2175, 1875, 1335, 1335};
// Where each value's room ends: the right column's captions, the window's edge.
constexpr double kValueRoomEnd[8] = {3300, 3300, 3300, 3300, 7200, 7200, 7200, 7200};

// Text from a file, shown whole on one line: a control character (a name
// with a line break from an older program) is shown as its picture.
QString OneLine(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F) c = QChar(0x2421);
    }
    return shown;
}

// A value wider than its room (a count of ten digits) never runs over the
// caption beside it: it moves left towards its own caption, then is drawn
// smaller; its whole text is then also its tooltip.
void FitValue(QLabel* value, int leftPx, int captionEndPx, int roomEndPx) {
    const double design = WindowFont().pointSizeF();
    QFont font = value->font();
    font.setPointSizeF(design);
    value->setFont(font);
    value->adjustSize();
    const int room = roomEndPx - captionEndPx;
    while (value->width() > room && font.pointSizeF() > 4.0) {
        font.setPointSizeF(std::max(4.0, font.pointSizeF() - 0.5));
        value->setFont(font);
        value->adjustSize();
    }
    value->move(std::max(captionEndPx, std::min(leftPx, roomEndPx - value->width())), value->y());
    const bool moved = value->x() != leftPx || font.pointSizeF() < design;
    value->setToolTip(moved ? value->text() : QString());
}

}  // namespace

frmResults::frmResults(Program& program)
    : QMainWindow(nullptr),
      program_(program),
      windows_(program.windows),
      scale_(program.shell.scale),
      lblTop_(new QLabel(QStringLiteral("Looking In ..."))),
      cmdExit_(new QPushButton(QStringLiteral("Exit"))) {
    setObjectName(QStringLiteral("frmResults"));
    setWindowTitle(QStringLiteral("Looking for Test Results"));
    // Its size holds the menu bar too: all of it is drawn in the design's font.
    setFont(WindowFont());
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border: a title and a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // It lives on its own on the desktop, but never outlives the program.
    if (frmMain* main = program.mainWindow())
        connect(main, &QObject::destroyed, this, [this] { delete this; });

    mnuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    mnuFile_->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    mnuFilePrint_ = mnuFile_->addAction(QStringLiteral("&Print"));
    mnuFilePrint_->setObjectName(QStringLiteral("mnuFilePrint"));
    mnuFilePrint_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuFilePrint_, &QAction::triggered, this, [this] { PrintTestResults(program_); });
    mnuFileSavePdf_ = mnuFile_->addAction(QStringLiteral("Save as PDF..."));
    mnuFileSavePdf_->setObjectName(QStringLiteral("mnuFileSavePdf"));
    connect(mnuFileSavePdf_, &QAction::triggered, this, &frmResults::AskAndSavePdf);

    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("frmResultsClient"));
    setCentralWidget(client);

    lblTop_->setParent(client);
    lblTop_->setObjectName(QStringLiteral("lblTop"));
    Place(lblTop_, 60, 60, 3375, 255);
    cmdExit_->setParent(client);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    Place(cmdExit_, 6060, 0, 1095, 255);
    SetButtonColour(cmdExit_, VbColour(kLightGrey));
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);

    for (int i = 0; i < 12; ++i) {
        auto* l = new QLabel(QString::fromLatin1(kLabels[i].text), client);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        l->move(scale_.PxX(kLabels[i].left), scale_.PxY(kLabels[i].top));
        l->adjustSize();
        l->hide();
        lbl_[static_cast<std::size_t>(i)] = l;
    }
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(client);
        l->setObjectName(QStringLiteral("lblResults(%1)").arg(i));
        l->move(scale_.PxX(kValueLeft[i]), scale_.PxY(kLabels[i].top));
        l->hide();
        lblResults_[static_cast<std::size_t>(i)] = l;
    }
    for (int i = 0; i < 4; ++i) {
        auto* list = new QListWidget(client);
        list->setObjectName(QStringLiteral("lstAnswers(%1)").arg(i));
        Place(list, kListLeft[i], 720, kListWidth[i], 2985);
        // One row per scroll step, so a scroll position is a top row.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->hide();
        lstAnswers_[static_cast<std::size_t>(i)] = list;
    }
    for (int i = 0; i < 4; ++i) Link(i);
}

frmResults::~frmResults() {
    if (!unloaded_) windows_.WindowUnloaded(this);
}

void frmResults::Place(QWidget* control, double left, double top, double width, double height) const {
    control->setGeometry(scale_.PxX(left), scale_.PxY(top), scale_.PxX(width), scale_.PxY(height));
}

int frmResults::WidthTw() const { return TwipScale::Round(scale_.TwX(width())); }
int frmResults::HeightTw() const { return TwipScale::Round(scale_.TwY(height())); }

// The four lists move as one: a row chosen in one is chosen in all, and a
// scroll of one gives the others its top row.
void frmResults::Link(int from) {
    QListWidget* source = lstAnswers(from);
    connect(source, &QListWidget::currentRowChanged, this, [this](int row) {
        for (QListWidget* list : lstAnswers_)
            if (list->currentRow() != row) list->setCurrentRow(row);
    });
    connect(source->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        for (QListWidget* list : lstAnswers_)
            if (list->verticalScrollBar()->value() != top) list->verticalScrollBar()->setValue(top);
    });
}

void frmResults::Load() {
    setFixedSize(scale_.PxX(7260), scale_.PxY(5880));
    // First seen in the middle of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(0, 0), size());
        place.moveCenter(screen->availableGeometry().center());
        setGeometry(place);
    }
    windows_.WindowLoaded(this);
}

void frmResults::Fill(const ResultsRead& read) {
    for (QListWidget* list : lstAnswers_) list->clear();
    for (const ResultsRow& row : read.rows) {
        lstAnswers(0)->addItem(OneLine(QStr(row.name)));
        lstAnswers(1)->addItem(OneLine(QStr(row.degree)));
        lstAnswers(2)->addItem(OneLine(QStr(row.time)));
        lstAnswers(3)->addItem(OneLine(QStr(row.result)));
    }
    for (std::size_t i = 0; i < read.totals.size(); ++i) lblResults_[i]->setText(OneLine(QStr(read.totals[i])));
    lblResults_[7]->setText(QStr(read.grade));
    for (std::size_t i = 0; i < lblResults_.size(); ++i)
        FitValue(lblResults_[i], scale_.PxX(kValueLeft[i]), lbl_[i]->geometry().right() + scale_.PxX(60),
                 scale_.PxX(kValueRoomEnd[i]));
    const QString heading = QStringLiteral("Showing Test Results for ") + OneLine(QStr(read.applicantName)).toUpper();
    setWindowTitle(heading);
    lblTop_->setText(heading);
    for (QListWidget* list : lstAnswers_) list->show();
    for (QLabel* l : lbl_) l->show();
    for (QLabel* l : lblResults_) l->show();
}

void frmResults::AskAndSavePdf() {
    const QString suggested =
        QStr(program_.shell.DataFolder) + QStr(program_.results.ResultsApplicantName) + QStringLiteral(".pdf");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), suggested,
                                                      QStringLiteral("PDF files (*.pdf)"));
    if (!path.isEmpty()) SavePdf(program_, path);
}

void frmResults::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && !unloaded_) {
        unloaded_ = true;
        windows_.WindowUnloaded(this);
    }
}

}  // namespace voltaris
