#pragma once
// "Open Test Results": the chooser of a results file, a drive, a folder
// and the ".vtr" files in it.

#include <array>
#include <map>

#include <QString>

#include "app/child_window.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace voltaris {

class Program;

class frmFile : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the routine the chooser calls

public:
    // Inside the frame, twips.
    static constexpr int kClientWidth = 6390;
    static constexpr int kClientHeight = 4440;

    explicit frmFile(Program& program);
    void Load();

    QLabel* lblFile(int i) const { return lblFile_[static_cast<std::size_t>(i)]; }
    QComboBox* Drive1() const { return drive1_; }
    QTreeView* Dir1() const { return dir1_; }
    QFileSystemModel* Dir1Model() const { return dirModel_; }
    QListWidget* FileList1() const { return fileList1_; }
    QPushButton* cmdOpen() const { return cmdOpen_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    // The folder now in Dir1, without a trailing separator (except a root).
    QString Folder() const;
    // Makes `folder` the one in Dir1 (its drive too) and lists its files.
    void SetFolder(const QString& folder);

private:
    void FillDrives();
    void DriveChanged(int index);
    void DirChanged(const QModelIndex& current);
    void ListFiles();
    void OpenFile();

    std::array<QLabel*, 3> lblFile_{};
    QComboBox* drive1_;
    QFileSystemModel* dirModel_;
    QTreeView* dir1_;
    QListWidget* fileList1_;
    QPushButton* cmdOpen_;
    QPushButton* cmdCancel_;
    // Each drive's last folder, so going back to a drive finds it again.
    std::map<QString, QString> driveFolder_;
    bool followCurrent_ = true;
};

}  // namespace voltaris
