/*
 * Builds the "Class Results" window and keeps it in step with the results folder. A ClassReader
 * reads the folder; its Progress signal drives the bar. Its Finished signal shows the new roster,
 * summary, fault table and charts when the roster changed, then re-arms the file watcher, updates
 * the status line and runs any queued read. Watcher signals restart a single-shot settle timer, so
 * a burst of changes ends in one Refresh, and on network shares a poll timer adds a read every 15
 * seconds. Refresh starts no read while one runs; it queues one instead. closeEvent stops the
 * reader and both timers and unregisters once.
 */
#include "testmaster/frmClass.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "testing/results_folder.h"
#include "testing/results_viewer.h"
#include "testmaster/class_view.h"

namespace voltaris {
namespace {

// inotify hears only this machine's writes; on these the other seats'
// writes reach the window by a read now and then.
bool IsNetworkShare(const QString& folder) {
    // The mount's file system type is compared with each name exactly; a local "ext4", for
    // example, matches none and gives false.
    const QByteArray type = QStorageInfo(folder).fileSystemType();
    for (const char* network : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs"})
        if (type == network) return true;
    return false;
}

// A poll every 15000 ms. The single-shot settle timer restarts on each change, so a read starts
// 400 ms after the last change of a burst.
constexpr int kPollMs = 15000;
constexpr int kSettleMs = 400;
// Watches for single files beyond this many would only eat the user's inotify watches.
constexpr int kMostWatchedFiles = 4000;

// Compares what the window shows of an entry. Its rows are compared by count only.
bool SameEntry(const RosterEntry& a, const RosterEntry& b) {
    return a.file == b.file && a.modified == b.modified && a.state == b.state && a.reason == b.reason &&
           a.answersHeld == b.answersHeld && a.grade == b.grade && a.percent == b.percent &&
           a.completed == b.completed && a.rows.size() == b.rows.size();
}

bool SameRoster(const std::vector<RosterEntry>& a, const std::vector<RosterEntry>& b) {
    // Entries are compared position by position, so the same files in another order count as a
    // different roster.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameEntry);
}

// The settings shared by the roster and fault tables: sortable, one whole row selected at a time,
// read-only.
QTableView* MakeTable(const QString& name, const QString& accessible, QAbstractItemModel* model) {
    auto* t = new QTableView;
    t->setObjectName(name);
    t->setAccessibleName(accessible);
    t->setModel(model);
    t->setSortingEnabled(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table; the arrows move inside it.
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Column widths from the rows in sight and a few more, not from every row of a large folder.
    t->horizontalHeader()->setResizeContentsPrecision(100);
    return t;
}

QPushButton* MakeButton(const QString& caption, const QString& name, const QString& accessible) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAccessibleName(accessible);
    return b;
}

}  // namespace

// summary_ starts as the summary of an empty roster until the first read ends.
frmClass::frmClass(Program& program)
    : QMainWindow(nullptr),
      program_(program),
      windows_(program.windows),
      folder_(program.shell.ResultsFolder),
      summary_(SummariseClass({})) {
    setObjectName(QStringLiteral("frmClass"));
    setWindowTitle(QStringLiteral("Class Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window deletes itself when the main window is destroyed. Because `this` is the context
    // object, the connection ends if this window goes first.
    if (frmMain* main = program.mainWindow())
        connect(main, &QObject::destroyed, this, [this] { delete this; });
    rosterModel_ = new RosterModel(this);
    faultModel_ = new FaultModel(this);
    reader_ = new ClassReader(this);
    watcher_ = new QFileSystemWatcher(this);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    Build();
    connect(reader_, &ClassReader::Progress, this, &frmClass::ReadProgress);
    // problem_ is set before ShowStatus reads it. The watcher is re-armed even when the roster is
    // unchanged. A read queued during this one starts last.
    connect(reader_, &ClassReader::Finished, this, [this](const ClassReader::Outcome& outcome) {
        problem_ = outcome.problem;
        // A read that finds what is shown (a poll of a quiet share) changes nothing on the screen.
        if (!SameRoster(rosterModel_->roster(), outcome.roster)) ShowRoster(outcome.roster);
        Watch(outcome.roster);
        ShowStatus();
        if (refreshAgain_) {
            refreshAgain_ = false;
            StartRead();
        }
    });
    // Both signals restart the settle timer; qOverload<> picks the start() that takes no interval.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, &frmClass::Refresh);
    // The poll and the settle timer both go through Refresh, so neither starts a read while
    // another runs.
    connect(poll_, &QTimer::timeout, this, &frmClass::Refresh);
}

frmClass::~frmClass() {
    if (!unloaded_) windows_.WindowUnloaded(this);
}

void frmClass::Build() {
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("frmClassClient"));
    setCentralWidget(client);
    auto* layout = new QVBoxLayout(client);

    auto* folderRow = new QHBoxLayout;
    auto* lblFolder = new QLabel(QStringLiteral("Results f&older:"));
    txtFolder_ = new QLineEdit(QStr(folder_));
    txtFolder_->setObjectName(QStringLiteral("txtFolder"));
    txtFolder_->setAccessibleName(QStringLiteral("Results folder"));
    lblFolder->setBuddy(txtFolder_);
    cmdBrowse_ = MakeButton(QStringLiteral("&Browse..."), QStringLiteral("cmdBrowse"),
                            QStringLiteral("Browse for the results folder"));
    cmdUseFolder_ = MakeButton(QStringLiteral("&Use this Folder"), QStringLiteral("cmdUseFolder"),
                               QStringLiteral("Use this folder for the results"));
    folderRow->addWidget(lblFolder);
    folderRow->addWidget(txtFolder_, 1);
    folderRow->addWidget(cmdBrowse_);
    folderRow->addWidget(cmdUseFolder_);
    layout->addLayout(folderRow);

    auto* findRow = new QHBoxLayout;
    auto* lblFind = new QLabel(QStringLiteral("&Find applicant:"));
    txtFind_ = new QLineEdit;
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setAccessibleName(QStringLiteral("Find applicant"));
    txtFind_->setPlaceholderText(QStringLiteral("part of a name"));
    txtFind_->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind_);
    barRead_ = new QProgressBar;
    barRead_->setObjectName(QStringLiteral("barRead"));
    barRead_->setAccessibleName(QStringLiteral("Files read"));
    barRead_->hide();
    lblStatus_ = new QLabel;
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAccessibleName(QStringLiteral("Status"));
    lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    findRow->addWidget(lblFind);
    findRow->addWidget(txtFind_, 1);
    findRow->addWidget(barRead_);
    findRow->addWidget(lblStatus_, 2);
    layout->addLayout(findRow);

    rosterProxy_ = new QSortFilterProxyModel(this);
    rosterProxy_->setSourceModel(rosterModel_);
    // Both proxies sort by the models' Qt::UserRole values rather than by the shown text.
    rosterProxy_->setSortRole(Qt::UserRole);
    // The find box filters on the first column only.
    rosterProxy_->setFilterKeyColumn(0);
    rosterProxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto* faultProxy = new QSortFilterProxyModel(this);
    faultProxy->setSourceModel(faultModel_);
    faultProxy->setSortRole(Qt::UserRole);
    tblRoster_ = MakeTable(QStringLiteral("tblRoster"), QStringLiteral("Roster"), rosterProxy_);
    tblRoster_->sortByColumn(0, Qt::AscendingOrder);
    tblFaults_ = MakeTable(QStringLiteral("tblFaults"), QStringLiteral("Faults"), faultProxy);
    tblFaults_->sortByColumn(0, Qt::AscendingOrder);
    auto* charts = new QWidget;
    charts->setObjectName(QStringLiteral("picCharts"));
    auto* chartRow = new QHBoxLayout(charts);
    chtGrades_ = new ClassChart(ChartKind::Grades, charts);
    chtGrades_->setObjectName(QStringLiteral("chtGrades"));
    chtFaults_ = new ClassChart(ChartKind::FaultRates, charts);
    chtFaults_->setObjectName(QStringLiteral("chtFaults"));
    // The grades chart and the fault-rate chart share the row in a 2 to 3 ratio.
    chartRow->addWidget(chtGrades_, 2);
    chartRow->addWidget(chtFaults_, 3);
    tabClass_ = new QTabWidget;
    tabClass_->setObjectName(QStringLiteral("tabClass"));
    tabClass_->setAccessibleName(QStringLiteral("Class results"));
    tabClass_->tabBar()->setAccessibleName(QStringLiteral("Class results pages"));
    tabClass_->addTab(tblRoster_, QStringLiteral("&Roster"));
    tabClass_->addTab(tblFaults_, QStringLiteral("F&aults"));
    tabClass_->addTab(charts, QStringLiteral("C&harts"));
    layout->addWidget(tabClass_, 1);

    auto* buttons = new QHBoxLayout;
    cmdRefresh_ = MakeButton(QStringLiteral("R&efresh"), QStringLiteral("cmdRefresh"),
                             QStringLiteral("Read the results folder again"));
    cmdRosterCsv_ = MakeButton(QStringLiteral("Export Roster &CSV..."), QStringLiteral("cmdRosterCsv"),
                               QStringLiteral("Export the roster as CSV"));
    cmdFaultCsv_ = MakeButton(QStringLiteral("Export Faults CS&V..."), QStringLiteral("cmdFaultCsv"),
                              QStringLiteral("Export the faults as CSV"));
    cmdPdf_ = MakeButton(QStringLiteral("Save Class Report &PDF..."), QStringLiteral("cmdPdf"),
                         QStringLiteral("Save the class report as PDF"));
    cmdClose_ = MakeButton(QStringLiteral("Close"), QStringLiteral("cmdClose"), QStringLiteral("Close"));
    buttons->addWidget(cmdRefresh_);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdRosterCsv_, cmdFaultCsv_, cmdPdf_, cmdClose_}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(cmdBrowse_, &QPushButton::clicked, this, [this] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Results Folder"), txtFolder_->text());
        // A cancelled dialog returns an empty string and leaves the folder as it is.
        if (!chosen.isEmpty()) UseFolder(chosen);
    });
    connect(cmdUseFolder_, &QPushButton::clicked, this, [this] { UseFolder(txtFolder_->text()); });
    // Enter in the folder box does the same as "Use this Folder".
    connect(txtFolder_, &QLineEdit::returnPressed, this, [this] { UseFolder(txtFolder_->text()); });
    connect(txtFind_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A plain part of a name, never a pattern.
        rosterProxy_->setFilterFixedString(text);
        // The status line is redone so its "shown" count follows the filter.
        ShowStatus();
    });
    // A double-click and Enter both activate a row.
    connect(tblRoster_, &QAbstractItemView::activated, this, [this](const QModelIndex& at) { OpenRow(at.row()); });
    connect(cmdRefresh_, &QPushButton::clicked, this, &frmClass::Refresh);
    connect(cmdRosterCsv_, &QPushButton::clicked, this, [this] {
        const QString path = AskSavePath(QStringLiteral("Export Roster as CSV"), QStringLiteral("Class Roster.csv"),
                                         QStringLiteral("CSV files (*.csv)"));
        if (!path.isEmpty()) SaveRosterCsv(path);
    });
    connect(cmdFaultCsv_, &QPushButton::clicked, this, [this] {
        const QString path = AskSavePath(QStringLiteral("Export Faults as CSV"), QStringLiteral("Class Faults.csv"),
                                         QStringLiteral("CSV files (*.csv)"));
        if (!path.isEmpty()) SaveFaultCsv(path);
    });
    connect(cmdPdf_, &QPushButton::clicked, this, [this] {
        const QString path = AskSavePath(QStringLiteral("Save Class Report as PDF"), QStringLiteral("Class Report.pdf"),
                                         QStringLiteral("PDF files (*.pdf)"));
        if (!path.isEmpty()) SavePdf(path);
    });
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
}

