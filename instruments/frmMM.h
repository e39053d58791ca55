#pragma once

#include "app/child_window.h"

namespace voltaris {

enum class StationButton;

class frmMM : public ChildWindow {
    Q_OBJECT

public:
    explicit frmMM(Program& program);
    void Load();



protected:
    void Unload() override;
};

}  // namespace voltaris
