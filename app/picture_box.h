#pragma once
// Pictures and the picture box. A picture is rendered from its drawing
// the first time it is painted or asked for, not when its window loads (a
// window holds pictures it shows only later, or never), and painted from
// memory after that; it is rendered again only when the screen's pixel
// ratio changes (a zoom, or a window moved to a screen of another scale),
// so it stays sharp.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

namespace voltaris {

// Renders a drawing of the program's resources at the given pixel size,
// over `background`; over an opaque one the picture has no alpha channel,
// and is copied to the screen rather than blended.
QPixmap RenderPicture(const QString& resource, QSize pixels, qreal devicePixelRatio = 1.0,
                      QColor background = Qt::transparent);

// A rendered picture kept with the way it is rendered. Copies share it:
// a window's stored pictures and the box showing one of them hold the
// same pixmap, rendered again once for all of them.
class Picture {
public:
    using Render = std::function<QPixmap(qreal devicePixelRatio)>;

    Picture() = default;
    // Rendered when first used, at `devicePixelRatio` unless that use asks
    // for another.
    Picture(Render render, qreal devicePixelRatio);
    // A drawing of the program's resources at `pixels`.
    static Picture Drawing(const QString& resource, QSize pixels, qreal devicePixelRatio,
                           QColor background = Qt::transparent);

    // No drawing at all; checked without rendering.
    bool isNull() const { return !shared_; }
    // As last rendered; rendered first, at the ratio it was made for, if it
    // never was.
    const QPixmap& pixmap() const;
    // For a screen of `devicePixelRatio`: rendered first if it never was or
    // was rendered for another.
    const QPixmap& For(qreal devicePixelRatio) const;

    bool operator==(const Picture& other) const { return shared_ == other.shared_; }

private:
    struct Shared {
        Render render;
        qreal ratio = 1.0;  // of the pixmap, or the one to render at first
        bool rendered = false;
        QPixmap pixmap;
    };
    std::shared_ptr<Shared> shared_;
};

class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent, const char* name);
    void SetPicture(const Picture& picture);
    const QPixmap& picture() const { return picture_.pixmap(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
};

}  // namespace voltaris