void frmClass::ShowRoster(const std::vector<RosterEntry>& roster) {
    // The row in hand stays in hand across a read.
    std::string current;
    // The current index belongs to the proxy. It is mapped to the model and read before SetRoster
    // replaces the roster, and the file name is kept because row numbers can change.
    const QModelIndex at = rosterProxy_->mapToSource(tblRoster_->currentIndex());
    if (at.isValid()) current = rosterModel_->roster()[static_cast<std::size_t>(at.row())].file;
    // The scroll position is taken now and set again after the new rows are in.
    const int top = tblRoster_->verticalScrollBar()->value();
    rosterModel_->SetRoster(roster);
    summary_ = SummariseClass(roster);
    faultModel_->SetSummary(summary_);
    chtGrades_->SetSummary(summary_);
    chtFaults_->SetSummary(summary_);
    // Widths from the first read of a folder; the user's own widths stay after that.
    if (!sized_) {
        tblRoster_->resizeColumnsToContents();
        tblFaults_->resizeColumnsToContents();
        sized_ = true;
    }
    // An empty name, meaning no row was current, skips the search. Otherwise the first entry with
    // the same file becomes current again.
    for (std::size_t r = 0; r < roster.size() && !current.empty(); ++r)
        if (roster[r].file == current) {
            tblRoster_->setCurrentIndex(rosterProxy_->mapFromSource(rosterModel_->index(static_cast<int>(r), 0)));
            break;
        }
    tblRoster_->verticalScrollBar()->setValue(top);
}

