/*
 * Builds the frameless multimeter window: the meter body, the dial picture, two red readouts,
 * three buttons and four plug pictures, all children of picMeter_. Load sizes the window, puts it
 * to the right of the shifter and station windows, renders every picture, marks the meter open and
 * shows the black and red plugs. ShowDial, SetReading and SetUnit change what the meter shows, and
 * each ends with DescribeReadings so a listening screen reader gets the new reading. The three
 * buttons open only a message box.
 */
#include "instruments/frmMM.h"

#include <QLabel>
#include <QPushButton>

#include "app/controls.h"
#include "app/label_memory.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "instruments/instrument_access.h"
#include "instruments/instrument_routines.h"
#include "instruments/meter.h"

namespace voltaris {
namespace {

// The readouts start hidden and are shown only when a DialView asks for them. Right alignment
// keeps the last digit at the same edge whatever the text's length.
QLabel* MakeReadout(QWidget* parent, const char* name, const QString& caption, double points) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QStr(name));
    l->setFont(DesignFont("Arial", points));
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, VbColour(kRed));
    l->setPalette(pal);
    l->hide();
    RememberPaintedLooks(l);
    return l;
}

}  // namespace

// AddButton parents on picMeter_, and members initialise in declaration order, so picMeter_ must
// stay declared before the buttons.
frmMM::frmMM(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmMM", QString(), Frame::None),
      program_(program),
      picMeter_(new PictureBox(client(), "picMeter")),
      picDial_(new PictureBox(picMeter_, "picDial")),
      lblVolts_(MakeReadout(picMeter_, "lblVolts", QStringLiteral("000.00"), 20.25)),
      lblDesc_(MakeReadout(picMeter_, "lblDesc", QStringLiteral("VAC"), 9.75)),
      cmdMinus_(AddButton("cmdMinus", QStringLiteral("-"), 120, 1500, 255, 255)),
      cmdPlus_(AddButton("cmdPlus", QStringLiteral("+"), 1920, 1500, 255, 255)),
      cmdACDC_(AddButton("cmdACDC", QStringLiteral("A/D"), 120, 3300, 345, 195)),
      picAmpPlug_(new PictureBox(picMeter_, "picAmpPlug")),
      picMAmpPlug_(new PictureBox(picMeter_, "picMAmpPlug")),
      picBlkPlug_(new PictureBox(picMeter_, "picBlkPlug")),
      picRedPlug_(new PictureBox(picMeter_, "picRedPlug")) {
    PlaceTw(picMeter_, 0, 0, 2250, 4500);
    PlaceTw(picDial_, 0, 1740, 2250, 1500);
    PlaceTw(lblVolts_, 300, 840, 1680, 450);
    PlaceTw(lblDesc_, 360, 600, 1620, 255);
    cmdMinus_->setToolTip(QStringLiteral("Turn the Dial Counter-clockwise"));
    cmdPlus_->setToolTip(QStringLiteral("Turn the Dial Clockwise"));
    cmdACDC_->setFont(DesignFont("Small Fonts", 5.25));
    SetButtonColour(cmdACDC_, VbColour(kRed));
    cmdACDC_->setAccessibleName(QStringLiteral("AC/DC selector"));
    cmdACDC_->setAccessibleDescription(QStringLiteral("A/D; not used in this trainer"));
    // Jacks for amperes, milliamperes, common and volts, left to right.
    const double across[4] = {90, 660, 1230, 1770};
    PictureBox* plugs[4] = {picAmpPlug_, picMAmpPlug_, picBlkPlug_, picRedPlug_};
    for (int i = 0; i < 4; ++i) {
        PlaceTw(plugs[i], across[i], 3720, 360, 660);
        // All four start hidden: Load shows black and red, and ShowDial sets each one from its
        // view.
        plugs[i]->hide();
    }
    // The display sits over the dial and the body.
    lblDesc_->raise();
    lblVolts_->raise();
    NameMultimeter(*this);
    WatchAssistiveTechnology(program_);
}

// Each button made here has no focus, so it never takes keys from the drawings, and each click
// only reaches DisabledFunction.
QPushButton* frmMM::AddButton(const char* name, const QString& caption, double left, double top,
                              double width, double height) {
    auto* b = new QPushButton(caption, picMeter_);
    b->setObjectName(QStr(name));
    PlaceTw(b, left, top, width, height);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, &frmMM::DisabledFunction);
    return b;
}

