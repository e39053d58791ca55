/*
 * Shows the standard fault matrix in a top-level window: every row's reading at every test point
 * for the chosen situation, with readings unlike no fault's marked by text, weight and colour, and
 * a tree of the shortest search for the chosen fault. The situation box drives ShowSituation; the
 * fault box and the table's current row both drive ShowFault. These keep the widgets in step under
 * signal blockers and refill only what changed. The window set is told of the window on Load and
 * told it is gone at most once, on close or, failing that, on deletion.
 */
#include "instructor/frmFaultMatrix.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "instructor/fault_matrix.h"
#include "instructor/fault_search.h"
#include "instructor/matrix_csv.h"
#include "instructor/matrix_print.h"

namespace voltaris {
namespace {

// The mark beside a reading that differs from no fault's, so the
// difference is not told by colour alone.
constexpr const char* kDiffers = " *";
// A fixed light background; FillTable pairs it with black text so marked cells stay readable
// whatever the palette.
const QColor kDifferBack(255, 236, 170);

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Drops the mnemonic marker and the trailing dots, so "Export &CSV..." is read out as "Export
    // CSV".
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return b;
}

}  // namespace

// Having no parent, the window stands on its own and Qt does not delete it with the main window;
// the connection below does that.
frmFaultMatrix::frmFaultMatrix(Program& program)
    : QWidget(nullptr, Qt::Window),
      program_(program),
      matrix_(StandardFaultMatrix()),
      cboSituation_(new QComboBox(this)),
      cboFault_(new QComboBox(this)),
      tblMatrix_(new QTableWidget(kMatrixRows, static_cast<int>(matrix_.points().size()), this)),
      lblLegend_(
          new QLabel(QStringLiteral("Readings marked * differ from the readings with no fault."), this)),
      lblSearch_(new QLabel(this)),
      treeSearch_(new QTreeWidget(this)),
      cmdCsv_(Button(QStringLiteral("Export &CSV..."), "cmdCsv", this)),
      cmdPdf_(Button(QStringLiteral("Export &PDF..."), "cmdPdf", this)),
      cmdClose_(Button(QStringLiteral("Close"), "cmdClose", this)) {
    setObjectName(QStringLiteral("frmFaultMatrix"));
    setWindowTitle(QStringLiteral("Fault Matrix"));
    setAttribute(Qt::WA_DeleteOnClose);
    // It lives on its own on the desktop, but never outlives the program.
    if (frmMain* main = program.mainWindow())
        connect(main, &QObject::destroyed, this, [this] { delete this; });

    auto* situationLabel = new QLabel(QStringLiteral("&Situation:"), this);
    situationLabel->setBuddy(cboSituation_);
    cboSituation_->setObjectName(QStringLiteral("cboSituation"));
    cboSituation_->setAccessibleName(QStringLiteral("Situation"));
    // Box indices equal the matrix's situation indices, and the fault box's equal row numbers;
    // ShowSituation and ShowFault rely on that.
    for (const Situation& s : matrix_.situations()) cboSituation_->addItem(QStr(s.name));
    auto* faultLabel = new QLabel(QStringLiteral("&Fault:"), this);
    faultLabel->setBuddy(cboFault_);
    cboFault_->setObjectName(QStringLiteral("cboFault"));
    cboFault_->setAccessibleName(QStringLiteral("Fault"));
    for (int row = 0; row < kMatrixRows; ++row) cboFault_->addItem(QStr(MatrixRowName(row)));

    tblMatrix_->setObjectName(QStringLiteral("tblMatrix"));
    tblMatrix_->setAccessibleName(QStringLiteral("Readings of every fault at every test point"));
    tblMatrix_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblMatrix_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblMatrix_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With Tab navigation off, Tab moves on to the search tree instead of walking the table's
    // cells.
    tblMatrix_->setTabKeyNavigation(false);
    for (int row = 0; row < kMatrixRows; ++row)
        tblMatrix_->setVerticalHeaderItem(row, new QTableWidgetItem(QStr(MatrixRowName(row))));
    for (std::size_t p = 0; p < matrix_.points().size(); ++p) {
        const MatrixPoint& t = matrix_.points()[p];
        auto* head = new QTableWidgetItem(QStr(TestPointShortName(t)));
        head->setToolTip(QStr(TestPointName(t)));
        head->setData(Qt::AccessibleTextRole, QStr(TestPointName(t)));
        tblMatrix_->setHorizontalHeaderItem(static_cast<int>(p), head);
    }
    lblLegend_->setObjectName(QStringLiteral("lblLegend"));
    lblSearch_->setObjectName(QStringLiteral("lblSearch"));
    lblSearch_->setWordWrap(true);
    treeSearch_->setObjectName(QStringLiteral("treeSearch"));
    treeSearch_->setAccessibleName(QStringLiteral("Shortest search for the chosen fault"));
    treeSearch_->setHeaderLabel(QStringLiteral("Measurements that single out the fault"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(situationLabel);
    choices->addWidget(cboSituation_, 1);
    choices->addWidget(faultLabel);
    choices->addWidget(cboFault_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCsv_);
    buttons->addWidget(cmdPdf_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(tblMatrix_, 3);
    layout->addWidget(lblLegend_);
    layout->addWidget(lblSearch_);
    layout->addWidget(treeSearch_, 2);
    layout->addLayout(buttons);
    setTabOrder(cboSituation_, cboFault_);
    setTabOrder(cboFault_, tblMatrix_);
    setTabOrder(tblMatrix_, treeSearch_);
    setTabOrder(treeSearch_, cmdCsv_);
    setTabOrder(cmdCsv_, cmdPdf_);
    setTabOrder(cmdPdf_, cmdClose_);

    // Connected only after the boxes are filled, so the index change made by adding their first
    // items reaches no slot in a half-built window.
    connect(cboSituation_, &QComboBox::currentIndexChanged, this, &frmFaultMatrix::ShowSituation);
    connect(cboFault_, &QComboBox::currentIndexChanged, this, &frmFaultMatrix::ShowFault);
    // currentCellChanged passes the new row first; it is -1 when the table loses its current cell,
    // and that is ignored.
    connect(tblMatrix_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) ShowFault(row);
    });
    connect(cmdCsv_, &QPushButton::clicked, this, &frmFaultMatrix::AskAndSaveCsv);
    connect(cmdPdf_, &QPushButton::clicked, this, &frmFaultMatrix::AskAndSavePdf);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);

    // The first fill uses situation 0 and row 0, the no-fault row, matching the boxes' first
    // items.
    FillTable();
    FillSearch();
}

