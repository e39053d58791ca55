#include "app/tab_order.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWidget>

namespace voltaris {
namespace {

// The button of an exclusive group that stands for the group: the chosen
// one, or the first while none is chosen.
bool StandsForItsGroup(const QAbstractButton* b) {
    const QButtonGroup* group = b->group();
    if (!group || !group->exclusive()) return true;
    if (const QAbstractButton* chosen = group->checkedButton()) return chosen == b;
    return group->buttons().value(0) == b;
}

}  // namespace

bool IsTabStop(QWidget* w, const QWidget* top) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(top) || w->focusProxy())
        return false;
    // A child window hands the focus to its first control, or keeps it
    // where it has none; the client area and scroll bars are no stops.
    if (qobject_cast<QMdiSubWindow*>(w) || qobject_cast<QMdiArea*>(w) || qobject_cast<QScrollBar*>(w))
        return false;
    if (const auto* b = qobject_cast<QAbstractButton*>(w)) return StandsForItsGroup(b);
    return true;
}

bool MoveTabFocus(QWidget* top, QWidget* from, bool next) {
    if (!from) return false;
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == top || !top->isAncestorOf(w) || !IsTabStop(w, top)) continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

}  // namespace voltaris
