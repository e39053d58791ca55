/*
 * Caches what plain-text labels paint so a repaint over unchanged pixels copies the result back
 * instead of drawing the text again. Watch puts a label under an event filter; each paint event
 * that passes the checks builds a Look of the label and compares it, together with the device
 * pixels under the exposed rect, against up to eight earlier paints of that label. On a match the
 * stored "after" image is drawn and the label's own paint is skipped. Otherwise the pixels are
 * copied before and after the label paints itself, and that pair is stored as the newest entry.
 */
#include "app/label_memory.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <cstring>
#include <deque>
#include <unordered_map>

namespace voltaris {
namespace {

// Everything a plain-text label's paint depends on, beside the pixels
// beneath it.
struct Look {
    // The key for reuse: two paints with equal Looks over equal pixels leave equal pixels.
    QString text;
    QFont font;
    QBrush active, inactive, disabled;
    QSize size;
    QMargins contents;
    QRect exposed;  // in the label
    int alignment = 0, margin = 0, indent = 0, direction = 0, dpiX = 0, dpiY = 0;
    bool enabled = false, activeWindow = false, wrap = false;
    const QStyle* style = nullptr;
    qreal scale = 1;
    QImage::Format format = QImage::Format_Invalid;

    bool operator==(const Look& o) const {
        return exposed == o.exposed && size == o.size && alignment == o.alignment && margin == o.margin &&
               indent == o.indent && direction == o.direction && dpiX == o.dpiX && dpiY == o.dpiY &&
               enabled == o.enabled && activeWindow == o.activeWindow && wrap == o.wrap && style == o.style &&
               scale == o.scale && format == o.format && contents == o.contents && text == o.text &&
               font == o.font && active == o.active && inactive == o.inactive && disabled == o.disabled;
    }
};

struct Painted {
    Look look;
    QImage beneath;  // the device's pixels under the exposed part, before
    QImage left;     // and after the label painted
};

// Per label; with the ninth distinct paint the oldest entry is dropped.
constexpr std::size_t kLooksKept = 8;

// Labels whose paint is their text alone, drawn with the font and colour.
bool PaintsPlainText(const QLabel* label) {
    if (label->frameShape() != QFrame::NoFrame || !label->pixmap().isNull() || label->movie() != nullptr ||
        !label->picture().isNull() || label->buddy() != nullptr || label->graphicsEffect() != nullptr)
        return false;
    const Qt::TextInteractionFlags interaction = label->textInteractionFlags();
    if (interaction != Qt::NoTextInteraction && interaction != Qt::LinksAccessibleByMouse) return false;
    if (label->textFormat() == Qt::RichText || label->textFormat() == Qt::MarkdownText) return false;
    // AutoText that looks like markup would be drawn as rich text, which this Look does not
    // describe.
    if (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) return false;
    // A style sheet can change the paint in ways the Look does not record.
    return qstrcmp(label->style()->metaObject()->className(), "QStyleSheetStyle") != 0;
}

Look LookOf(const QLabel* label, QRect exposed, qreal scale, QImage::Format format) {
    const QPalette& pal = label->palette();
    const QPalette::ColorRole role = label->foregroundRole();
    Look look;
    look.text = label->text();
    look.font = label->font();
    look.active = pal.brush(QPalette::Active, role);
    look.inactive = pal.brush(QPalette::Inactive, role);
    look.disabled = pal.brush(QPalette::Disabled, role);
    look.size = label->size();
    look.contents = label->contentsMargins();
    look.exposed = exposed;
    look.alignment = static_cast<int>(label->alignment().toInt());
    look.margin = label->margin();
    look.indent = label->indent();
    look.direction = static_cast<int>(label->layoutDirection());
    // The font's pixels follow the screen's dots per inch.
    look.dpiX = label->logicalDpiX();
    look.dpiY = label->logicalDpiY();
    look.enabled = label->isEnabled();
    look.activeWindow = label->isActiveWindow();
    look.wrap = label->wordWrap();
    look.style = label->style();
    look.scale = scale;
    look.format = format;
    return look;
}

bool SamePixels(const QImage& device, QRect there, const QImage& kept) {
    // Both allowed device formats take 4 bytes a pixel. For example, x = 10 and width 50 start
    // each row 40 bytes in and compare 200 bytes.
    const std::size_t bytes = static_cast<std::size_t>(there.width()) * 4;
    for (int row = 0; row < there.height(); ++row)
        if (std::memcmp(device.constScanLine(there.y() + row) + static_cast<std::size_t>(there.x()) * 4,
                        kept.constScanLine(row), bytes) != 0)
            return false;
    return true;
}

class LabelMemory final : public QObject {
public:
    void Watch(QLabel* label) {
        if (kept_.count(label) != 0) return;
        // An empty history, so the label counts as watched.
        kept_[label];
        label->installEventFilter(this);
        // Drops the history when the label dies, so a later object at the same address starts with
        // none.
        connect(label, &QObject::destroyed, this, [this, label] { kept_.erase(label); });
    }
    void Forget(QLabel* label) {
        if (kept_.erase(label) == 0) return;
        label->removeEventFilter(this);
        // A nullptr slot removes every connection from this label's destroyed signal to the
        // memory.
        disconnect(label, &QObject::destroyed, this, nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        const auto found = kept_.find(watched);
        if (found == kept_.end()) return false;
        auto* label = static_cast<QLabel*>(watched);
        auto* paint = static_cast<QPaintEvent*>(event);
        // Only one rectangle is copied and compared, so regions made of several rectangles paint
        // normally.
        if (paint->region().rectCount() != 1 || !PaintsPlainText(label)) return false;
        const QRect exposed = paint->rect() & label->rect();
        if (exposed.isEmpty()) return false;

        QPainter p(label);
        // Only where the label paints straight into an image (the window's
        // backing store) at whole pixels.
        QPaintEngine* engine = p.paintEngine();
        if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
            engine->paintDevice()->devType() != QInternal::Image)
            return false;
        const auto* device = static_cast<const QImage*>(engine->paintDevice());
        if (device->format() != QImage::Format_RGB32 &&
            device->format() != QImage::Format_ARGB32_Premultiplied)
            return false;
        const QTransform toDevice = p.deviceTransform();
        // Only a translation or an even scale maps pixels one to one onto a device rectangle.
        if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22()) return false;
        const QRectF mapped = toDevice.mapRect(QRectF(exposed));
        const QRect there = mapped.toAlignedRect();
        // A rect that lands on fractional device pixels is refused. At a scale of 1.5, x = 1 maps
        // to 1.5, the aligned rect starts at 1, they differ, and the label paints itself.
        if (QRectF(there) != mapped || !device->rect().contains(there)) return false;

