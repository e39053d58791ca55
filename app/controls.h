#pragma once
// Small helpers for controls whose colours and captions the logic sets on
// every refresh; each changes the control only when the value differs, so
// a refresh that changes nothing repaints nothing.

#include <QColor>

class QLabel;
class QString;
class QWidget;

namespace voltaris {

void SetBackColour(QWidget* control, QColor colour);
void SetTextColour(QWidget* control, QColor colour);
void SetCaption(QLabel* label, const QString& caption, bool autoSize = false);

}  // namespace voltaris
