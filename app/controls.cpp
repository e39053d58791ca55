#include "app/controls.h"

#include <QLabel>
#include <QPalette>

namespace voltaris {

void SetBackColour(QWidget* control, QColor colour) {
    control->setAutoFillBackground(true);
    if (control->palette().color(QPalette::Window) == colour) return;
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, colour);
    control->setPalette(pal);
}

void SetTextColour(QWidget* control, QColor colour) {
    if (control->palette().color(QPalette::WindowText) == colour) return;
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, colour);
    control->setPalette(pal);
}

void SetCaption(QLabel* label, const QString& caption, bool autoSize) {
    if (label->text() == caption) return;
    label->setText(caption);
    if (autoSize) label->adjustSize();
}

}  // namespace voltaris
