#pragma once
// A child window of the main window's client area, fixed in size, placed
// and sized in twips. Closing it destroys it; its Unload runs once.

#include <QMdiSubWindow>

#include "app/shell_values.h"

namespace voltaris {

class WindowSet;

class ChildWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    enum class Frame { Fixed, None };
    ChildWindow(WindowSet& windows, const TwipScale& scale, const char* name, const QString& caption,
                Frame frame);
    ~ChildWindow() override;

    // Outer geometry in twips, relative to the client area (Qt's x(),
    // width() and the rest stay in pixels).
    int LeftTw() const;
    int TopTw() const;
    int WidthTw() const;
    int HeightTw() const;
    void SetLeftTw(int twips);
    void SetTopTw(int twips);
    void SetSizeTw(int widthTwips, int heightTwips);

    // A control of the window in twips, relative to its parent.
    void PlaceTw(QWidget* control, double left, double top, double width, double height) const;
    void MoveTw(QWidget* control, double left, double top) const;
    double LeftTw(const QWidget* control) const;
    double TopTw(const QWidget* control) const;
    double WidthTw(const QWidget* control) const;

    QWidget* client() const { return client_; }
    const TwipScale& scale() const { return scale_; }

protected:
    // Adds the window to the client area and shows it; call at the end of
    // the derived window's load.
    void ShowInClientArea();
    virtual void Unload() {}
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab go on from the window's last or first control to
    // the main window's next one, in another child window or a panel,
    // where the toolkit would keep them inside the child window.
    bool focusNextPrevChild(bool next) override;

    WindowSet& windows_;
    const TwipScale& scale_;

private:
    void RunUnload();
    QWidget* client_;
    bool unloaded_ = false;
};

}  // namespace voltaris
