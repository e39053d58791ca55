#pragma once
// The main window: status bar, client area for the child windows, the
// logic text and answer panel below it, the Service Wizard panel, and the
// whole menu tree. Every control carries its name as objectName.

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <string>

#include "app/pick_timer.h"

class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QScrollArea;

namespace voltaris {

class Program;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(Program& program);

    QLabel* lbl(int index) const { return lbl_[index]; }
    QListWidget* lst1() const { return lst1_; }
    QPlainTextEdit* txtLogic() const { return txtLogic_; }
    QWidget* picInfo() const { return picInfo_; }
    QWidget* picMain() const { return picMain_; }
    QWidget* picList() const { return picList_; }
    QWidget* picSW() const { return picSW_; }
    QMdiArea* mdiArea() const { return mdi_; }
    PickTimer* Timer1() const { return timer1_; }

    // A menu command or submenu entry by its name; nullptr if there is none.
    // The logic reaches the items through the program's menu commands.
    QAction* item(const std::string& name) const;
    QMenu* menu(const std::string& name) const;

    // Sets a status label's caption and fits the label to it.
    void SetCaption(int labelIndex, const QString& caption);
    // Lays the logic text and the answer panel over the bottom panel.
    void FitBottomPanel();
    // A main window opened narrower than `pixels` to fit the screen keeps
    // its panels that wide; the client area scrolls sideways to them.
    void KeepClientWidth(int pixels);
    QScrollArea* clientScroller() const { return scroller_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab goes on into the child windows, as it comes out of them.
    bool focusNextPrevChild(bool next) override;

private:
    void BuildStatusBar();
    void BuildPanels();
    void BuildMenus();
    // The child-window area over its place in the client area.
    void PlaceClientArea();

    Program& program_;
    QLabel* lbl_[3]{};
    QListWidget* lst1_ = nullptr;
    QWidget* picInfo_ = nullptr;
    QWidget* picMain_ = nullptr;
    QPlainTextEdit* txtLogic_ = nullptr;
    QWidget* picList_ = nullptr;
    QWidget* picSW_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QWidget* mdiPlace_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    PickTimer* timer1_ = nullptr;
    // An item deleted is gone from the table, never a dangling entry.
    std::map<std::string, QPointer<QAction>> items_;
    std::map<std::string, QMenu*> menus_;
};

}  // namespace voltaris