void frmClass::Load() {
    // Starts at 1000 by 640, shrinks to the screen's free area and is centred in it. With 600
    // pixels of free height, for example, the height becomes 600.
    resize(1000, 640);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        resize(std::min(width(), free.width()), std::min(height(), free.height()));
        QRect place(QPoint(0, 0), size());
        place.moveCenter(free.center());
        move(place.topLeft());
    }
    windows_.WindowLoaded(this);
    // The first read starts right after the window registers.
    StartRead();
}

bool frmClass::Reading() const { return reader_->Running(); }

void frmClass::Refresh() {
    if (reader_->Running()) {
        // A flag, not a count: several requests during one read bring one more read.
        refreshAgain_ = true;
        return;
    }
    StartRead();
}

void frmClass::StartRead() {
    // A pending settle is cancelled because this read covers it.
    settle_->stop();
    // A 0 to 0 range shows a busy bar until the first Progress gives a total.
    barRead_->setRange(0, 0);
    barRead_->show();
    lblStatus_->setText(QStringLiteral("Reading the results folder..."));
    // Checked at every read, since UseFolder can move the window to a folder on another kind of
    // file system.
    if (IsNetworkShare(QStr(folder_)))
        poll_->start();
    else
        poll_->stop();
    reader_->Start(folder_);
}

