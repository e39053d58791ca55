#pragma once

#include "app/child_window.h"

namespace voltaris {

enum class StationButton;

class frmHS : public ChildWindow {
    Q_OBJECT

public:
    explicit frmHS(Program& program);
    void Load();
    void SetActivity(const QString& text);


protected:
    void Unload() override;
};

}  // namespace voltaris
