#pragma once
// The main window's menu items as the logic reaches them: by name, for a
// caption, an enabled state or a caption toggle. A name the menu tree does
// not have is reported (tests make that a failure) and changes nothing, so
// a renamed item can never bring the program down.

#include <functional>
#include <string_view>

class QAction;
class QString;

namespace voltaris {

class frmMain;

enum class Toggled { Neither, ToSecond, ToFirst };

class MenuCommands {
public:
    MenuCommands();

    // The window whose menus these are; nullptr once it is gone.
    void Attach(frmMain* window) { window_ = window; }

    QAction* Item(std::string_view name) const;
    QString Caption(std::string_view name) const;
    void SetCaption(std::string_view name, std::string_view caption);
    void SetEnabled(std::string_view name, bool enabled);
    // Sets the first or the second caption of the item's pair.
    void ShowFirst(std::string_view name) { SetPairCaption(name, false); }
    void ShowSecond(std::string_view name) { SetPairCaption(name, true); }
    // From the first caption of the pair to the second or back; Neither
    // (and no change) when the item shows some other text.
    Toggled Toggle(std::string_view name);

    // Called with the name of a missing item or caption pair.
    std::function<void(std::string_view name)> onMissing;

private:
    void SetPairCaption(std::string_view name, bool second);
    frmMain* window_ = nullptr;
};

}  // namespace voltaris
