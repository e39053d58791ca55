#include "app/controls.h"

#include <QLabel>
#include <QPalette>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace voltaris {
namespace {

// Set on a control whose text colour SetBackColour chose, and so changes
// with its background.
constexpr char kTextFollowsBack[] = "voltarisTextFollowsBack";

double Luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Sets `back` and, where the text follows it, the readable text colour;
// nothing when both are already so.
void SetFace(QWidget* control, QPalette::ColorRole back, QPalette::ColorRole text, QColor colour) {
    QPalette pal = control->palette();
    const bool follows =
        !pal.isBrushSet(QPalette::Active, text) || control->property(kTextFollowsBack).toBool();
    const QColor readable = ReadableTextOn(colour);
    const bool textSettled = !follows || (pal.isBrushSet(QPalette::Active, text) && pal.color(text) == readable);
    if (pal.color(back) == colour && textSettled) return;
    pal.setColor(back, colour);
    if (follows) {
        pal.setColor(text, readable);
        control->setProperty(kTextFollowsBack, true);
    }
    control->setPalette(pal);
}

}  // namespace

void SetBackColour(QWidget* control, QColor colour) {
    control->setAutoFillBackground(true);
    SetFace(control, QPalette::Window, QPalette::WindowText, colour);
}

void SetTextColour(QWidget* control, QColor colour) {
    control->setProperty(kTextFollowsBack, QVariant());
    if (control->palette().color(QPalette::WindowText) == colour &&
        control->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, colour);
    control->setPalette(pal);
}

void SetButtonColour(QWidget* button, QColor colour) {
    button->setAutoFillBackground(true);
    SetFace(button, QPalette::Button, QPalette::ButtonText, colour);
}

void SetTextBoxColour(QWidget* box, QColor colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Text, ReadableTextOn(colour));
    box->setPalette(pal);
}

void SetCaption(QLabel* label, const QString& caption, bool autoSize) {
    if (label->text() == caption) return;
    label->setText(caption);
    if (autoSize) label->adjustSize();
}

double ContrastRatio(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(QColor back) {
    return ContrastRatio(Qt::black, back) >= 4.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QFont DesignFont(const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setResolveMask(QFont::AllPropertiesResolved);
    return f;
}

QFont WindowFont() { return DesignFont("MS Sans Serif", 8.25); }

}  // namespace voltaris
