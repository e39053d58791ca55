#include "instruments/frmHS.h"

#include "app/program.h"

namespace voltaris {

frmHS::frmHS(Program& program) : ChildWindow(program, "frmHS", QStringLiteral("Hydraulic Schematic"), Frame::Fixed) {}

void frmHS::Load() {
    SetSize(2000, 2000);
    program_.presence.HSOpen = true;
    program_.WindowLoaded(this);
    ShowInClientArea();
}

void frmHS::Unload() { program_.presence.HSOpen = false; }

void frmHS::SetActivity(const QString&) {}

}  // namespace voltaris
