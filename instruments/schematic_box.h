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
// the pointer.
struct PictureDrag {
    bool dragging = false;
    double grabX = 0, grabY = 0;  // twips in the picture

    void Grab(const TwipScale& scale, const QMouseEvent* e);
    // Moves the picture to follow the pointer of a move event in it.
    void Follow(const TwipScale& scale, QWidget* picture, const QMouseEvent* e) const;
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

}  // namespace voltaris
