#pragma once
// The picture box of a schematic: one stored picture, painted from memory,
// with coloured lines drawn over it. Painting a new picture clears the
// lines, as painting over the whole box covers them.

#include <QColor>
#include <QLine>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/picture_box.h"
#include "app/shell_values.h"

class QLabel;
class QMouseEvent;

namespace voltaris {

// The lamp of a schematic: green with the valid text while the instrument
// is on a test point, red with the invalid text off it.
void ShowTestLamp(QWidget* lamp, QLabel* label, bool valid, const QString& validText,
                  const QString& invalidText);

// A picture the user drags over a schematic: the grab point stays under
// the pointer. Points are in the picture's own pixels.
struct PictureDrag {
    bool dragging = false;
    double grabX = 0, grabY = 0;  // twips in the picture

    void Grab(const TwipScale& scale, QPointF inPicture);
    // Where the picture's corner goes for the pointer at `inPicture`,
    // with the corner at `corner`.
    QPoint Follow(const TwipScale& scale, QPoint corner, QPointF inPicture) const;
};

// Where a picture moved from the keyboard lands: its top-left corner moved
// by `step` pixels with its hot spot (in its own pixels) kept on `drawing`;
// a picture already off the drawing moves no further off.
QPoint KeyStepTarget(QRect drawing, QPoint topLeft, QPoint hotSpot, QPoint step);
// The first corner that single keyboard steps of `direction` from `topLeft`
// reach where `lands(corner)` holds; none before the drawing's edge: empty.
std::optional<QPoint> FirstStepWhere(QRect drawing, QPoint topLeft, QPoint hotSpot, QPoint direction,
                                     const std::function<bool(QPoint)>& lands);

class SchematicBox : public QWidget {
    Q_OBJECT

public:
    SchematicBox(QWidget* parent, const char* name);

    // The picture over `target` (the whole box when empty) and the lines
    // over it, `width` pixels wide. Repaints only when something changed.
    void Show(const Picture& picture, QRect target = {}, std::vector<QLine> lines = {}, int width = 1,
              QColor colour = Qt::green);

    const QPixmap& picture() const { return picture_.pixmap(); }
    const std::vector<QLine>& lines() const { return lines_; }
    int drawWidth() const { return width_; }

    // The focus frame shows while the box has the focus that the keyboard
    // gave it or used; a focus the program or the mouse gave shows none.
    void ShowKeyboardFocus();
    bool FocusFrameShown() const { return hasFocus() && keyboardFocus_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Picture picture_;
    QRect target_;
    std::vector<QLine> lines_;
    int width_ = 1;
    QColor colour_ = Qt::green;
    bool keyboardFocus_ = false;
};

// A picture the user drags over a schematic: an instrument. Its layer
// covers the whole drawing and paints the picture at its place, so a drag
// step repaints the two places the picture left and took and moves no
// control (a moved control makes the toolkit work out again what every
// window above it covers). The layer takes the mouse where it is the
// topmost control, and hands on to the drawing what lands off the picture.
class DragLayer : public QWidget {
    Q_OBJECT

public:
    DragLayer(SchematicBox* drawing, const char* name, const TwipScale& scale);

    void SetPicture(const Picture& picture);
    const QPixmap& picture() const { return picture_.pixmap(); }

    // The picture's place, in the drawing's pixels.
    QRect Place() const { return place_; }
    QPoint Corner() const { return place_.topLeft(); }
    void SetPlace(QRect place);
    void MoveTo(QPoint corner) { SetPlace(QRect(corner, place_.size())); }
    // The same in twips.
    void PlaceTw(double left, double top, double width, double height);
    void MoveTw(double left, double top);
    double LeftTw() const { return scale_.TwX(place_.x()); }
    double TopTw() const { return scale_.TwY(place_.y()); }
    double WidthTw() const { return scale_.TwX(place_.width()); }
    // A point of the layer, or of the drawing, on the picture.
    bool OnPicture(QPointF at) const { return place_.contains(at.toPoint()); }

    // What the picture does with the mouse: it gets a press on it and then
    // every event until the last button is up, and moves over it with no
    // button down.
    void OnMouse(std::function<void(QMouseEvent*)> handler) { handler_ = std::move(handler); }
    // The drag the handler runs: from the pointer of a press, the picture
    // follows the pointer of each move with that point under it. Put away,
    // the picture gets no release, and its drag ends.
    void Grab(const QMouseEvent* e) { drag_.Grab(scale_, InPicture(e)); }
    void Follow(const QMouseEvent* e) { MoveTo(drag_.Follow(scale_, Corner(), InPicture(e))); }
    bool Dragging() const { return drag_.dragging; }
    void EndDrag() { drag_.dragging = false; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A mouse event's point in the picture's own pixels.
    QPointF InPicture(const QMouseEvent* e) const;
    void ShowHand(bool hand);
    void Repaint(QRect area);

    const TwipScale& scale_;
    Picture picture_;
    QRect place_;
    std::function<void(QMouseEvent*)> handler_;
    PictureDrag drag_;
    bool held_ = false;
    bool hand_ = false;
};

}  // namespace voltaris