void frmMM::DisabledFunction() { program_.Box("This function disabled in this application"); }

void frmMM::Load() {
    // The window is exactly picMeter_'s size, so nothing else fills it.
    SetSizeTw(2250, 4500);
    SetTopTw(0);
    // Beside the gear shifter and the push-button station, opening them first.
    // Shifter first, then station: the order they open in, and so the order they close in.
    const int shifterWidth = program_.windows.ShifterFrame()->WidthTw();
    const int stationWidth = program_.windows.StationFrame()->WidthTw();
    // Both frames are dereferenced at once, so both windows must exist before Load runs. For
    // example, a shifter 3000 wide and a station 2000 wide put the meter's left edge at 5120
    // twips.
    SetLeftTw(shifterWidth + stationWidth + 120);
    PaintMMPictures();
    program_.presence.MeterOpen = true;
    windows_.WindowLoaded(this);
    picBlkPlug_->show();
    picRedPlug_->show();
    // A meter opened again shows its function at once.
    if (program_.inst.DialPosition != kDialOff) SetDialPosition(program_);
    ShowInClientArea();
}

void frmMM::PaintMMPictures() {
    const qreal dpr = devicePixelRatioF();
    picMeter_->SetPicture(Picture::Drawing(QStringLiteral(":/meter.svg"), picMeter_->size(), dpr));
    // There is one picture for each position, at picDial_'s size. dialImages_ holds 8, and
    // ShowDial indexes it directly, so a position must lie below 8.
    for (int p = 0; p < kDialPositionCount; ++p)
        dialImages_[static_cast<std::size_t>(p)] =
            Picture::Drawing(QStr(DialPicture(p)), picDial_->size(), dpr);
    // At rest the knob points at OFF.
    picDial_->SetPicture(dialImages_[kDialOff]);
    picAmpPlug_->SetPicture(Picture::Drawing(QStringLiteral(":/plug_amp.svg"), picAmpPlug_->size(), dpr));
    picMAmpPlug_->SetPicture(Picture::Drawing(QStringLiteral(":/plug_mamp.svg"), picMAmpPlug_->size(), dpr));
    picBlkPlug_->SetPicture(Picture::Drawing(QStringLiteral(":/plug_black.svg"), picBlkPlug_->size(), dpr));
    picRedPlug_->SetPicture(Picture::Drawing(QStringLiteral(":/plug_red.svg"), picRedPlug_->size(), dpr));
}

void frmMM::ShowDial(int position, const DialView& view) {
    picDial_->SetPicture(dialImages_[static_cast<std::size_t>(position)]);
    // A view with no unit or no display leaves the text that is already there, while each plug's
    // and readout's visibility is always set.
    if (view.unit) lblDesc_->setText(QStr(*view.unit));
    if (view.display) lblVolts_->setText(QStr(*view.display));
    picRedPlug_->setVisible(view.redPlug);
    picAmpPlug_->setVisible(view.ampPlug);
    picMAmpPlug_->setVisible(view.mAmpPlug);
    picBlkPlug_->setVisible(view.blackPlug);
    lblVolts_->setVisible(view.readoutShown);
    lblDesc_->setVisible(view.readoutShown);
    DescribeReadings(program_);
}

void frmMM::SetReading(const QString& text) {
    lblVolts_->setText(text);
    DescribeReadings(program_);
}

void frmMM::SetUnit(const QString& text) {
    lblDesc_->setText(text);
    DescribeReadings(program_);
}

// Only the presence flag is cleared here; no menu item is handed back.
void frmMM::Unload() {
    program_.presence.MeterOpen = false;
}

}  // namespace voltaris
