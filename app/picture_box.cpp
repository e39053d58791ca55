#include "app/picture_box.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "app/qt_text.h"

namespace voltaris {

namespace {

// A picture's pixels in pages of their own, so that a drawing made smaller
// where it was drawn gives the rest back to the system at once.
class Pages {
public:
    explicit Pages(std::size_t bytes) : bytes_(bytes) {
        void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        at_ = at == MAP_FAILED ? nullptr : static_cast<uchar*>(at);
    }
    ~Pages() {
        if (at_ != nullptr) ::munmap(at_, bytes_);
    }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    uchar* data() const { return at_; }
    // Keeps the first `bytes` and returns the pages after them.
    void Shrink(std::size_t bytes) {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t keep = (std::max<std::size_t>(bytes, 1) + page - 1) / page * page;
        if (keep < bytes_ && ::munmap(at_ + keep, bytes_ - keep) == 0) bytes_ = keep;
    }
    // An image over the pages, which then own them.
    QImage Adopt(QSize size, int bytesPerLine, QImage::Format format, qreal devicePixelRatio) {
        QImage image(at_, size.width(), size.height(), bytesPerLine, format,
                     [](void* pages) { delete static_cast<Pages*>(pages); }, this);
        image.setDevicePixelRatio(devicePixelRatio);
        return image;
    }

private:
    uchar* at_ = nullptr;
    std::size_t bytes_;
};

// Turns the drawn pixels grey in place, a byte a pixel in lines of
// `greyLine` bytes, if every one of them is grey; each byte lands at or
// before the pixel it comes from, which was read first. Grey converts back
// to the very same pixels.
bool GreyInPlace(uchar* buffer, int width, int height, int greyLine) {
    const auto* pixels = reinterpret_cast<const QRgb*>(buffer);
    for (qsizetype i = 0, n = qsizetype(width) * height; i < n; ++i)
        if (qRed(pixels[i]) != qBlue(pixels[i]) || qGreen(pixels[i]) != qBlue(pixels[i])) return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer[qsizetype(y) * greyLine + x] = static_cast<uchar>(qBlue(pixels[qsizetype(y) * width + x]));
    return true;
}

void Draw(QSvgRenderer& svg, QPaintDevice* on, QSize pixels) {
    if (!svg.isValid()) return;
    QPainter p(on);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
}

}  // namespace

QPixmap RenderPicture(const QString& resource, QSize pixels, qreal devicePixelRatio, QColor background) {
    const QSize size = pixels * devicePixelRatio;
    QSvgRenderer svg(resource);
    // The electrical schematic, the largest picture, is black and white on
    // an opaque ground: kept grey, it takes a quarter of the memory.
    if (background.alpha() == 255 && !size.isEmpty()) {
        const qsizetype count = qsizetype(size.width()) * size.height();
        auto pages = std::make_unique<Pages>(static_cast<std::size_t>(count) * 4);
        if (pages->data() != nullptr) {
            {
                QImage drawn(pages->data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
                drawn.setDevicePixelRatio(devicePixelRatio);
                drawn.fill(background);
                Draw(svg, &drawn, pixels);
            }
            // Grey lines, as the toolkit's own, start on four-byte bounds.
            const int greyLine = (size.width() + 3) / 4 * 4;
            const bool grey = GreyInPlace(pages->data(), size.width(), size.height(), greyLine);
            if (grey) pages->Shrink(static_cast<std::size_t>(greyLine) * size.height());
            QImage image = pages.release()->Adopt(size, grey ? greyLine : size.width() * 4,
                                                  grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32,
                                                  devicePixelRatio);
            return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        }
    }
    QPixmap pm(size);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(background);
    Draw(svg, &pm, pixels);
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
