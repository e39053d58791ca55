#pragma once
// The Test Master's fault matrix: what the meter reads at every test point
// for no fault and each fault in a chosen situation of the station, the
// readings that differ from no fault marked, and the shortest search for a
// chosen fault. A window of its own, opened only after the password.

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace voltaris {

class FaultMatrix;
class Program;

class frmFaultMatrix : public QWidget {
    Q_OBJECT

public:
    explicit frmFaultMatrix(Program& program);
    ~frmFaultMatrix() override;
    // Its size and place; registers with the window set and shows itself.
    void Load();

    // The one way a situation or a fault is chosen: the boxes, the table's
    // current row, the keys and an assistive technology all come here.
    void ShowSituation(int situation);
    void ShowFault(int row);
    int ChosenSituation() const { return situation_; }
    int ChosenFault() const { return fault_; }

    // Write the whole matrix as CSV, or the chosen situation's table and the
    // chosen fault's search as a PDF; a file that cannot be written is told.
    bool SaveCsv(const QString& path);
    bool SavePdf(const QString& path);

    QComboBox* cboSituation() const { return cboSituation_; }
    QComboBox* cboFault() const { return cboFault_; }
    QTableWidget* tblMatrix() const { return tblMatrix_; }
    QTreeWidget* treeSearch() const { return treeSearch_; }
    QLabel* lblSearch() const { return lblSearch_; }
    QPushButton* cmdCsv() const { return cmdCsv_; }
    QPushButton* cmdPdf() const { return cmdPdf_; }
    QPushButton* cmdClose() const { return cmdClose_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillTable();
    void FillSearch();
    void AskAndSaveCsv();
    void AskAndSavePdf();

    Program& program_;
    const FaultMatrix& matrix_;
    int situation_ = 0;
    int fault_ = 0;
    QComboBox* cboSituation_;
    QComboBox* cboFault_;
    QTableWidget* tblMatrix_;
    QLabel* lblLegend_;
    QLabel* lblSearch_;
    QTreeWidget* treeSearch_;
    QPushButton* cmdCsv_;
    QPushButton* cmdPdf_;
    QPushButton* cmdClose_;
    bool unloaded_ = false;
};

}  // namespace voltaris