        std::deque<Painted>& kept = found->second;
        const Look look = LookOf(label, exposed, toDevice.m11(), device->format());
        for (const Painted& before : kept) {
            if (before.look == look && SamePixels(*device, there, before.beneath)) {
                // The stored image already holds the background beneath the text, so it replaces
                // the pixels rather than blending over them.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(exposed.topLeft(), before.left);
                return true;
            }
        }
        // This painter must end before the label's own paint opens another on the same widget.
        p.end();
        QImage beneath = device->copy(there);
        // The label paints itself, as it would without the filter.
        static_cast<QObject*>(label)->event(event);
        QImage left = device->copy(there);
        // Drawn back at the exposed corner, pixel for pixel.
        left.setDevicePixelRatio(toDevice.m11());
        // Newest first, so the look repainted most recently is the first one compared.
        kept.push_front(Painted{look, std::move(beneath), std::move(left)});
        if (kept.size() > kLooksKept) kept.pop_back();
        // The event counts as handled in both cases, because the label has already painted.
        return true;
    }

private:
    std::unordered_map<const QObject*, std::deque<Painted>> kept_;
};

LabelMemory& Memory() {
    // Made on first use and never deleted, so it outlives every watched label.
    static auto* memory = new LabelMemory;
    return *memory;
}

}  // namespace

void RememberPaintedLooks(QLabel* label) { Memory().Watch(label); }

void ForgetPaintedLooks(QLabel* label) { Memory().Forget(label); }

}  // namespace voltaris
