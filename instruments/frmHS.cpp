/*
 * Builds the hydraulic schematic window: a button that selects the pressure transducer, an
 * activity label, the drawing box with its lamp and lamp label, and the draggable transducer
 * picture over the drawing. Load renders the three state drawings at the window's pixel ratio,
 * puts the window under the shifter window, paints the Stop drawing and marks the window open
 * before it replays any circuit movement. Each mouse event or keyboard step on the transducer
 * moves the picture, writes its hot spot in twips into program_.inst through SetTransducerHotSpot,
 * then calls LocateTransducerPort. ShowDeviceInUse goes the other way, from the stored hot spot
 * back to the picture.
 */
#include "instruments/frmHS.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/controls.h"
#include "app/label_memory.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "core/activity.h"
#include "instruments/instrument_access.h"
#include "instruments/instrument_routines.h"
#include "instruments/port_map.h"
#include "instruments/schematic_box.h"

namespace voltaris {
namespace {

// The drawing fills this much of picHS, from its top-left corner.
constexpr double kDrawingWidth = 4530, kDrawingHeight = 2775;

}  // namespace

// Members initialise in declaration order, and picHS_ is declared before shpON_, lblValidTP_ and
// imgPT_, which are its children, so their twip places are measured inside the drawing box.
frmHS::frmHS(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmHS", QStringLiteral("Hydraulic Schematic"), Frame::Fixed),
      program_(program),
      cmdPT_(new QPushButton(QStringLiteral("Check Pressure"), client())),
      lblActivity_(new QLabel(QStringLiteral("Circuit Dormant"), client())),
      picHS_(new SchematicBox(client(), "picHS")),
      shpON_(new QWidget(picHS_)),
      lblValidTP_(new QLabel(QStringLiteral("Valid Test Point"), picHS_)),
      imgPT_(new DragLayer(picHS_, "imgPT", scale_)),
      label1_(new QLabel(QStringLiteral("Normal System Pressure = 200 PSI"), client())) {
    cmdPT_->setObjectName(QStringLiteral("cmdPT"));
    PlaceTw(cmdPT_, 960, 0, 1455, 255);
    connect(cmdPT_, &QPushButton::clicked, this, [this] { SelectPressureTransducer(program_); });
    lblActivity_->setObjectName(QStringLiteral("lblActivity"));
    lblActivity_->setFrameShape(QFrame::Box);
    lblActivity_->setAlignment(Qt::AlignCenter);
    PlaceTw(lblActivity_, 2400, 0, 1425, 255);
    PlaceTw(picHS_, 150, 270, 4635, 2805);
    // The arrow-key filter only steps the transducer for key presses aimed at picHS, so the
    // drawing must be able to take focus.
    picHS_->setFocusPolicy(Qt::StrongFocus);

    shpON_->setObjectName(QStringLiteral("shpON"));
    PlaceTw(shpON_, 120, 2520, 180, 180);
    SetBackColour(shpON_, VbColour(kRed));
    lblValidTP_->setObjectName(QStringLiteral("lblValidTP"));
    lblValidTP_->adjustSize();
    // The label is sized to its text first, then set 360 twips in from the box's left edge; the
    // lamp at 120 is 180 wide, which leaves a 60-twip gap.
    lblValidTP_->move(scale_.PxX(360), scale_.PxY(2520));
    RememberPaintedLooks(lblValidTP_);

    imgPT_->PlaceTw(4080, 2160, 480, 480);
    // It stays hidden until it is parked or shown as the device in use; StepTransducer and
    // JumpTransducer return false while it is hidden.
    imgPT_->hide();
    imgPT_->OnMouse([this](QMouseEvent* e) { TransducerMouse(e); });

    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    PlaceTw(label1_, 120, 3120, 4695, 255);

    // Room for the label under the drawing.
    client()->setMinimumSize(scale_.PxX(4935), scale_.PxY(3435));
    NameHydraulicSchematic(*this);
    WatchAssistiveTechnology(program_);
}

void frmHS::Load() {
    const qreal dpr = devicePixelRatioF();
    const QSize drawing(scale_.PxX(kDrawingWidth), scale_.PxY(kDrawingHeight));
    statePictures_[static_cast<std::size_t>(HydraulicPicture::Stop)] =
        Picture::Drawing(QStringLiteral(":/hs_stop.svg"), drawing, dpr);
    statePictures_[static_cast<std::size_t>(HydraulicPicture::In)] =
        Picture::Drawing(QStringLiteral(":/hs_in.svg"), drawing, dpr);
    statePictures_[static_cast<std::size_t>(HydraulicPicture::Out)] =
        Picture::Drawing(QStringLiteral(":/hs_out.svg"), drawing, dpr);
    // The transducer is rendered at its own placed size (480 by 480 twips), not at the drawing's
    // size.
    imgPT_->SetPicture(Picture::Drawing(QStringLiteral(":/transducer.svg"), imgPT_->Place().size(), dpr));

    SetLeftTw(0);
    // Right below the gear shifter.
    const ChildWindow* hc = program_.windows.ShifterFrame();
    // ShifterFrame() is dereferenced at once, so the shifter window must exist before Load runs;
    // this window's top is set to the shifter's bottom edge.
    SetTopTw(hc->TopTw() + hc->HeightTw());
    PaintState(HydraulicPicture::Stop);
    program_.presence.HSOpen = true;
    windows_.WindowLoaded(this);
    // When the cylinder is not moving in or out, the Stop drawing and the constructor's "Circuit
    // Dormant" caption stay as they are.
    if (program_.cs.ActivityIn || program_.cs.ActivityOut) ShowCircuitActivity(program_);
    ShowInClientArea();
    // The frame around the controls, known once the window is in the client area.
    const QMargins frame = contentsMargins();
    // The fixed size is the client's minimum (4935 by 3435 twips) grown by the frame margins,
    // which are only known after ShowInClientArea.
    setFixedSize(client()->minimumSize().grownBy(frame));
}

// The stored X is the middle of the top edge, so half the picture's width is taken off. For
// example, a hot spot at 300 px and a 32 px wide picture put the corner at 284 px.
void frmHS::ShowDeviceInUse() {
    if (program_.inst.ActiveInstrument != Instrument::Transducer) return;
    // The hot spot is the middle of the picture's top edge.
    imgPT_->MoveTo(QPoint(scale_.PxX(program_.inst.TransducerX) - imgPT_->Place().width() / 2,
                          scale_.PxY(program_.inst.TransducerY)));
    imgPT_->show();
}

const QPixmap& frmHS::StatePicture(HydraulicPicture p) const {
    return statePictures_[static_cast<std::size_t>(p)].pixmap();
}

void frmHS::PaintState(HydraulicPicture p) {
    picHS_->Show(statePictures_[static_cast<std::size_t>(p)], QRect(0, 0, scale_.PxX(kDrawingWidth), scale_.PxY(kDrawingHeight)));
}

void frmHS::SetActivity(const QString& text) { SetCaption(lblActivity_, text); }

// The caption, its back colour and the state drawing all come from the one view, so they cannot
// disagree.
void frmHS::ShowActivity(const ActivityView& view) {
    SetCaption(lblActivity_, QStr(view.text));
    SetBackColour(lblActivity_, VbColour(view.textBack));
    PaintState(view.hydraulic);
}

// DescribeReadings comes after the lamp because HydraulicPlace reads lblValidTP's new text.
void frmHS::ShowPortLamp(bool valid) {
    ShowTestLamp(shpON_, lblValidTP_, valid, QStringLiteral("Valid Test Point"), QStringLiteral("Invalid Test Point"));
    DescribeReadings(program_);
}

// The hot spot is written straight after the move, so the instrument values match the new place
// before the picture is shown.
void frmHS::ParkTransducer(double left, double top) {
    imgPT_->MoveTw(left, top);
    SetTransducerHotSpot();
    imgPT_->show();
}

// For example, with the corner at 100 px and a 480-twip wide picture, the hot spot's X is 100 px
// in twips plus 240.
QPointF frmHS::TransducerHotSpotAt(QPoint topLeft) const {
    // The middle of the picture's top edge.
    return {scale_.TwX(topLeft.x()) + imgPT_->WidthTw() / 2, scale_.TwY(topLeft.y())};
}

void frmHS::SetTransducerHotSpot() {
    const QPointF spot = TransducerHotSpotAt(imgPT_->Corner());
    program_.inst.TransducerX = static_cast<float>(spot.x());
    program_.inst.TransducerY = static_cast<float>(spot.y());
}

bool frmHS::JumpTransducer(QPoint direction) {
    if (program_.inst.ActiveInstrument != Instrument::Transducer || imgPT_->isHidden()) return false;
    const QRect drawing(0, 0, scale_.PxX(kDrawingWidth), scale_.PxY(kDrawingHeight));
    const QPoint spot(imgPT_->Place().width() / 2, 0);
    const QPointF here = TransducerHotSpotAt(imgPT_->Corner());
    const std::string_view from = PortAt(static_cast<float>(here.x()), static_cast<float>(here.y()));
    // The search starts from the current corner and stops at the first corner whose hot spot lands
    // on a port other than the starting one. An empty name means no port, so the rest of the
    // starting port's area is passed over.
    const auto to = FirstStepWhere(drawing, imgPT_->Corner(), spot, direction, [&](QPoint at) {
        const QPointF s = TransducerHotSpotAt(at);
        const std::string_view port = PortAt(static_cast<float>(s.x()), static_cast<float>(s.y()));
        return !port.empty() && port != from;
    });
    // The key is used up even when no port follows, so the transducer stays put. A found corner
    // becomes a relative step and goes through StepTransducer, so it is clamped and recorded like
    // an arrow step.
    return to ? StepTransducer(*to - imgPT_->Corner()) : true;
}

bool frmHS::StepTransducer(QPoint step) {
    if (program_.inst.ActiveInstrument != Instrument::Transducer || imgPT_->isHidden()) return false;
    const QRect drawing(0, 0, scale_.PxX(kDrawingWidth), scale_.PxY(kDrawingHeight));
    // The hot spot at the middle of the top edge is what KeyStepTarget keeps inside the drawing
    // rectangle.
    imgPT_->MoveTo(KeyStepTarget(drawing, imgPT_->Corner(), QPoint(imgPT_->Place().width() / 2, 0), step));
    SetTransducerHotSpot();
    LocateTransducerPort(program_);
    imgPT_->raise();
    return true;
}

// During shutdown the menus are left alone; otherwise mnuOpenHS is handed back to the menus
// through ShowFirst.
void frmHS::Unload() {
    program_.presence.HSOpen = false;
    if (program_.ShuttingDown()) return;
    program_.menus.ShowFirst("mnuOpenHS");
}

void frmHS::TransducerMouse(QMouseEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            // A press of any button records the hot spot and locates the port; only the left
            // button starts a drag.
            SetTransducerHotSpot();
            LocateTransducerPort(program_);
            if (e->button() == Qt::LeftButton) imgPT_->Grab(e);
            break;
        case QEvent::MouseMove:
            // A move with no drag under way is ignored.
            if (!imgPT_->Dragging()) break;
            imgPT_->Follow(e);
            SetTransducerHotSpot();
            LocateTransducerPort(program_);
            imgPT_->raise();
            break;
        case QEvent::MouseButtonRelease:
            // Ending the drag records the final place once more.
            imgPT_->EndDrag();
            SetTransducerHotSpot();
            LocateTransducerPort(program_);
            break;
        default:
            break;
    }
}

}  // namespace voltaris
