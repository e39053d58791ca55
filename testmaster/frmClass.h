#pragma once
// "Class Results": every results file of the results folder at once, for
// the Test Master after the password. The roster (sortable, found by
// name), what the class does with each fault, the two charts, the
// exports; the folder is read off the window's thread and read again when
// its files change. A resizable window of its own on the desktop.

#include <QMainWindow>

#include <string>

#include "testmaster/class_results.h"

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class QTimer;

namespace voltaris {

class ClassChart;
class ClassReader;
class FaultModel;
class Program;
class RosterModel;
class WindowSet;

class frmClass : public QMainWindow {
    Q_OBJECT

public:
    explicit frmClass(Program& program);
    ~frmClass() override;
    // Its size and first place; registers with the window set and reads the folder.
    void Load();

    // Reads the results folder again (at once when no read runs, else once it ends).
    void Refresh();
    bool Reading() const;
    // The folder this window shows, with its "/" at the end.
    const std::string& Folder() const { return folder_; }
    // The Test Master's folder choice: checked, remembered, used by the
    // next test on this seat and shown here. False (and the user told)
    // when it cannot be used.
    bool UseFolder(const QString& folder);
    // The row's file opened in the results window (double-click or Enter).
    void OpenRow(int viewRow);
    bool SaveRosterCsv(const QString& path);
    bool SaveFaultCsv(const QString& path);
    bool SavePdf(const QString& path);

    QLineEdit* txtFolder() const { return txtFolder_; }
    QPushButton* cmdBrowse() const { return cmdBrowse_; }
    QPushButton* cmdUseFolder() const { return cmdUseFolder_; }
    QLineEdit* txtFind() const { return txtFind_; }
    QProgressBar* barRead() const { return barRead_; }
    QLabel* lblStatus() const { return lblStatus_; }
    QTabWidget* tabClass() const { return tabClass_; }
    QTableView* tblRoster() const { return tblRoster_; }
    QTableView* tblFaults() const { return tblFaults_; }
    ClassChart* chtGrades() const { return chtGrades_; }
    ClassChart* chtFaults() const { return chtFaults_; }
    QPushButton* cmdRefresh() const { return cmdRefresh_; }
    QPushButton* cmdRosterCsv() const { return cmdRosterCsv_; }
    QPushButton* cmdFaultCsv() const { return cmdFaultCsv_; }
    QPushButton* cmdPdf() const { return cmdPdf_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    RosterModel* roster() const { return rosterModel_; }
    QSortFilterProxyModel* rosterView() const { return rosterProxy_; }
    FaultModel* faults() const { return faultModel_; }
    QFileSystemWatcher* watcher() const { return watcher_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void StartRead();
    void ReadProgress(int done, int total);
    void ShowRoster(const std::vector<RosterEntry>& roster);
    void Watch(const std::vector<RosterEntry>& roster);
    void ShowStatus();
    QString AskSavePath(const QString& title, const QString& name, const QString& filter);
    bool Told(bool ok, const QString& path, const QString& error);

    Program& program_;
    WindowSet& windows_;
    std::string folder_;
    std::string problem_;  // why the folder could not be read
    ClassSummary summary_;  // of the last read
    bool refreshAgain_ = false;
    bool sized_ = false;  // the columns fitted to a read of this folder
    bool unloaded_ = false;

    QLineEdit* txtFolder_ = nullptr;
    QPushButton* cmdBrowse_ = nullptr;
    QPushButton* cmdUseFolder_ = nullptr;
    QLineEdit* txtFind_ = nullptr;
    QProgressBar* barRead_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QTabWidget* tabClass_ = nullptr;
    QTableView* tblRoster_ = nullptr;
    QTableView* tblFaults_ = nullptr;
    ClassChart* chtGrades_ = nullptr;
    ClassChart* chtFaults_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdRosterCsv_ = nullptr;
    QPushButton* cmdFaultCsv_ = nullptr;
    QPushButton* cmdPdf_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    RosterModel* rosterModel_ = nullptr;
    QSortFilterProxyModel* rosterProxy_ = nullptr;
    FaultModel* faultModel_ = nullptr;
    ClassReader* reader_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* settle_ = nullptr;  // changes come in bursts: one read after them
    QTimer* poll_ = nullptr;    // a network share tells nothing of other seats' writes
};

}  // namespace voltaris
