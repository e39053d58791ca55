#pragma once
// "Menu Shortcuts": the keys of the main window's menus, one label each,
// and Exit. It closes itself as soon as the user turns to the machine or
// the electrical schematic.

#include <array>

#include "app/child_window.h"

class QLabel;
class QPushButton;

namespace voltaris {

class Program;

class frmSC : public ChildWindow {
    Q_OBJECT

    Program& program_;

public:
    explicit frmSC(Program& program);
    void Load();

    QLabel* lblSC(int i) const { return lblSC_[static_cast<std::size_t>(i)]; }
    QPushButton* cmdExit() const { return cmdExit_; }

protected:
    void Unload() override;

private:
    std::array<QLabel*, 11> lblSC_{};
    QPushButton* cmdExit_;
};

}  // namespace voltaris
