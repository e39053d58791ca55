#include "app/picture_box.h"

#include <QPainter>
#include <QSvgRenderer>

#include "app/qt_text.h"

namespace voltaris {

QPixmap RenderPicture(const QString& resource, QSize pixels, qreal devicePixelRatio) {
    QPixmap pm(pixels * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(resource);
    if (svg.isValid()) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return pm;
}

PictureBox::PictureBox(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QStr(name));
}

void PictureBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(rect(), picture_);
}

}  // namespace voltaris
