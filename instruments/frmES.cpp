#include "instruments/frmES.h"

#include "app/program.h"

namespace voltaris {

frmES::frmES(Program& program) : ChildWindow(program, "frmES", QStringLiteral("Electrical Schematic"), Frame::Fixed) {}

void frmES::Load() {
    SetSize(2000, 2000);
    program_.presence.ESOpen = true;
    program_.WindowLoaded(this);
    ShowInClientArea();
}

void frmES::Unload() { program_.presence.ESOpen = false; }

void frmES::SetActivity(const QString&) {}
void frmES::ShowPushedButton(StationButton) {}
void frmES::HidePushedButtons() {}
}  // namespace voltaris
