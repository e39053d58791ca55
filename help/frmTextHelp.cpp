/*
 * Creates a borderless child window holding one text box of read-me guidance, sized and placed in
 * twips at Load. Load gives it its size and top, puts its left past the combined widths of the
 * shifter and station windows plus 120, fills the text, and registers the window before showing it
 * in the client area.
 */
#include "help/frmTextHelp.h"

#include <QPlainTextEdit>

#include "app/controls.h"
#include "app/program.h"
#include "app/window_access.h"
#include "app/vb_colour.h"
#include "panel/frmHC.h"
#include "panel/frmPB.h"

namespace voltaris {

// Each blank line between paragraphs comes from a doubled CR LF pair.
const char* const kReadMeText =
    "Read Me...Use the Push Button Station to control the in and out "
    "motion of the Gear Shifter. Use the mouse to move the voltage and current probes "
    "throughout the electrical schematic to test the circuit."
    "\r\n\r\n"
    "A pressure transducer is available for use within the Hydraulic "
    "Schematic at the various Test Ports."
    "\r\n\r\n"
    "If you are being tested with a Fault Condition, don't assume "
    "to know the correct answer. Use the tools available to be certain, and when "
    "necessary, use the \"Replay Fault\" button to repeat the fault."
    "\r\n\r\n"
    "You can slow the Shifter down under the menu item \"Options\"."
    "\r\n\r\n"
    "Refer to the Help File for more information, if necessary.";

frmTextHelp::frmTextHelp(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmTextHelp", QString(), Frame::None),
      program_(program),
      txtHelp_(new QPlainTextEdit(client())) {
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTextBoxColour(txtHelp_, VbColour(kLightGrey));
    txtHelp_->setTabChangesFocus(true);  // Tab moves on, as from every control
    // The text box starts at the client area's corner.
    PlaceTw(txtHelp_, 0, 0, 2415, 1455);
    // With no caption to name it, the window gets its accessible name and description here.
    NameUncaptionedWindow(*this, QStringLiteral("Read Me"), QStringLiteral("How to use the trainer"));
    txtHelp_->setAccessibleName(QStringLiteral("Read me text"));
    txtHelp_->setAccessibleDescription(QStringLiteral("The stations, the probes and the transducer in a few words"));
}

void frmTextHelp::Load() {
    SetSizeTw(2400, 1460);
    SetTopTw(4650);
    // Beside the shifter and the station, opening them first, the shifter
    // before the station (one statement each: the order of the two reads
    // of a sum is the compiler's).
    const int shifterWidth = program_.windows.HC()->WidthTw();
    const int stationWidth = program_.windows.PB()->WidthTw();
    // A shifter 4000 twips wide and a station 1050 wide put the panel's left at 4000 + 1050 + 120
    // = 5170.
    SetLeftTw(shifterWidth + stationWidth + 120);
    txtHelp_->setPlainText(QString::fromLatin1(kReadMeText));
    // Registered with the window list before it is shown in the client area.
    windows_.WindowLoaded(this);
    ShowInClientArea();
}

}  // namespace voltaris
