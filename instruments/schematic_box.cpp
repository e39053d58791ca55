#include "instruments/schematic_box.h"

#include <algorithm>
#include <cmath>

#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include "app/controls.h"
#include "app/focus_frame.h"
#include "app/qt_text.h"
#include "app/vb_colour.h"

namespace voltaris {

void ShowTestLamp(QWidget* lamp, QLabel* label, bool valid, const QString& validText,
                  const QString& invalidText) {
    const QColor colour = VbColour(valid ? kGreen : kRed);
    SetBackColour(lamp, colour);
    SetTextColour(label, colour);
    SetCaption(label, valid ? validText : invalidText, true);
}

void PictureDrag::Grab(const TwipScale& scale, const QMouseEvent* e) {
    dragging = true;
    grabX = scale.TwX(e->position().x());
    grabY = scale.TwY(e->position().y());
}

void PictureDrag::Follow(const TwipScale& scale, QWidget* picture, const QMouseEvent* e) const {
    picture->move(scale.PxX(scale.TwX(picture->x()) + scale.TwX(e->position().x()) - grabX),
                  scale.PxY(scale.TwY(picture->y()) + scale.TwY(e->position().y()) - grabY));
}

namespace {

// One axis of a keyboard step: towards the drawing always, away from it
// only as far as its edge.
int StepAxis(int from, int by, int lo, int hi) {
    if (by < 0) return std::max(from + by, std::min(from, lo));
    if (by > 0) return std::min(from + by, std::max(from, hi));
    return from;
}

}  // namespace

QPoint KeyStepTarget(QRect drawing, QPoint topLeft, QPoint hotSpot, QPoint step) {
    const QPoint spot = topLeft + hotSpot;
    const QPoint to(StepAxis(spot.x(), step.x(), drawing.left(), drawing.right()),
                    StepAxis(spot.y(), step.y(), drawing.top(), drawing.bottom()));
    return to - hotSpot;
}

std::optional<QPoint> FirstStepWhere(QRect drawing, QPoint topLeft, QPoint hotSpot, QPoint direction,
                                     const std::function<bool(QPoint)>& lands) {
    for (QPoint at = topLeft;;) {
        const QPoint next = KeyStepTarget(drawing, at, hotSpot, direction);
        if (next == at) return std::nullopt;
        at = next;
        if (lands(at)) return at;
    }
}

SchematicBox::SchematicBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QStr(name));
}

void SchematicBox::Show(const Picture& picture, QRect target, std::vector<QLine> lines, int width,
                        QColor colour) {
    if (picture == picture_ && target == target_ && lines == lines_ &&
        width == width_ && colour == colour_)
        return;
    picture_ = picture;
    target_ = target;
    lines_ = std::move(lines);
    width_ = width;
    colour_ = colour;
    update();
}

void SchematicBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!picture_.isNull()) {
        const QPixmap& pixmap = picture_.For(devicePixelRatioF());
        const QRect whole = target_.isNull() ? rect() : target_;
        const qreal dpr = pixmap.devicePixelRatio();
        // A probe's move exposes two small rectangles: where the drawing
        // maps pixel for pixel, only they are copied.
        if (dpr == std::floor(dpr) && pixmap.size() == whole.size() * dpr) {
            for (const QRect& r : event->region()) {
                const QRect exposed = r & whole;
                if (!exposed.isEmpty())
                    p.drawPixmap(exposed.topLeft(), pixmap,
                                 QRect((exposed.topLeft() - whole.topLeft()) * dpr, exposed.size() * dpr));
            }
        } else {
            p.drawPixmap(whole, pixmap);
        }
    }
    if (!lines_.empty()) {
        p.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::FlatCap));
        p.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    }
    if (FocusFrameShown()) {
        DrawFocusFrame(p, rect(), Qt::white, FocusFrameWidth(this));
    }
}

void SchematicBox::ShowKeyboardFocus() {
    if (keyboardFocus_) return;
    keyboardFocus_ = true;
    if (hasFocus()) update();
}

void SchematicBox::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: keyboardFocus_ = true; break;
        case Qt::MouseFocusReason: keyboardFocus_ = false; break;
        default: break;
    }
    if (keyboardFocus_) update();
    QWidget::focusInEvent(event);
}

void SchematicBox::focusOutEvent(QFocusEvent* event) {
    if (keyboardFocus_) update();
    QWidget::focusOutEvent(event);
}

}  // namespace voltaris
