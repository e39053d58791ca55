#include "instruments/frmMM.h"

#include "app/program.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"

namespace voltaris {

frmMM::frmMM(Program& program) : ChildWindow(program, "frmMM", QString(), Frame::None) {}

void frmMM::Load() {
    SetSize(2250, 4500);
    SetTop(0);
    SetLeft(program_.HC()->Width() + program_.PB()->Width() + 120);
    program_.presence.MeterOpen = true;
    program_.WindowLoaded(this);
    ShowInClientArea();
}

void frmMM::Unload() { program_.presence.MeterOpen = false; }


}  // namespace voltaris
