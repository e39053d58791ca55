/*
 * Looks up the main window's menu actions by name and changes their caption or enabled state. With
 * no window attached, lookups quietly give nothing. A name the window or the caption-pair table
 * lacks goes to onMissing, which by default logs a critical message and changes nothing. Toggle
 * and the pair setters switch between the two captions that kCaptionPairs lists for an item.
 */
#include "app/menu_commands.h"

#include <QAction>
#include <QtGlobal>

#include "app/frmMain.h"
#include "app/menu_tree.h"
#include "app/program.h"
#include "app/qt_text.h"

namespace voltaris {

MenuCommands::MenuCommands()
    : onMissing([](std::string_view name) {
          // %.*s with the size, because a string_view need not end in a null.
          qCritical("No menu item named %.*s", static_cast<int>(name.size()), name.data());
      }) {}

QAction* MenuCommands::Item(std::string_view name) const {
    // No window attached is not reported, only a name the attached window lacks.
    if (!window_) return nullptr;
    QAction* a = window_->item(std::string(name));
    if (!a && onMissing) onMissing(name);
    return a;
}

QString MenuCommands::Caption(std::string_view name) const {
    QAction* a = Item(name);
    return a ? a->text() : QString();
}

void MenuCommands::SetCaption(std::string_view name, std::string_view caption) {
    if (QAction* a = Item(name)) a->setText(QStr(caption));
}

void MenuCommands::SetEnabled(std::string_view name, bool enabled) {
    if (QAction* a = Item(name)) a->setEnabled(enabled);
}

void MenuCommands::SetPairCaption(std::string_view name, bool second) {
    const CaptionPair* pair = FindCaptionPair(name);
    if (!pair) {
        if (onMissing) onMissing(name);
        return;
    }
    SetCaption(name, second ? pair->second : pair->first);
}

Toggled MenuCommands::Toggle(std::string_view name) {
    const CaptionPair* pair = FindCaptionPair(name);
    QAction* a = Item(name);
    // A missing action was already reported by Item, so only a missing pair is reported here, and
    // never twice.
    if (!pair || !a) {
        if (!pair && onMissing) onMissing(name);
        return Toggled::Neither;
    }
    // Example: "Show Wire Numbers" becomes "Hide Wire Numbers" and ToSecond is returned; pressed
    // again it goes back and returns ToFirst.
    if (a->text() == QStr(pair->first)) {
        a->setText(QStr(pair->second));
        return Toggled::ToSecond;
    }
    if (a->text() == QStr(pair->second)) {
        a->setText(QStr(pair->first));
        return Toggled::ToFirst;
    }
    return Toggled::Neither;
}

}  // namespace voltaris