frmFaultMatrix::~frmFaultMatrix() {
    // Deletion through the main window's destruction skips closeEvent, so the window set is told
    // here; unloaded_ keeps it from being told twice.
    if (!unloaded_) program_.windows.WindowUnloaded(this);
}

void frmFaultMatrix::Load() {
    // Large enough for a good part of the table, never larger than the screen.
    QSize size(1000, 700);
    // With 1366x768 available, nine tenths is 1229x691, so the window opens at 1000x691; the main
    // window's screen is used when there is one.
    if (const QScreen* screen =
            program_.mainWindow() ? program_.mainWindow()->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    program_.windows.WindowLoaded(this);
    show();
    raise();
    activateWindow();
}

void frmFaultMatrix::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        program_.windows.WindowUnloaded(this);
    }
    event->accept();
}

void frmFaultMatrix::ShowSituation(int situation) {
    // Out-of-range indices, such as the -1 of an empty box, are ignored, and so is the current
    // situation, so choosing it again does not refill the table.
    if (situation < 0 || situation >= static_cast<int>(matrix_.situations().size()) ||
        situation == situation_)
        return;
    situation_ = situation;
    // Blocked so setting the box from code raises no currentIndexChanged that would call back in.
    const QSignalBlocker quiet(cboSituation_);
    cboSituation_->setCurrentIndex(situation);
    FillTable();
}

void frmFaultMatrix::ShowFault(int row) {
    if (row < 0 || row >= kMatrixRows) return;
    // The widgets are synced even for an unchanged row, since the call may come from one of them,
    // but the search is recomputed only for a new row.
    const bool changed = row != fault_;
    fault_ = row;
    {
        // Both blockers last to the block's end, so moving the box and the table's current cell
        // raises no signal that would call ShowFault again.
        const QSignalBlocker quietBox(cboFault_);
        cboFault_->setCurrentIndex(row);
        const QSignalBlocker quietTable(tblMatrix_);
        if (tblMatrix_->currentRow() != row)
            tblMatrix_->setCurrentCell(row, std::max(0, tblMatrix_->currentColumn()));
    }
    if (changed) FillSearch();
}

