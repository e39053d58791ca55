#pragma once
// The pictures of the help topics and the logo banner. Each picture is the
// program's own window or instrument, built from the same drawings and
// controls the window uses and laid out as the window lays itself out, in
// the state the topic describes, then stretched to the size asked for.

#include <QPixmap>
#include <QSize>

namespace voltaris {

struct TwipScale;

inline constexpr int kHelpPictureCount = 10;

struct HelpPictureInfo {
    const char* tag;    // the picture's Tag
    int width, height;  // pixels at 15 twips per pixel
};

// img(0) to img(9).
const HelpPictureInfo& HelpPictureAt(int index);

QPixmap RenderHelpPicture(int index, QSize pixels, const TwipScale& scale, qreal devicePixelRatio = 1.0);
QPixmap RenderLogoBanner(QSize pixels, qreal devicePixelRatio = 1.0);

}  // namespace voltaris
