#pragma once
// A child window of the main window's client area, fixed in size, placed
// and sized in twips. Closing it destroys it; its Unload runs once.

#include <QMdiSubWindow>

namespace voltaris {

class Program;

class ChildWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    enum class Frame { Fixed, None };
    ChildWindow(Program& program, const char* name, const QString& caption, Frame frame);
    ~ChildWindow() override;

    // Outer geometry in twips, relative to the client area.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetSize(int widthTwips, int heightTwips);

    // Places a control of the window in twips (relative to its parent).
    void PlaceTw(QWidget* control, double left, double top, double width, double height) const;
    QWidget* client() const { return client_; }

    // Runs when the window becomes the active child window.
    virtual void Activate() {}

protected:
    // Adds the window to the client area and shows it; call at the end of
    // the derived window's load.
    void ShowInClientArea();
    virtual void Unload() {}
    void closeEvent(QCloseEvent* event) override;

    Program& program_;

private:
    void RunUnload();
    QWidget* client_;
    bool unloaded_ = false;
};

}  // namespace voltaris
