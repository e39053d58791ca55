/*
 * Builds and runs the electrical schematic window: a fixed child window whose picture box holds
 * the drawing, pushed-button pictures, the test zone lamp, a wire label and two draggable probes.
 * Load places it at the main window's right edge, renders the pictures and marks the schematic
 * open in the shared program state. The Show and Hide methods change what the drawing displays.
 * Mouse drags, key steps and jumps move a probe's picture, write its hot spot to
 * program_.inst.ProbeX and ProbeY, and call LocateProbeZone. Unload clears the open flag and may
 * close the meter.
 */
#include "instruments/frmES.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/guarded.h"
#include "app/label_memory.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "core/activity.h"
#include "core/zone_map.h"
#include "instruments/frmMM.h"
#include "instruments/instrument_access.h"
#include "instruments/instrument_routines.h"
#include "instruments/schematic_box.h"

namespace voltaris {
namespace {

// Six-point Small Fonts are used for the rail and direction labels.
QFont SmallFont() { return DesignFont("Small Fonts", 6); }

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Button pictures start hidden and show only while a button is drawn pushed or a probe is in use.
PictureBox* MakeImage(QWidget* parent, const char* name) {
    auto* p = new PictureBox(parent, name);
    p->hide();
    return p;
}

// The probe drag layers also start hidden; ShowDeviceInUse shows the one for the active
// instrument.
DragLayer* MakeLayer(SchematicBox* drawing, const char* name, const TwipScale& scale) {
    auto* l = new DragLayer(drawing, name, scale);
    l->hide();
    return l;
}

// clang-format off
// Direction labels right of the Common rail, beside rungs 1 to 4.
constexpr int kCylTops[4] = {1620, 2740, 3780, 4365};
// The captions alternate IN and OUT; the same index picks the top in kCylTops and the colour from
// view.cylBack in ShowActivity.
const char* const kCylCaptions[4] = {"CYLINDER IN", "CYLINDER OUT", "CYLINDER IN", "CYLINDER OUT"};
// clang-format on

}  // namespace

// Every picture, layer and label on the drawing is parented to picES_, so it moves with the
// drawing and is clipped to it.
frmES::frmES(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmES", QStringLiteral("Electrical Schematic"), Frame::Fixed),
      program_(program),
      cmdProbes_(new QPushButton(QStringLiteral("Check Voltage"), client())),
      lblActivity_(MakeLabel(client(), QStringLiteral("lblActivity"), QStringLiteral("Circuit Dormant"))),
      cmdAmpProbe_(new QPushButton(QStringLiteral("Check Current"), client())),
      picES_(new SchematicBox(client(), "picES")),
      lblCyl_{},
      label1_{},
      picPB1Dn_(MakeImage(picES_, "picPB1Dn")),
      picPB2Dn_(MakeImage(picES_, "picPB2Dn")),
      picPB3Dn_(MakeImage(picES_, "picPB3Dn")),
      shpON_(new QWidget(picES_)),
      lblValidTP_(MakeLabel(picES_, QStringLiteral("lblValidTP"), QStringLiteral("Valid Test Point"))),
      imgBlkProbe_(MakeImage(picES_, "imgBlkProbe")),
      imgAP_(MakeLayer(picES_, "imgAP", scale_)),
      imgRedProbe_(MakeLayer(picES_, "imgRedProbe", scale_)),
      lblWire_(MakeLabel(picES_, QStringLiteral("lblWire"), QString())) {
    SetBackColour(client(), VbColour(kLightGrey));

    cmdProbes_->setObjectName(QStringLiteral("cmdProbes"));
    // The top row is 255 high: Check Voltage at 0, the activity label at 1320 and Check Current at
    // 2760.
    PlaceTw(cmdProbes_, 0, 0, 1305, 255);
    connect(cmdProbes_, &QPushButton::clicked, this, [this] { SelectVoltageProbes(program_); });
    lblActivity_->setFrameShape(QFrame::Box);
    lblActivity_->setAlignment(Qt::AlignCenter);
    PlaceTw(lblActivity_, 1320, 0, 1425, 255);
    cmdAmpProbe_->setObjectName(QStringLiteral("cmdAmpProbe"));
    PlaceTw(cmdAmpProbe_, 2760, 0, 1305, 255);
    connect(cmdAmpProbe_, &QPushButton::clicked, this, [this] { SelectAmpProbe(program_); });

    // The drawing starts at 240, overlapping the top row by 15, and stays hidden until Load has
    // rendered its pictures.
    PlaceTw(picES_, 0, 240, 4050, 5400);
    SetBackColour(picES_, Qt::white);
    // Its drawings are opaque and cover it: no background under them.
    picES_->setAttribute(Qt::WA_OpaquePaintEvent);
    // StrongFocus lets the drawing take keyboard focus by tab or by click.
    picES_->setFocusPolicy(Qt::StrongFocus);
    picES_->hide();

    // Their colours are set later by ShowActivity; here they start white.
    for (int i = 0; i < 4; ++i) {
        QLabel* l = MakeLabel(picES_, QStringLiteral("lblCyl(%1)").arg(i), QStr(kCylCaptions[i]));
        l->setFont(SmallFont());
        SetBackColour(l, Qt::white);
        PlaceTw(l, 2940, kCylTops[i], 1035, 150);
        lblCyl_[static_cast<std::size_t>(i)] = l;
    }
    const QString railCaptions[2] = {QStringLiteral("X2"), QStringLiteral("X1-Common")};
    const double railLefts[2] = {90, 2520};
    // Each rail label is sized to its text and placed at the top of the drawing, at left 90 or
    // 2520.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = MakeLabel(picES_, QStringLiteral("Label1(%1)").arg(i), railCaptions[i]);
        l->setFont(SmallFont());
        l->adjustSize();
        MoveTw(l, railLefts[i], 0);
        label1_[static_cast<std::size_t>(i)] = l;
    }

    // Each pushed picture sits over its button on the drawing; the second and third share a size.
    PlaceTw(picPB1Dn_, 1395, 900, 345, 345);
    PlaceTw(picPB2Dn_, 780, 1395, 345, 360);
    PlaceTw(picPB3Dn_, 780, 2550, 345, 360);

    shpON_->setObjectName(QStringLiteral("shpON"));
    PlaceTw(shpON_, 120, 5100, 180, 180);
    SetBackColour(shpON_, VbColour(kRed));
    lblValidTP_->adjustSize();
    MoveTw(lblValidTP_, 360, 5100);
    RememberPaintedLooks(lblValidTP_);

    // The red probe and amp probe layers and the black probe picture are set at their resting
    // places; only the two layers answer the mouse.
    imgRedProbe_->PlaceTw(2880, 1050, 480, 480);
    PlaceTw(imgBlkProbe_, 3150, 840, 480, 480);
    imgAP_->PlaceTw(3600, 480, 420, 1050);
    imgRedProbe_->OnMouse([this](QMouseEvent* e) { RedProbeMouse(e); });
    imgAP_->OnMouse([this](QMouseEvent* e) { AmpProbeMouse(e); });

    lblWire_->setFrameShape(QFrame::Box);
    SetBackColour(lblWire_, VbColour(kGreen));
    lblWire_->hide();
    NameElectricalSchematic(*this);
    WatchAssistiveTechnology(program_);
}

void frmES::Load() {
    // The window registers before the guarded steps run, and ShowInClientArea runs even when one
    // of them failed.
    windows_.WindowLoaded(this);
    // A failing step ends the load; the window stays with what was done.
    RunGuarded(program_, "ESLoad", [this] {
        SetSizeTw(4110, 6100);
        SetTopTw(0);
        // At the right edge of the main window, or of the width the windows
        // are laid out for when it opened narrower to fit the screen.
        const int mainWidth =
            std::max(qRound(scale_.TwX(program_.mainWindow()->width())), program_.shell.LayoutWidthTw);
        SetLeftTw(mainWidth - (WidthTw() + 180));
        // The pictures are rendered after the size is set, because they are drawn to picES_'s size
        // and the layers' sizes.
        ResizeFrmESImages();
        lblActivity_->show();
        program_.menus.ShowSecond("mnuOpenES");
        program_.menus.ShowFirst("mnuTMOptESNums");
        program_.presence.ESOpen = true;
        program_.inst.WireNumbersShown = false;
        // The wire-number flag is set to false together with painting the plain drawing, so the
        // flag and the picture agree.
        PaintDrawing(false);
        // The largest picture, drawn at full size before it is kept
        // smaller: drawn before the first paint sets aside the screen's
        // copy of the windows, the two never add up.
        (void)imgES_.For(picES_->devicePixelRatioF());
        picES_->show();
        shpON_->raise();
        // A circuit that is already active shows its activity at once.
        if (program_.cs.ActivityIn || program_.cs.ActivityOut) ShowCircuitActivity(program_);
    });
    ShowInClientArea();
}

void frmES::ShowDeviceInUse() {
    const Instrument device = program_.inst.ActiveInstrument;
    // The hot spots: the red probe's tip at the middle of its top edge, the
    // amp probe's jaws 195 across and 315 down.
    if (device == Instrument::VoltageProbes) {
        imgRedProbe_->MoveTw(program_.inst.ProbeX - 240, program_.inst.ProbeY);
        imgRedProbe_->show();
        imgBlkProbe_->show();
    } else if (device == Instrument::AmpProbe) {
        imgAP_->MoveTw(program_.inst.ProbeX - 195, program_.inst.ProbeY - 315);
        imgAP_->show();
    }
}

void frmES::ResizeFrmESImages() {
    // Forgetting the shown activity makes the next ShowActivity redraw with the new pictures even
    // when the view is unchanged.
    shownActivity_.reset();
    // Each picture is rendered at the device pixel ratio, so it matches the screen's real pixels.
    const qreal dpr = devicePixelRatioF();
    const auto render = [dpr](const char* svg, QSize size) { return Picture::Drawing(QStr(svg), size, dpr); };
    // Only the two full drawings get a white background.
    imgES_ = Picture::Drawing(QStringLiteral(":/es.svg"), picES_->size(), dpr, Qt::white);
    imgESNums_ = Picture::Drawing(QStringLiteral(":/es_nums.svg"), picES_->size(), dpr, Qt::white);
    imgAPOpen_ = render(":/ap_open.svg", imgAP_->Place().size());
    imgAPClosed_ = render(":/ap_closed.svg", imgAP_->Place().size());
    imgPB1Dn_ = render(":/es_pb1_dn.svg", picPB1Dn_->size());
    imgPB2Dn_ = render(":/es_pb2_dn.svg", picPB2Dn_->size());
    imgRedProbe_->SetPicture(render(":/probe_red.svg", imgRedProbe_->Place().size()));
    imgBlkProbe_->SetPicture(render(":/probe_black.svg", imgBlkProbe_->size()));
    // The amp probe starts closed, and opens only while a left-button drag holds it.
    imgAP_->SetPicture(imgAPClosed_);
    picPB1Dn_->SetPicture(imgPB1Dn_);
    picPB2Dn_->SetPicture(imgPB2Dn_);
    picPB3Dn_->SetPicture(imgPB2Dn_);  // In and Out push in alike
}

void frmES::SetActivity(const QString& text) {
    // Plain text replaces the caption, and forgetting the view makes the next ShowActivity repaint
    // even the same view.
    shownActivity_.reset();
    SetCaption(lblActivity_, text);
}

void frmES::ShowActivity(const ActivityView& view) {
    // An unchanged view is not redrawn, so repeated calls cost nothing.
    if (shownActivity_ == view) return;
    shownActivity_ = view;
    SetCaption(lblActivity_, QStr(view.text));
    SetBackColour(lblActivity_, VbColour(view.textBack));
    for (std::size_t i = 0; i < lblCyl_.size(); ++i) SetBackColour(lblCyl_[i], VbColour(view.cylBack[i]));
    // Path segments come in layout units, are converted to picES_ pixels through scale_, and are
    // drawn over the plain drawing in kPathGreen at view.drawWidth.
    std::vector<QLine> lines;
    lines.reserve(view.path.size());
    for (const Segment& s : view.path)
        lines.emplace_back(scale_.PxX(s.x1), scale_.PxY(s.y1), scale_.PxX(s.x2), scale_.PxY(s.y2));
    picES_->Show(imgES_, {}, std::move(lines), view.drawWidth, VbColour(kPathGreen));
}

void frmES::ShowPushedButton(StationButton b) {
    // Pictures shown here stay up until HidePushedButtons; None shows nothing.
    switch (b) {
        case StationButton::In: picPB2Dn_->show(); break;
        case StationButton::Stop: picPB1Dn_->show(); break;
        case StationButton::Out: picPB3Dn_->show(); break;
        case StationButton::None: break;
    }
}

void frmES::HidePushedButtons() {
    picPB1Dn_->hide();
    picPB2Dn_->hide();
    picPB3Dn_->hide();
}

void frmES::ShowZoneLamp(bool valid) {
    // The lamp and its label change first, then DescribeReadings runs.
    ShowTestLamp(shpON_, lblValidTP_, valid, QStringLiteral("Valid Test Zone"), QStringLiteral("Invalid Test Zone"));
    DescribeReadings(program_);
}

void frmES::PaintDrawing(bool numbered) {
    // Forgetting the shown activity means the next ShowActivity is not skipped.
    shownActivity_.reset();
    picES_->Show(numbered ? imgESNums_ : imgES_);
}

void frmES::ShowWireLabel(const QString& caption, double left, double top) {
    SetCaption(lblWire_, caption, true);
    MoveTw(lblWire_, left, top);
    lblWire_->show();
}

void frmES::SetWireCaption(const QString& caption) { SetCaption(lblWire_, caption, true); }

void frmES::HideWireLabel() { lblWire_->hide(); }

void frmES::Unload() {
    // The open flag clears even during shutdown; the meter and the menu are left alone then.
    program_.presence.ESOpen = false;
    if (program_.ShuttingDown()) return;
    // The meter closes only when presence.HSOpen is false as well.
    if (!program_.presence.HSOpen) {
        if (frmMM* mm = program_.windows.mmIfOpen()) mm->close();
    }
    program_.menus.ShowFirst("mnuOpenES");
}

void frmES::RedProbeMouse(QMouseEvent* e) {
    // Press sets the hot spot before the grab; any move raises the probe but moves it only while
    // dragging; release ends the drag and reads the zone once more.
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            SetRedHotSpot();
            imgRedProbe_->Grab(e);
            imgRedProbe_->raise();
            ShowCircuitActivity(program_);
            LocateProbeZone(program_);
            break;
        case QEvent::MouseMove:
            if (imgRedProbe_->Dragging()) {
                imgRedProbe_->Follow(e);
                SetRedHotSpot();
                LocateProbeZone(program_);
            }
            imgRedProbe_->raise();
            break;
        case QEvent::MouseButtonRelease:
            imgRedProbe_->EndDrag();
            SetRedHotSpot();
            LocateProbeZone(program_);
            break;
        default:
            break;
    }
}

