#include "instruments/schematic_box.h"

#include <QLabel>
#include <QPainter>
#include <QPen>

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

SchematicBox::SchematicBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
}

void SchematicBox::Show(const QPixmap& picture, QRect target, std::vector<QLine> lines, int width,
                        QColor colour) {
    if (picture.cacheKey() == picture_.cacheKey() && target == target_ && lines == lines_ &&
        width == width_ && colour == colour_)
        return;
    picture_ = picture;
    target_ = target;
    lines_ = std::move(lines);
    width_ = width;
    colour_ = colour;
    update();
}

void SchematicBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) p.drawPixmap(target_.isNull() ? rect() : target_, picture_);
    if (lines_.empty()) return;
    p.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(lines_.data(), static_cast<int>(lines_.size()));
}

}  // namespace voltaris