void frmFaultMatrix::FillTable() {
    for (int row = 0; row < kMatrixRows; ++row) {
        for (std::size_t p = 0; p < matrix_.points().size(); ++p) {
            const int point = static_cast<int>(p);
            const PointReading& r = matrix_.At(row, situation_, point);
            const bool differs = matrix_.Differs(row, situation_, point);
            // Items are made on the first fill and reused after, so a situation change only
            // rewrites them.
            auto* item = tblMatrix_->item(row, point);
            if (!item) {
                item = new QTableWidgetItem;
                tblMatrix_->setItem(row, point, item);
            }
            item->setText(QStr(r.text) + (differs ? QString::fromLatin1(kDiffers) : QString()));
            // Each property is set both ways, so a cell marked in one situation loses its weight,
            // background and colour in the next.
            QFont font = item->font();
            font.setBold(differs);
            item->setFont(font);
            item->setBackground(differs ? QBrush(kDifferBack) : QBrush());
            item->setForeground(differs ? QBrush(Qt::black) : QBrush());
            // Read out and shown on hover as, e.g., "FU1 Blown, Voltage on wire 4A: " then the
            // meter's text, then ", differs from no fault" when marked.
            const QString said = QStr(MatrixRowName(row)) + QStringLiteral(", ") +
                                 QStr(TestPointName(matrix_.points()[p])) + QStringLiteral(": ") +
                                 QStr(r.text) +
                                 (differs ? QStringLiteral(", differs from no fault") : QString());
            item->setData(Qt::AccessibleTextRole, said);
            item->setToolTip(said);
        }
    }
    tblMatrix_->resizeColumnsToContents();
}

void frmFaultMatrix::FillSearch() {
    // Recomputed for each new fault; an empty search leaves only the summary line and an empty
    // tree.
    const std::vector<SearchStep> search = ShortestSearch(matrix_, fault_);
    lblSearch_->setText(QStr(SearchSummary(matrix_, fault_, search)));
    treeSearch_->clear();
    // Each step hangs under the reading of the step before that this fault gives.
    QTreeWidgetItem* parent = nullptr;
    int number = 1;
    for (const SearchStep& step : search) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeSearch_);
        item->setText(0, QStr(StepText(matrix_, step, number++)));
        QTreeWidgetItem* own = nullptr;
        for (std::size_t b = 0; b < step.branches.size(); ++b) {
            auto* branch = new QTreeWidgetItem(item);
            branch->setText(0, QStr(BranchText(step.branches[b], b == 0)));
            // Branch 0 is the chosen fault's reading because ShortestSearch sorts it first, so the
            // next step hangs under it.
            if (b == 0) own = branch;
        }
        parent = own;
    }
    treeSearch_->expandAll();
}

bool frmFaultMatrix::SaveCsv(const QString& path) {
    const std::string csv = FaultMatrixCsv(matrix_);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
        file.commit();
    if (!written)
        program_.Box("The file \"" + path.toStdString() +
                         "\" could not be written: " + file.errorString().toStdString() + ".",
                     Buttons::Ok, Icon::Warning);
    return written;
}

bool frmFaultMatrix::SavePdf(const QString& path) {
    QString error;
    // The PDF holds the chosen situation and fault, matching what the window shows.
    const bool written = SaveFaultMatrixPdf(path, matrix_, situation_, fault_, error);
    if (!written)
        program_.Box(
            "The file \"" + path.toStdString() + "\" could not be written: " + error.toStdString() + ".",
            Buttons::Ok, Icon::Warning);
    return written;
}

void frmFaultMatrix::AskAndSaveCsv() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export the Fault Matrix as CSV"),
                                     QStringLiteral("Fault Matrix.csv"), QStringLiteral("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled; nothing is written or reported.
    if (!path.isEmpty()) SaveCsv(path);
}

void frmFaultMatrix::AskAndSavePdf() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export the Fault Matrix as PDF"),
                                     QStringLiteral("Fault Matrix.pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (!path.isEmpty()) SavePdf(path);
}

}  // namespace voltaris