void frmES::AmpProbeMouse(QMouseEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            // Only the left button grabs and opens the jaws, but release always closes them,
            // whichever button it was.
            if (e->button() == Qt::LeftButton) {
                imgAP_->Grab(e);
                SetAmpHotSpot();
                imgAP_->SetPicture(imgAPOpen_);
            }
            // Any button reads the zone under the jaws.
            ShowCircuitActivity(program_);
            LocateProbeZone(program_);
            break;
        case QEvent::MouseMove:
            if (!imgAP_->Dragging()) break;
            imgAP_->Follow(e);
            imgAP_->raise();
            SetAmpHotSpot();
            LocateProbeZone(program_);
            break;
        case QEvent::MouseButtonRelease:
            imgAP_->SetPicture(imgAPClosed_);
            imgAP_->EndDrag();
            SetAmpHotSpot();
            LocateProbeZone(program_);
            break;
        default:
            break;
    }
}

bool frmES::StepProbe(QPoint step) {
    // This is false when neither probe is both active and shown, which leaves the key to the
    // caller.
    const Instrument a = program_.inst.ActiveInstrument;
    if (a == Instrument::VoltageProbes && !imgRedProbe_->isHidden()) {
        const QPoint tip(imgRedProbe_->Place().width() / 2, 0);
        imgRedProbe_->MoveTo(KeyStepTarget(picES_->rect(), imgRedProbe_->Corner(), tip, step));
        SetRedHotSpot();
        LocateProbeZone(program_);
        imgRedProbe_->raise();
        return true;
    }
    if (a == Instrument::AmpProbe && !imgAP_->isHidden()) {
        // The same 195-by-315 jaws offset as AmpHotSpotAt, here converted to pixels.
        const QPoint jaws(scale_.PxX(195), scale_.PxY(315));
        imgAP_->MoveTo(KeyStepTarget(picES_->rect(), imgAP_->Corner(), jaws, step));
        imgAP_->raise();
        SetAmpHotSpot();
        LocateProbeZone(program_);
        return true;
    }
    return false;
}

