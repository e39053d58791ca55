/*
 * Builds the Gear Shifter window from twip tables: a cylinder body, a gear shaft behind three
 * sliding pieces, and a caption. Load sizes and places the window, draws each picture at its box's
 * size, marks the shifter as shown, sets the step and then copies the pieces' left edges into the
 * circuit state's ShifterLeft. After that, the circuit changes ShifterLeft and PlacePieces carries
 * the change to the screen, repainting only the area the pieces swept. Unload enables the menu
 * item again and clears the shown flag.
 */
#include "panel/frmHC.h"

#include <QAction>
#include <QLabel>

#include "app/controls.h"
#include "app/frmMain.h"
#include "app/picture_box.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"
#include "panel/panel_routines.h"

namespace voltaris {
namespace {

// One control's object name, drawing resource and design rectangle.
struct PiecePlace {
    const char* name;
    const char* picture;
    int left, top, width, height;  // twips, at design
};

// clang-format off
constexpr PiecePlace kBody   {"picCylBody", ":/cyl_body.svg",   0,  360, 1950, 1200};
constexpr PiecePlace kPieces[3] {
    {"picShft(0)", ":/rod.svg",        1170, 1170, 1725,  165},
    {"picShft(1)", ":/coupling.svg",   2490,  720,  225,  300},
    {"picShft(2)", ":/gear.svg",       2715,  585,  420,  585},
};
constexpr PiecePlace kGears  {"imgGears",   ":/gear_shaft.svg", 1950,  150, 1950,  570};
// clang-format on

}  // namespace

frmHC::frmHC(Program& program)
    : ChildWindow(program.windows, program.shell.scale, "frmHC", QStringLiteral("Gear Shifter"), Frame::Fixed),
      program_(program),
      picCylBody_(new PictureBox(client(), kBody.name)),
      picShft_{},
      imgGears_(nullptr),
      label1_(new QLabel(QStringLiteral("Use the Push Button Control to shift the Gears"), client())) {
    SetBackColour(client(), VbColour(kLightGrey));
    PlaceTw(picCylBody_, kBody.left, kBody.top, kBody.width, kBody.height);
    // The gear shaft lies behind the sliding gear.
    imgGears_ = new PictureBox(client(), kGears.name);
    PlaceTw(imgGears_, kGears.left, kGears.top, kGears.width, kGears.height);
    for (int i = 0; i < 3; ++i) {
        const PiecePlace& p = kPieces[i];
        picShft_[static_cast<std::size_t>(i)] = new PictureBox(client(), p.name);
        PlaceTw(picShft_[static_cast<std::size_t>(i)], p.left, p.top, p.width, p.height);
    }
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    PlaceTw(label1_, 120, 1680, 3735, 255);
    // The first description is taken from the ladder's motion text as it stands when the window is
    // made.
    setAccessibleDescription(ShifterDescription(program_));
}

void frmHC::Load() {
    SetSizeTw(4000, 2385);
    SetLeftTw(1050);
    SetTopTw(0);
    program_.menus.SetEnabled("mnuToolsFrmHC", false);
    ResizeFrmHCImages();
    program_.presence.ShifterShown = true;
    // Four screen pixels per step, kept in twips; for example, with 15 twips per pixel the step is
    // 60.
    program_.cs.ShifterStep = static_cast<std::int16_t>(4 * program_.shell.TwipsPerPixelX);
    windows_.WindowLoaded(this);
    ShowInClientArea();
    // This runs last, so ShifterLeft starts from where the pieces really are once the window is
    // placed.
    ResizeShifter();
}

void frmHC::ResizeShifter() {
    // This overwrites all three entries of ShifterLeft from the pieces on screen, in twips.
    for (int i = 0; i < 3; ++i) program_.cs.ShifterLeft[static_cast<std::size_t>(i)] = PieceLeft(i);
}

void frmHC::ResizeFrmHCImages() {
    const qreal dpr = devicePixelRatioF();
    // Drawn at the box's pixel size times the device pixel ratio, so the drawing stays sharp on
    // high-density screens.
    picCylBody_->SetPicture(Picture::Drawing(QStr(kBody.picture), picCylBody_->size(), dpr));
    for (int i = 0; i < 3; ++i) {
        PictureBox* piece = picShft_[static_cast<std::size_t>(i)];
        piece->SetPicture(Picture::Drawing(QStr(kPieces[i].picture), piece->size(), dpr));
    }
    imgGears_->SetPicture(Picture::Drawing(QStr(kGears.picture), imgGears_->size(), dpr));
    // The gear shaft starts where the cylinder body ends.
    imgGears_->move(picCylBody_->x() + picCylBody_->width(), imgGears_->y());
}

void frmHC::PlacePieces() {
    QRect swept;
    for (int i = 0; i < 3; ++i) {
        PictureBox* piece = picShft_[static_cast<std::size_t>(i)];
        // The target's x is converted from twips to pixels and its y is kept, so a piece only ever
        // slides sideways.
        const QPoint to(scale_.PxX(program_.cs.ShifterLeft[static_cast<std::size_t>(i)]), piece->y());
        // A piece that does not move adds nothing to the swept area.
        if (piece->pos() == to) continue;
        swept |= piece->geometry();
        piece->move(to);
        swept |= piece->geometry();
    }
    // The pieces' old and new places as one rectangle: one update of the
    // screen for the whole step, not one for each edge of each piece.
    if (!swept.isEmpty()) client()->update(swept);
}

int frmHC::PieceLeft(int i) const {
    // The pixel position is converted to twips and rounded to the nearest whole twip.
    return static_cast<int>(std::lround(scale_.TwX(picShft_[static_cast<std::size_t>(i)]->x())));
}

void frmHC::Unload() {
    program_.menus.SetEnabled("mnuToolsFrmHC", true);
    program_.presence.ShifterShown = false;
}

}  // namespace voltaris
