#pragma once
// The results window: one stored test's problems, degrees, times and
// results in four linked lists, its totals and grade. A window of its own
// on the desktop, not inside the main window.

#include <array>

#include <QMainWindow>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace voltaris {

class Program;
class WindowSet;
struct ResultsRead;
struct TwipScale;

class frmResults : public QMainWindow {
    Q_OBJECT

public:
    explicit frmResults(Program& program);
    ~frmResults() override;
    // Its size and first place; registers with the window set. Shown by ShowOnTop.
    void Load();
    // The rows, totals and grade of one read, replacing what was there.
    void Fill(const ResultsRead& read);

    QLabel* lblTop() const { return lblTop_; }
    QPushButton* cmdExit() const { return cmdExit_; }
    QLabel* lbl(int i) const { return lbl_[static_cast<std::size_t>(i)]; }
    QListWidget* lstAnswers(int i) const { return lstAnswers_[static_cast<std::size_t>(i)]; }
    QLabel* lblResults(int i) const { return lblResults_[static_cast<std::size_t>(i)]; }
    QMenu* mnuFile() const { return mnuFile_; }
    QAction* mnuFilePrint() const { return mnuFilePrint_; }
    QAction* mnuFileSavePdf() const { return mnuFileSavePdf_; }

    int WidthTw() const;
    int HeightTw() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Place(QWidget* control, double left, double top, double width, double height) const;
    void Link(int from);
    void AskAndSavePdf();

    Program& program_;
    WindowSet& windows_;
    const TwipScale& scale_;
    QLabel* lblTop_;
    QPushButton* cmdExit_;
    std::array<QLabel*, 12> lbl_{};
    std::array<QListWidget*, 4> lstAnswers_{};
    std::array<QLabel*, 8> lblResults_{};
    QMenu* mnuFile_ = nullptr;
    QAction* mnuFilePrint_ = nullptr;
    QAction* mnuFileSavePdf_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace voltaris
