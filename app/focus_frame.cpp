#include "app/focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

#include "app/controls.h"

namespace voltaris {
namespace {

// The keyboard moved the focus in this window, or the control takes the
// keys itself: the frame shows; a mouse click alone shows none.
bool KeyboardFocus(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

QColor BackgroundOf(const QStyleOption* option, const QWidget* widget) {
    if (widget) return widget->palette().color(widget->backgroundRole());
    return option->palette.color(QPalette::Window);
}

}  // namespace

int FocusFrameWidth(const QWidget* control) {
    const int height = control ? control->fontMetrics().height() : 0;
    return std::max(2, height / 8);
}

void DrawFocusFrame(QPainter& painter, const QRect& r, QColor background, int width) {
    const QColor outer = ReadableTextOn(background);
    const QColor inner = outer == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const int innerWidth = std::max(1, width / 2);
    // A pen of width w centred on a rectangle's edge: the rectangle drawn
    // half a pen inside keeps the ring within `r`.
    painter.setPen(QPen(outer, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const qreal o = width / 2.0;
    painter.drawRect(QRectF(r).adjusted(o, o, -o, -o));
    painter.setPen(QPen(inner, innerWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const qreal i = width + innerWidth / 2.0;
    painter.drawRect(QRectF(r).adjusted(i, i, -i, -i));
    painter.restore();
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        if (KeyboardFocus(option) || !(option->state & State_HasFocus))
            DrawFocusFrame(*painter, option->rect, BackgroundOf(option, widget), FocusFrameWidth(widget));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const bool ringed = button && (element == CE_PushButton || element == CE_RadioButton || element == CE_CheckBox);
    if (!ringed || !(option->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The style's own focus marks (a faint tint, a dotted box round the
    // text) give way to the ring round the whole control.
    QStyleOptionButton plain = *button;
    plain.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!KeyboardFocus(option)) return;
    const int width = FocusFrameWidth(widget);
    QRect r = option->rect;
    // An option's ring goes round its caption, clear of its round or
    // square mark; a button's round the whole button.
    if (element != CE_PushButton) {
        const SubElement text = element == CE_RadioButton ? SE_RadioButtonFocusRect : SE_CheckBoxFocusRect;
        const int room = width + 1;
        r = subElementRect(text, option, widget).adjusted(-room, -room, room, room) & option->rect;
    }
    DrawFocusFrame(*painter, r, BackgroundOf(option, widget), width);
}

void UseReadableFocusFrames() {
    if (dynamic_cast<FocusFrameStyle*>(QApplication::style())) return;
    QApplication::setStyle(new FocusFrameStyle);
}

}  // namespace voltaris