// A 480-wide probe whose corner is at layout x 1000 has its tip at 1240, on the top edge.
QPointF frmES::RedHotSpotAt(QPoint topLeft) const {
    // The tip, the middle of the picture's top edge.
    return {scale_.TwX(topLeft.x()) + imgRedProbe_->WidthTw() / 2, scale_.TwY(topLeft.y())};
}

QPointF frmES::AmpHotSpotAt(QPoint topLeft) const {
    // The middle of the open jaws.
    return {scale_.TwX(topLeft.x()) + 195, scale_.TwY(topLeft.y()) + 315};
}

// Both probes write the same two program_.inst fields, which ShowDeviceInUse reads back to place
// the picture.
void frmES::SetRedHotSpot() {
    const QPointF spot = RedHotSpotAt(imgRedProbe_->Corner());
    program_.inst.ProbeX = static_cast<float>(spot.x());
    program_.inst.ProbeY = static_cast<float>(spot.y());
}

void frmES::SetAmpHotSpot() {
    const QPointF spot = AmpHotSpotAt(imgAP_->Corner());
    program_.inst.ProbeX = static_cast<float>(spot.x());
    program_.inst.ProbeY = static_cast<float>(spot.y());
}

bool frmES::JumpProbe(QPoint direction) {
    const Instrument a = program_.inst.ActiveInstrument;
    // red picks which probe, hot spot offset and converter the rest of this method uses.
    const bool red = a == Instrument::VoltageProbes && !imgRedProbe_->isHidden();
    if (!red && !(a == Instrument::AmpProbe && !imgAP_->isHidden())) return false;
    DragLayer* probe = red ? imgRedProbe_ : imgAP_;
    const QPoint spot = red ? QPoint(imgRedProbe_->Place().width() / 2, 0) : QPoint(scale_.PxX(195), scale_.PxY(315));
    const QPointF here = red ? RedHotSpotAt(probe->Corner()) : AmpHotSpotAt(probe->Corner());
    // from may be 0 when the probe starts on no zone; then the first nonzero zone ahead counts.
    const std::int16_t from = ZoneAt(static_cast<float>(here.x()), static_cast<float>(here.y()));
    // Pixel by pixel, as the single steps go, to the first pixel of another
    // test zone; none further on, and the probe stays.
    const auto to = FirstStepWhere(picES_->rect(), probe->Corner(), spot, direction, [&](QPoint at) {
        const QPointF s = red ? RedHotSpotAt(at) : AmpHotSpotAt(at);
        const std::int16_t zone = ZoneAt(static_cast<float>(s.x()), static_cast<float>(s.y()));
        return zone != 0 && zone != from;
    });
    // StepProbe takes an offset from the current corner, so the found corner minus Corner() lands
    // exactly there; true even when nothing was found.
    return to ? StepProbe(*to - probe->Corner()) : true;
}

}  // namespace voltaris
