#include "shell/start_up.h"

#include <QApplication>
#include <QFont>

#include "app/cursor_rest.h"
#include "app/focus_frame.h"

// The drawings live in a static library; pull them in explicitly.
static void InitAssets() { Q_INIT_RESOURCE(assets); }

namespace voltaris {

void SetUpApplication() {
    InitAssets();
    // The small labels of the drawings take the same metric face as the rest.
    QFont::insertSubstitution(QStringLiteral("Small Fonts"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // The windows are laid out in twips for a small sans-serif face.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPointSizeF(8.25);
    QApplication::setFont(face);
    RestCursorsWhenIdle();
    UseReadableFocusFrames();
}

}  // namespace voltaris
