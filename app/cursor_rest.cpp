/*
 * Stops the text cursor's blink after a quiet spell: one application-wide filter restarts a
 * single-shot timer on each key, click, input-method event or wheel turn, and the timer's expiry
 * sets the flash time to zero. The desktop's flash time is read once, at construction, and put
 * back at the next such input.
 */
#include "app/cursor_rest.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

namespace voltaris {
namespace {

class CursorRest final : public QObject {
    Q_OBJECT

public:
    CursorRest(QObject* parent, int afterMilliseconds) : QObject(parent), blinkTime_(QApplication::cursorFlashTime()) {
        setObjectName(QStringLiteral("cursorRest"));
        idle_.setSingleShot(true);
        idle_.setInterval(afterMilliseconds);
        connect(&idle_, &QTimer::timeout, this, &CursorRest::rest);
        qApp->installEventFilter(this);
        idle_.start();
    }

public slots:
    void rest() {
        idle_.stop();
        // A desktop flash time of zero or less is left untouched.
        if (blinkTime_ > 0) QApplication::setCursorFlashTime(0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::InputMethod:
            case QEvent::Wheel:
                if (QApplication::cursorFlashTime() != blinkTime_) QApplication::setCursorFlashTime(blinkTime_);
                idle_.start();
                break;
            default:
                break;
        }
        return false;
    }

private:
    int blinkTime_;  // the desktop's own
    QTimer idle_;
};

}  // namespace

QObject* RestCursorsWhenIdle(int afterMilliseconds) {
    // Found by its object name, so a second call reuses the first filter and ignores its own
    // interval.
    if (auto* existing = qApp->findChild<QObject*>(QStringLiteral("cursorRest"), Qt::FindDirectChildrenOnly))
        return existing;
    return new CursorRest(qApp, afterMilliseconds);
}

}  // namespace voltaris

#include "cursor_rest.moc"
