#include "app/picture_box.h"

#include <QPainter>
#include <QSvgRenderer>

#include "app/qt_text.h"

namespace voltaris {

QPixmap RenderPicture(const QString& resource, QSize pixels, qreal devicePixelRatio, QColor background) {
    QPixmap pm(pixels * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(background);
    QSvgRenderer svg(resource);
    if (svg.isValid()) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return pm;
}

Picture::Picture(Render render, qreal devicePixelRatio)
    : shared_(std::make_shared<Shared>(Shared{std::move(render), devicePixelRatio, false, {}})) {}

Picture Picture::Drawing(const QString& resource, QSize pixels, qreal devicePixelRatio, QColor background) {
    return Picture(
        [resource, pixels, background](qreal ratio) { return RenderPicture(resource, pixels, ratio, background); },
        devicePixelRatio);
}

const QPixmap& Picture::pixmap() const {
    static const QPixmap none;
    if (!shared_) return none;
    return For(shared_->ratio);
}

const QPixmap& Picture::For(qreal devicePixelRatio) const {
    static const QPixmap none;
    if (!shared_) return none;
    Shared& s = *shared_;
    if (!s.rendered || !qFuzzyCompare(s.ratio, devicePixelRatio)) {
        // The old pixmap goes first: the two are never held at once.
        s.pixmap = QPixmap();
        s.pixmap = s.render ? s.render(devicePixelRatio) : QPixmap();
        s.ratio = devicePixelRatio;
        s.rendered = true;
    }
    return s.pixmap;
}

PictureBox::PictureBox(QWidget* parent, const char* name) : QWidget(parent) { setObjectName(QStr(name)); }

void PictureBox::SetPicture(const Picture& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(rect(), picture_.For(devicePixelRatioF()));
}

}  // namespace voltaris
