#include "instruments/schematic_box.h"

#include <QPainter>
#include <QPen>

namespace voltaris {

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