void frmClass::ReadProgress(int done, int total) {
    // A negative total is taken as 0, which keeps the bar busy.
    barRead_->setRange(0, std::max(total, 0));
    barRead_->setValue(done);
    lblStatus_->setText(QStringLiteral("Reading %1 of %2 results files...").arg(done).arg(total));
}

void frmClass::Watch(const std::vector<RosterEntry>& roster) {
    // Every old path is removed first, so after a folder change nothing of the old folder is
    // watched.
    if (const QStringList old = watcher_->directories() + watcher_->files(); !old.isEmpty())
        watcher_->removePaths(old);
    // folder_ ends in "/", so course folders and file names are appended straight to it. The set
    // drops duplicate course folders.
    std::set<QString> folders{QStr(folder_)};
    QStringList files;
    for (const RosterEntry& e : roster) {
        if (!e.course.empty()) folders.insert(QStr(folder_ + e.course));
        // Files past kMostWatchedFiles are left unwatched; their folders still are.
        if (files.size() < kMostWatchedFiles) files << QStr(folder_ + e.file);
    }
    QStringList paths(folders.begin(), folders.end());
    // A folder that is gone is reported by the read; the watcher just skips it.
    paths += files;
    watcher_->addPaths(paths);
}

void frmClass::ShowStatus() {
    const ClassSummary& s = summary_;
    barRead_->hide();
    // A read problem replaces the counts in the status line.
    if (!problem_.empty()) {
        lblStatus_->setText(QStringLiteral("The folder cannot be read (%1).").arg(QStr(problem_)));
        return;
    }
    const int all = rosterModel_->rowCount();
    if (all == 0) {
        lblStatus_->setText(QStringLiteral("No results files in this folder yet."));
        return;
    }
    QString text = QStringLiteral("%1 results files: %2 complete, %3 interrupted, %4 unreadable.")
                       .arg(all)
                       .arg(s.complete)
                       .arg(s.interrupted)
                       .arg(s.unreadable);
    // With 40 files and a find text matching 3 of them, " 3 shown." is added.
    if (const int shown = rosterProxy_->rowCount(); shown != all)
        text += QStringLiteral(" %1 shown.").arg(shown);
    lblStatus_->setText(text);
}

