#include "instruments/schematic_box.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QVarLengthArray>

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

void PictureDrag::Grab(const TwipScale& scale, QPointF inPicture) {
    dragging = true;
    grabX = scale.TwX(inPicture.x());
    grabY = scale.TwY(inPicture.y());
}

QPoint PictureDrag::Follow(const TwipScale& scale, QPoint corner, QPointF inPicture) const {
    return {scale.PxX(scale.TwX(corner.x()) + scale.TwX(inPicture.x()) - grabX),
            scale.PxY(scale.TwY(corner.y()) + scale.TwY(inPicture.y()) - grabY)};
}

namespace {

// A screen reader finds the picture where it is drawn, not the layer that
// covers the whole drawing.
class DragLayerAccess final : public QAccessibleWidget {
public:
    explicit DragLayerAccess(DragLayer* layer) : QAccessibleWidget(layer) {}
    QRect rect() const override {
        const auto* layer = static_cast<const DragLayer*>(widget());
        if (!layer->isVisible()) return {};
        return {layer->mapToGlobal(layer->Place().topLeft()), layer->Place().size()};
    }
};

QAccessibleInterface* DragLayerFactory(const QString& key, QObject* object) {
    if (key != QLatin1String(DragLayer::staticMetaObject.className())) return nullptr;
    return new DragLayerAccess(static_cast<DragLayer*>(object));
}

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

namespace {

// Part of a drawing kept grey, in the screen's four bytes a pixel: the
// toolkit's own way from grey to the screen costs several plain copies.
QImage Coloured(const QImage& grey, QRect source, qreal devicePixelRatio) {
    QImage out(source.size(), QImage::Format_RGB32);
    const int width = source.width();
    const qsizetype inLine = grey.bytesPerLine(), outLine = out.bytesPerLine();
    const uchar* in = grey.constBits() + source.y() * inLine + source.x();
    uchar* to = out.bits();
    for (int y = 0; y < source.height(); ++y) {
        const uchar* __restrict from = in + y * inLine;
        auto* __restrict row = reinterpret_cast<quint32*>(to + y * outLine);
        for (int x = 0; x < width; ++x) {
            const quint32 g = from[x];
            row[x] = 0xff000000u | g | g << 8 | g << 16;
        }
    }
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

}  // namespace

void SchematicBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect whole = target_.isNull() ? rect() : target_;
    // A box that paints its own background fills what no picture covers.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && (picture_.isNull() || !whole.contains(event->rect())))
        p.fillRect(event->rect(), palette().brush(backgroundRole()));
    if (!picture_.isNull()) {
        const QPixmap& pixmap = picture_.For(devicePixelRatioF());
        const qreal dpr = pixmap.devicePixelRatio();
        // A probe's move exposes two small rectangles: where the drawing
        // maps pixel for pixel, only they are copied.
        if (dpr == std::floor(dpr) && pixmap.size() == whole.size() * dpr) {
            const QImage grey = pixmap.depth() == 8 ? pixmap.toImage() : QImage();
            for (const QRect& r : event->region()) {
                const QRect exposed = r & whole;
                if (exposed.isEmpty()) continue;
                const QRect source((exposed.topLeft() - whole.topLeft()) * dpr, exposed.size() * dpr);
                if (grey.format() == QImage::Format_Grayscale8)
                    p.drawImage(exposed.topLeft(), Coloured(grey, source, dpr));
                else
                    p.drawPixmap(exposed.topLeft(), pixmap, source);
            }
        } else {
            p.drawPixmap(whole, pixmap);
        }
    }
    if (!lines_.empty()) {
        p.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::FlatCap));
        // Only the lines that reach the exposed part: the rest would be
        // clipped away after the work of drawing them.
        const QRect exposed = event->rect().adjusted(-width_, -width_, width_, width_);
        QVarLengthArray<QLine, 64> reaching;
        for (const QLine& l : lines_)
            if (QRect(l.p1(), l.p2()).normalized().intersects(exposed)) reaching.append(l);
        if (!reaching.isEmpty()) p.drawLines(reaching.constData(), static_cast<int>(reaching.size()));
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

DragLayer::DragLayer(SchematicBox* drawing, const char* name, const TwipScale& scale)
    : QWidget(drawing), scale_(scale) {
    static const bool accessible = [] {
        QAccessible::installFactory(DragLayerFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStr(name));
    setGeometry(drawing->rect());
    drawing->installEventFilter(this);
    // For the pointing hand over the picture, and the red probe's coming
    // to the front as the pointer passes.
    setMouseTracking(true);
}

void DragLayer::SetPicture(const Picture& picture) {
    picture_ = picture;
    Repaint(place_);
}

void DragLayer::SetPlace(QRect place) {
    if (place == place_) return;
    Repaint(place_);
    place_ = place;
    Repaint(place_);
}

void DragLayer::Repaint(QRect area) {
    if (!isVisible()) return;
    // The drawing beneath is opaque: marked there, the repaint starts at
    // the drawing and paints it with what lies on it, this layer among
    // them; marked on this see-through layer, it starts at the main window
    // and walks down every level to here. But a repaint from the drawing
    // leaves out the opaque controls on it, so where one lies beneath this
    // layer (the lamp under a raised probe) the layer itself is marked.
    QWidget* drawing = parentWidget();
    const QRect there = area.translated(pos());
    for (QObject* o : drawing->children()) {
        if (o == this) break;
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow() && w->isVisible() && w->geometry().intersects(there)) {
            update(area);
            return;
        }
    }
    drawing->update(there);
}

void DragLayer::PlaceTw(double left, double top, double width, double height) {
    SetPlace(QRect(scale_.PxX(left), scale_.PxY(top), scale_.PxX(width), scale_.PxY(height)));
}

void DragLayer::MoveTw(double left, double top) { MoveTo(QPoint(scale_.PxX(left), scale_.PxY(top))); }

QPointF DragLayer::InPicture(const QMouseEvent* e) const { return e->position() - QPointF(place_.topLeft()); }

bool DragLayer::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Put away in the middle of a drag, it gets no release: the drag ends.
    if (type == QEvent::Hide) {
        held_ = false;
        drag_.dragging = false;
        ShowHand(false);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QWidget::event(event);
    auto* e = static_cast<QMouseEvent*>(event);
    const bool on = OnPicture(e->position());
    ShowHand(on || held_);
    if (!on && !held_) {
        // Off the picture the mouse is the drawing's.
        e->ignore();
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held_ = true;
    if (type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton) held_ = false;
    // A double click's second press is no new press.
    if (type != QEvent::MouseButtonDblClick && handler_) handler_(e);
    e->accept();
    return true;
}

void DragLayer::ShowHand(bool hand) {
    if (hand == hand_) return;
    hand_ = hand;
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void DragLayer::paintEvent(QPaintEvent* event) {
    // Most repaints of the drawing are elsewhere.
    if (picture_.isNull() || !event->region().intersects(place_)) return;
    QPainter p(this);
    p.drawPixmap(place_, picture_.For(devicePixelRatioF()));
}

bool DragLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace voltaris
