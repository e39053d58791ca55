#include "app/window_access.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/child_window.h"

namespace voltaris {
namespace {

// Asked for each class from the window's own up; a window with a caption
// is left to the toolkit's child-window interface.
QAccessibleInterface* UncaptionedWindowFactory(const QString& key, QObject* object) {
    if (key != QLatin1String(ChildWindow::staticMetaObject.className())) return nullptr;
    auto* w = static_cast<ChildWindow*>(object);
    if (!w->windowTitle().isEmpty()) return nullptr;
    return new QAccessibleWidget(w, QAccessible::Window);
}

}  // namespace

void NameUncaptionedWindow(ChildWindow& w, const QString& name, const QString& description) {
    static const bool installed = [] {
        QAccessible::installFactory(UncaptionedWindowFactory);
        return true;
    }();
    (void)installed;
    w.setAccessibleName(name);
    w.setAccessibleDescription(description);
}

}  // namespace voltaris
