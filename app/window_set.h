#pragma once
// The program's windows: each child window opened on demand, the list of
// open windows in the order they loaded, and the newest-first close of the
// shutdown.

#include <QPointer>

#include <functional>
#include <string_view>
#include <vector>

class QMdiArea;
class QWidget;

namespace voltaris {

class ChildWindow;
class Program;
class frmPB;
class frmHC;
class frmES;
class frmHS;
class frmMM;
class frmPassword;
class frmChangePassword;
class frmFile;
class frmResults;
class frmHelp;
class frmTextHelp;
class frmSC;
class frmAbout;
class frmFaultMatrix;
class frmClass;

class WindowSet {
public:
    explicit WindowSet(Program& program) : program_(program) {}
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // A child window, opened first if it is closed.
    frmPB* PB();
    frmHC* HC();
    frmES* ES();
    frmHS* HS();
    frmMM* MM();
    frmPassword* Password();
    frmChangePassword* ChangePassword();
    frmFile* File();
    frmResults* Results();
    frmHelp* Help();
    frmTextHelp* TextHelp();
    frmSC* SC();
    frmAbout* About();
    frmFaultMatrix* Matrix();
    frmClass* ClassResults();
    // The gear shifter's and the station's windows as child windows, for
    // their place and size; opened first if closed, as HC() and PB() are.
    ChildWindow* ShifterFrame();
    ChildWindow* StationFrame();
    // The window if it is open, else nullptr.
    frmPB* pbIfOpen() const;
    frmHC* hcIfOpen() const;
    frmES* esIfOpen() const;
    frmHS* hsIfOpen() const;
    frmMM* mmIfOpen() const;
    frmPassword* passwordIfOpen() const;
    frmChangePassword* changePasswordIfOpen() const;
    frmFile* fileIfOpen() const;
    frmResults* resultsIfOpen() const;
    frmHelp* helpIfOpen() const;
    frmTextHelp* textHelpIfOpen() const;
    frmSC* scIfOpen() const;
    frmAbout* aboutIfOpen() const;
    frmFaultMatrix* matrixIfOpen() const;
    frmClass* classIfOpen() const;

    // Open windows, oldest first; each window registers at load.
    void WindowLoaded(QWidget* w);
    void WindowUnloaded(QWidget* w);
    const std::vector<QPointer<QWidget>>& openWindows() const { return open_; }
    // Closes every open window, the most recently opened first.
    void CloseNewestFirst();

    // Called with the window's class name before a closed window is made;
    // what it throws comes out of the opening, as a failing window would.
    std::function<void(std::string_view window)> beforeOpen;

    // The main window's client area, where the child windows live.
    void SetClientArea(QMdiArea* area) { clientArea_ = area; }
    QMdiArea* clientArea() const { return clientArea_; }

private:
    // Opens the window into its slot (a child window's or a window of its own) if it is closed.
    template <class W, class Base>
    W* Open(QPointer<Base>& slot);

    Program& program_;
    QMdiArea* clientArea_ = nullptr;
    std::vector<QPointer<QWidget>> open_;
    // Held as the base, which stays valid while a window is torn down.
    QPointer<ChildWindow> pb_;
    QPointer<ChildWindow> hc_;
    QPointer<ChildWindow> es_;
    QPointer<ChildWindow> hs_;
    QPointer<ChildWindow> mm_;
    QPointer<ChildWindow> password_;
    QPointer<QWidget> changePassword_;  // a window of its own
    QPointer<ChildWindow> file_;
    QPointer<QWidget> results_;  // a window of its own
    QPointer<QWidget> help_;     // a window of its own
    QPointer<ChildWindow> textHelp_;
    QPointer<ChildWindow> sc_;
    QPointer<QWidget> about_;    // a window of its own
    QPointer<QWidget> matrix_;   // a window of its own
    QPointer<QWidget> class_;    // a window of its own
};

}  // namespace voltaris
