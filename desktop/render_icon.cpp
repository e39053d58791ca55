// Renders the program's SVG icon into square PNGs for the desktop's icon
// theme: render_icon <icon.svg> <size>:<out.png>...

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

// Each argument after the drawing is one size:file pair, rendered in order; the first bad or
// unwritable pair ends the run, and files already written stay.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: render_icon <icon.svg> <size>:<out.png>...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icon: %s is no drawing\n", qPrintable(args[1]));
        return 1;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool isNumber = false;
        // Only the first colon splits: "48:a:b.png" gives size 48 and file "a:b.png".
        const int size = args[i].section(u':', 0, 0).toInt(&isNumber);
        const QString out = args[i].section(u':', 1);
        if (!isNumber || size <= 0 || out.isEmpty()) {
            std::fprintf(stderr, "render_icon: %s is not <size>:<out.png>\n", qPrintable(args[i]));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared to transparent before the drawing
        // is scaled onto the whole square.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // The painter is ended first so that all drawing is finished before the image is saved.
        painter.end();
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "render_icon: %s could not be written\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
