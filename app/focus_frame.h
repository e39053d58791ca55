#pragma once
// The keyboard focus, plainly visible on any control: a ring of the colour
// that reads best on the control's background with a ring of the other
// inside it, so it shows on light and dark backgrounds, on drawings, and
// under any desktop theme.

#include <QProxyStyle>

class QPainter;
class QRect;
class QWidget;

namespace voltaris {

// The ring's width for a control: wider as its text is larger, so it keeps
// its weight at every zoom.
int FocusFrameWidth(const QWidget* control);
// The two rings just inside `r`, which lies on `background`.
void DrawFocusFrame(QPainter& painter, const QRect& r, QColor background, int width);

// Draws the style's focus rectangles as the rings above, over the desktop's
// own style.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Puts the style above over the application's, once.
void UseReadableFocusFrames();

}  // namespace voltaris
