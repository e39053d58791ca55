#pragma once
// A picture box: paints one stored picture stretched over the whole box,
// from memory. Pictures are rendered from the SVG drawings once, when a
// window loads.

#include <QPixmap>
#include <QWidget>

namespace voltaris {

// Renders a drawing of the program's resources at the given pixel size.
QPixmap RenderPicture(const QString& resource, QSize pixels, qreal devicePixelRatio = 1.0);

class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent, const char* name);
    void SetPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace voltaris
