/*
 * Shows the operator's push-button station as one picture whose image shows which button is held.
 * An event filter on the picture takes mouse presses, releases and moves, converts their pixel
 * positions to twips and passes them to PressButton, ReleaseButton or a hover test. Load draws all
 * four images at once, so ShowPushed only swaps the picture that is shown.
 */
#include "panel/frmPB.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "panel/panel_routines.h"
#include "panel/station.h"
#include "panel/station_access.h"

namespace voltaris {

frmPB::frmPB(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmPB", QString(), Frame::Fixed),
      program_(program),
      label1_(new QLabel(QStringLiteral("PB Station"), client())),
      picPB_(new PictureBox(client(), "picPB")) {
    SetBackColour(client(), Qt::white);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    PlaceTw(label1_, 0, 0, 975, 225);
    PlaceTw(picPB_, 0, 240, 480, 1440);
    picPB_->setCursor(Qt::PointingHandCursor);
    picPB_->setMouseTracking(true);
    // Mouse events on the picture are routed through eventFilter below.
    picPB_->installEventFilter(this);
    // This adds an accessible area over each button of the picture.
    NameStation(*this);
}

void frmPB::Load() {
    SetLeftTw(0);
    SetTopTw(0);
    SetSizeTw(1050, 2385);
    // The picture is placed at 0 in the constructor and moved to 240 twips across here.
    picPB_->move(scale_.PxX(240), picPB_->y());
    program_.menus.SetEnabled("mnuToolsFrmPB", false);
    const QString files[4] = {QStringLiteral(":/pb.svg"), QStringLiteral(":/pb_in.svg"),
                              QStringLiteral(":/pb_stop.svg"), QStringLiteral(":/pb_out.svg")};
    for (int i = 0; i < 4; ++i)
        pictures_[i] = Picture::Drawing(files[i], picPB_->size(), devicePixelRatioF());
    picPB_->SetPicture(pictures_[0]);
    program_.presence.PBStationShown = true;
    windows_.WindowLoaded(this);
    ShowInClientArea();
}

void frmPB::ShowPushed(StationButton pushed) {
    picPB_->SetPicture(pictures_[static_cast<int>(pushed)]);
}

void frmPB::Unload() {
    program_.menus.SetEnabled("mnuToolsFrmPB", true);
    program_.presence.PBStationShown = false;
}

bool frmPB::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picPB_) return ChildWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Only a left press reaches PressButton, but every press on the picture is consumed.
            if (e->button() == Qt::LeftButton)
                PressButton(program_, scale_.TwX(e->position().x()), scale_.TwY(e->position().y()));
            return true;
        }
        case QEvent::MouseButtonRelease:
            // Any release calls ReleaseButton, even one that follows a press that pushed nothing.
            ReleaseButton(program_);
            return true;
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            Hover(scale_.TwX(e->position().x()), scale_.TwY(e->position().y()));
            return true;
        }
        default:
            return ChildWindow::eventFilter(watched, event);
    }
}

void frmPB::Hover(double x, double y) {
    // The point is rounded to whole twips first. The region bounds are excluded, so a point
    // exactly on an edge gets the arrow cursor.
    x = std::round(x);
    y = std::round(y);
    // The cursor and tooltip are cleared first, so moving off a button removes its tooltip.
    picPB_->setToolTip(QString());
    picPB_->setCursor(Qt::ArrowCursor);
    if (const ButtonRegion* r = RegionAt(x, y)) {
        picPB_->setCursor(Qt::PointingHandCursor);
        picPB_->setToolTip(QStr(r->tooltip));
    }
}

}  // namespace voltaris
