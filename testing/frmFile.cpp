#include "testing/frmFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTreeView>

#include <algorithm>

#include "app/frmMain.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "testing/results_viewer.h"

namespace voltaris {
namespace {

// The folders of one drive: its root on top, and under it only what lies
// on that drive's side of the tree (the rows above the root stay for the
// model's sake but are never shown).
class DriveFolders : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetDriveRoot(const QString& root) {
        root_ = root;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QString path = files->filePath(files->index(sourceRow, 0, sourceParent));
        if (path == root_) return true;
        const QString under = root_.endsWith(QLatin1Char('/')) ? root_ : root_ + QLatin1Char('/');
        if (path.startsWith(under)) return true;
        // A folder on the way down to the root.
        return path == QLatin1String("/") || root_.startsWith(path + QLatin1Char('/'));
    }

private:
    QString root_ = QStringLiteral("/");
};

QString CleanFolder(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

}  // namespace

frmFile::frmFile(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmFile", QStringLiteral("Open Test Results"),
                  Frame::Fixed),
      program_(program),
      drive1_(new QComboBox(client())),
      dirModel_(new QFileSystemModel(this)),
      dir1_(new QTreeView(client())),
      fileList1_(new QListWidget(client())),
      cmdOpen_(new QPushButton(QStringLiteral("Open this File"), client())),
      cmdCancel_(new QPushButton(QStringLiteral("Cancel"), client())) {
    const char* captions[3] = {"Drive Letter", "Directory", "File Name"};
    const double places[3][2] = {{120, 60}, {120, 780}, {2940, 780}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), client());
        l->setObjectName(QStringLiteral("lblFile(%1)").arg(i));
        MoveTw(l, places[i][0], places[i][1]);
        l->adjustSize();
        lblFile_[static_cast<std::size_t>(i)] = l;
    }

    drive1_->setObjectName(QStringLiteral("Drive1"));
    PlaceTw(drive1_, 120, 360, 2655, 315);

    dirModel_->setObjectName(QStringLiteral("Dir1Model"));
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    auto* folders = new DriveFolders(this);
    folders->setSourceModel(dirModel_);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setModel(folders);
    dir1_->setHeaderHidden(true);
    for (int c = 1; c < dirModel_->columnCount(); ++c) dir1_->hideColumn(c);
    dir1_->setUniformRowHeights(true);
    dir1_->setSelectionMode(QAbstractItemView::SingleSelection);
    PlaceTw(dir1_, 120, 1020, 2655, 3240);
    connect(dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { DirChanged(current); });
    connect(dir1_, &QTreeView::clicked, this, [this] { ListFiles(); });
    // The folders come in, and are sorted, as they are read: the current
    // one stays in sight until the user scrolls.
    const auto keepInSight = [this] {
        if (followCurrent_) dir1_->scrollTo(dir1_->currentIndex());
    };
    connect(folders, &QAbstractItemModel::rowsInserted, this, keepInSight);
    connect(folders, &QAbstractItemModel::layoutChanged, this, keepInSight);
    connect(dir1_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { followCurrent_ = false; });

    fileList1_->setObjectName(QStringLiteral("FileList1"));
    fileList1_->setSelectionMode(QAbstractItemView::SingleSelection);
    PlaceTw(fileList1_, 2940, 1020, 3375, 2955);

    cmdOpen_->setObjectName(QStringLiteral("cmdOpen"));
    PlaceTw(cmdOpen_, 2940, 4020, 1635, 255);
    connect(cmdOpen_, &QPushButton::clicked, this, &frmFile::OpenFile);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTw(cmdCancel_, 4680, 4020, 1635, 255);
    connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
}

void frmFile::Load() {
    SetSizeTw(kClientWidth, kClientHeight);
    FillDrives();
    SetFolder(QStr(program_.shell.ResultsFolder));  // where the results are written
    windows_.WindowLoaded(this);
    ShowInClientArea();
    // The design size is the inside of the frame: grow by the frame, now
    // that it is laid out.
    const int frameWidth = WidthTw() - TwipScale::Round(scale_.TwX(client()->width()));
    const int frameHeight = HeightTw() - TwipScale::Round(scale_.TwY(client()->height()));
    SetSizeTw(kClientWidth + frameWidth, kClientHeight + frameHeight);
    // The client area places a window added while it is shown; this one
    // goes at the top, centred over the main window.
    const int mainWidth = TwipScale::Round(scale_.TwX(program_.mainWindow()->width()));
    SetLeftTw((mainWidth - WidthTw()) / 2);
    SetTopTw(0);
}

void frmFile::FillDrives() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
    // The drive of the results folder is always there.
    const QString own = QStorageInfo(QStr(program_.shell.ResultsFolder)).rootPath();
    if (!own.isEmpty()) roots << own;
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    const QSignalBlocker quiet(drive1_);
    drive1_->clear();
    for (const QString& root : roots) drive1_->addItem(root, root);
    connect(drive1_, &QComboBox::currentIndexChanged, this, &frmFile::DriveChanged, Qt::UniqueConnection);
}

QString frmFile::Folder() const {
    const QModelIndex current = dir1_->currentIndex();
    if (current.isValid()) {
        auto* folders = static_cast<QSortFilterProxyModel*>(dir1_->model());
        return dirModel_->filePath(folders->mapToSource(current));
    }
    return drive1_->currentData().toString();
}

void frmFile::SetFolder(const QString& folder) {
    const QString path = CleanFolder(folder);
    const QString root = QStorageInfo(path).rootPath();
    driveFolder_[root] = path;
    const int index = drive1_->findData(root);
    if (index < 0) return;
    if (index == drive1_->currentIndex())
        DriveChanged(index);
    else
        drive1_->setCurrentIndex(index);
}

void frmFile::DriveChanged(int index) {
    const QString root = drive1_->itemData(index).toString();
    followCurrent_ = true;
    auto* folders = static_cast<DriveFolders*>(dir1_->model());
    folders->SetDriveRoot(root);
    dirModel_->setRootPath(root);
    dir1_->setRootIndex(folders->mapFromSource(dirModel_->index(root).parent()));
    // The drive's folder from last time, else its root.
    QString folder = root;
    if (auto it = driveFolder_.find(root); it != driveFolder_.end() && QFileInfo(it->second).isDir())
        folder = it->second;
    const QModelIndex at = folders->mapFromSource(dirModel_->index(folder));
    dir1_->setCurrentIndex(at);
    dir1_->expand(at);
    dir1_->scrollTo(at);
    ListFiles();
}

void frmFile::DirChanged(const QModelIndex& current) {
    if (!current.isValid()) return;
    driveFolder_[drive1_->currentData().toString()] = Folder();
    ListFiles();
}

void frmFile::ListFiles() {
    fileList1_->clear();
    // The reader takes ".vtr" in any letter case, so the list does too.
    const QStringList names =
        QDir(Folder()).entryList({QStringLiteral("*.vtr")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    fileList1_->addItems(names);
}

void frmFile::OpenFile() {
    const QList<QListWidgetItem*> selected = fileList1_->selectedItems();
    const QString name = selected.isEmpty() ? QString() : selected.front()->text();
    LoadTestResults(program_, Folder().toStdString(), name.toStdString());
    close();
}

}  // namespace voltaris
