#pragma once
// Small helpers for controls whose colours and captions the logic sets on
// every refresh; each changes the control only when the value differs, so
// a refresh that changes nothing repaints nothing.

#include <QColor>
#include <QFont>

class QLabel;
class QString;
class QWidget;

namespace voltaris {

// The background and, unless the program chose the text's colour with
// SetTextColour, a text colour readable on it, so that a control keeps its
// text readable under any desktop theme.
void SetBackColour(QWidget* control, QColor colour);
void SetTextColour(QWidget* control, QColor colour);
// A button's face and a text colour readable on it.
void SetButtonColour(QWidget* button, QColor colour);
// A text box's background and a text colour readable on it.
void SetTextBoxColour(QWidget* box, QColor colour);
void SetCaption(QLabel* label, const QString& caption, bool autoSize = false);

// A control's font as the windows are designed with it: a family and a
// size in points, bold or not; the start-up maps the design's families to
// fonts this machine has. Every property of it is set, so nothing of the
// desktop's font (a theme's own face, size or style) comes through.
QFont DesignFont(const char* family, double points, bool bold = false);
// The font the windows laid out in twips are designed for. Set on such a
// window, or on the part of one laid out so, it holds for every control
// there that sets no font of its own, whatever the desktop's font is.
QFont WindowFont();

// The contrast ratio of two colours, 1 to 21, as the accessibility
// guidelines for the web reckon it.
double ContrastRatio(QColor a, QColor b);
// Black where it reads at 4.5:1 or better on `back` (the text colour of
// the design), else white.
QColor ReadableTextOn(QColor back);

}  // namespace voltaris
