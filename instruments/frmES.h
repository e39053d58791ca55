#pragma once

#include "app/child_window.h"

namespace voltaris {

enum class StationButton;

class frmES : public ChildWindow {
    Q_OBJECT

public:
    explicit frmES(Program& program);
    void Load();
    void SetActivity(const QString& text);
    void ShowPushedButton(StationButton b);
    void HidePushedButtons();

protected:
    void Unload() override;
};

}  // namespace voltaris