bool frmClass::UseFolder(const QString& folder) {
    // The folder is checked before anything is stored. On a problem the user is warned, focus
    // returns to the folder box and nothing changes.
    if (const QString problem = ResultsFolderProblem(folder); !problem.isEmpty()) {
        program_.Box("The folder \"" + folder.toStdString() + "\" cannot be the results folder: " +
                         problem.toStdString() + ".",
                     Buttons::Ok, Icon::Warning, "Results Folder");
        txtFolder_->setFocus();
        return false;
    }
    const std::string path = ResultsFolderPath(folder);
    // A run without a settings file (the tests) remembers nothing.
    if (const QString settings = QStr(program_.shell.SettingsFile); !settings.isEmpty()) {
        QString error;
        if (!StoreResultsFolder(settings, QStr(path), error))
            program_.Box("The results folder is used until the program ends, but it could not be remembered in \"" +
                              settings.toStdString() + "\" (" + error.toStdString() + ").",
                          Buttons::Ok, Icon::Warning, "Results Folder");
    }
    program_.shell.ResultsFolder = path;
    folder_ = path;
    // Cleared so the first read of the new folder fits the columns again.
    sized_ = false;
    txtFolder_->setText(QStr(path));
    // Goes through Refresh, so a folder change during a read queues the new read.
    Refresh();
    return true;
}

void frmClass::OpenRow(int viewRow) {
    const QModelIndex at = rosterProxy_->mapToSource(rosterProxy_->index(viewRow, 0));
    if (!at.isValid()) return;
    const RosterEntry& e = rosterModel_->roster()[static_cast<std::size_t>(at.row())];
    // e.file is relative to folder_. "Course/a.txt", for example, opens "a.txt" in folder_ +
    // "Course/"; a name without a slash opens in folder_ itself.
    const std::size_t slash = e.file.rfind('/');
    const std::string name = slash == std::string::npos ? e.file : e.file.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? folder_ : folder_ + e.file.substr(0, slash + 1);
    LoadTestResults(program_, folder, name);
}

QString frmClass::AskSavePath(const QString& title, const QString& name, const QString& filter) {
    return QFileDialog::getSaveFileName(this, title, QStr(program_.shell.DataFolder) + name, filter);
}

// Warns when writing failed and passes the result back to the caller.
bool frmClass::Told(bool ok, const QString& path, const QString& error) {
    if (!ok)
        program_.Box("The file \"" + path.toStdString() + "\" could not be written (" + error.toStdString() + ").",
                     Buttons::Ok, Icon::Warning, "Class Results");
    return ok;
}

bool frmClass::SaveRosterCsv(const QString& path) {
    QString error;
    return Told(WriteWholeFile(path, RosterCsv(rosterModel_->roster()), error), path, error);
}

bool frmClass::SaveFaultCsv(const QString& path) {
    QString error;
    return Told(WriteWholeFile(path, FaultCsv(summary_), error), path, error);
}

bool frmClass::SavePdf(const QString& path) {
    ClassReport report;
    std::string shown = folder_;
    // The trailing "/" is dropped for the report title, but a lone "/" is kept.
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    report.folder = QStr(shown);
    report.date = QStr(program_.clock().ShortDate());
    // The whole class, whatever the find box shows.
    report.roster = rosterModel_->roster();
    report.summary = summary_;
    QString error;
    return Told(WriteClassReportPdf(path, report, error), path, error);
}

void frmClass::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && !unloaded_) {
        unloaded_ = true;
        // Reading and both timers stop before the window leaves the window set, so no further read
        // is started; unloaded_ then spares the destructor the unregistering.
        reader_->Stop();
        settle_->stop();
        poll_->stop();
        windows_.WindowUnloaded(this);
    }
}

}  // namespace voltaris
