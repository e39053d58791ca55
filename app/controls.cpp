#include "app/controls.h"

#include <QHash>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace voltaris {
namespace {

// The entry of `control` in a table kept beside the controls: made when
// first asked for, gone with its control.
template <typename Entry>
Entry& EntryFor(std::unordered_map<const QObject*, Entry>& table, const QObject* control) {
    const auto it = table.find(control);
    if (it != table.end()) return it->second;
    QObject::connect(control, &QObject::destroyed, [&table, control] { table.erase(control); });
    return table[control];
}

// The controls whose text colour SetBackColour chose, and so changes with
// their background; an entry goes with its control. A table rather than a
// property on the control: the refreshes ask on every mouse move.
std::unordered_map<const QObject*, bool>& Followers() {
    static std::unordered_map<const QObject*, bool> followers;
    return followers;
}

bool TextFollowsBack(const QWidget* control) {
    const auto& followers = Followers();
    const auto it = followers.find(control);
    return it != followers.end() && it->second;
}

void SetTextFollowsBack(QWidget* control, bool follows) {
    auto& followers = Followers();
    const auto it = followers.find(control);
    if (it != followers.end())
        it->second = follows;
    else if (follows)
        EntryFor(followers, control) = true;
}

// What a self-sizing label's size for a caption depends on besides the
// caption.
struct CaptionLook {
    QFont font;
    int frame = -1, margin = 0, indent = 0, format = 0, alignment = 0;
    bool operator==(const CaptionLook& o) const {
        return frame == o.frame && margin == o.margin && indent == o.indent && format == o.format &&
               alignment == o.alignment && font == o.font;
    }
};

struct CaptionSizes {
    CaptionLook look;
    QHash<QString, QSize> sizes;
};

// The sizes of the captions a label was given; an entry goes with its
// label. The refreshes ask on every mouse move: the look is compared, not
// spelt out into a key.
CaptionSizes& SizesOf(QLabel* label) {
    static std::unordered_map<const QObject*, CaptionSizes> labels;
    return EntryFor(labels, label);
}

double Luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A palette made from another by setting one or two roles' colours.
struct PreparedPalette {
    QPalette from, to;
    QPalette::ColorRole first = QPalette::NoRole, second = QPalette::NoRole;
    QColor firstColour, secondColour;
};

// The lamps and texts go back and forth between a few colours on every
// few mouse moves: each control keeps the last palettes made for it, and
// one made before from a palette equal to the control's, for the same
// colours, is set again as it is.
QPalette Recoloured(QWidget* control, QPalette::ColorRole first, QColor firstColour,
                    QPalette::ColorRole second = QPalette::NoRole, QColor secondColour = {}) {
    static std::unordered_map<const QObject*, std::array<PreparedPalette, 4>> prepared;
    auto& kept = EntryFor(prepared, control);
    const QPalette& now = control->palette();
    if (second == QPalette::NoRole) secondColour = QColor();
    for (const PreparedPalette& p : kept)
        if (p.first == first && p.second == second && p.firstColour == firstColour &&
            p.secondColour == secondColour && p.from.resolveMask() == now.resolveMask() && p.from == now)
            return p.to;
    QPalette pal = now;
    pal.setColor(first, firstColour);
    if (second != QPalette::NoRole) pal.setColor(second, secondColour);
    std::move_backward(kept.begin(), kept.end() - 1, kept.end());
    kept.front() = PreparedPalette{now, pal, first, second, firstColour, secondColour};
    return pal;
}

// Sets `back` and, where the text follows it, the readable text colour;
// nothing when both are already so.
void SetFace(QWidget* control, QPalette::ColorRole back, QPalette::ColorRole text, QColor colour) {
    const QPalette& now = control->palette();
    const QColor readable = ReadableTextOn(colour);
    // The refreshes set the same colours again and again: nothing to look
    // up when both are already there.
    if (now.color(back) == colour && now.isBrushSet(QPalette::Active, text) && now.color(text) == readable) return;
    QPalette pal = now;
    const bool follows =
        !pal.isBrushSet(QPalette::Active, text) || TextFollowsBack(control);
    const bool textSettled = !follows || (pal.isBrushSet(QPalette::Active, text) && pal.color(text) == readable);
    if (pal.color(back) == colour && textSettled) return;
    if (follows) {
        control->setPalette(Recoloured(control, back, colour, text, readable));
        SetTextFollowsBack(control, true);
    } else {
        control->setPalette(Recoloured(control, back, colour));
    }
}

}  // namespace

void SetBackColour(QWidget* control, QColor colour) {
    control->setAutoFillBackground(true);
    SetFace(control, QPalette::Window, QPalette::WindowText, colour);
}

void SetTextColour(QWidget* control, QColor colour) {
    SetTextFollowsBack(control, false);
    if (control->palette().color(QPalette::WindowText) == colour &&
        control->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    control->setPalette(Recoloured(control, QPalette::WindowText, colour));
}

void SetButtonColour(QWidget* button, QColor colour) {
    button->setAutoFillBackground(true);
    SetFace(button, QPalette::Button, QPalette::ButtonText, colour);
}

void SetTextBoxColour(QWidget* box, QColor colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Text, ReadableTextOn(colour));
    box->setPalette(pal);
}

void SetCaption(QLabel* label, const QString& caption, bool autoSize) {
    if (label->text() == caption) return;
    label->setText(caption);
    if (!autoSize) return;
    // A label's size for its text is worked out by laying the text out,
    // and the lamp texts and wire numbers come back on every few drag
    // steps: each size is kept, for the look the label has. A label that
    // wraps takes its height from its width, and is sized afresh.
    if (label->wordWrap()) {
        label->adjustSize();
        return;
    }
    // Kept per label, with the look they were measured for: a label's font
    // or spacing changed, its sizes are measured afresh.
    CaptionSizes& known = SizesOf(label);
    const CaptionLook look{label->font(), label->frameWidth(), label->margin(), label->indent(),
                           static_cast<int>(label->textFormat()), static_cast<int>(label->alignment().toInt())};
    if (!(known.look == look)) {
        known.look = look;
        known.sizes.clear();
    }
    const auto size = known.sizes.constFind(caption);
    if (size != known.sizes.constEnd()) {
        label->resize(*size);
        return;
    }
    label->adjustSize();
    if (known.sizes.size() < 64) known.sizes.insert(caption, label->size());
}

double ContrastRatio(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(QColor back) {
    // The program uses a handful of background colours: each is worked out
    // once (user-interface thread only).
    struct Known {
        quint64 back;
        bool black;
    };
    static Known known[16];
    static int count = 0, next = 0;
    const quint64 key = back.rgba64();
    for (int i = 0; i < count; ++i)
        if (known[i].back == key) return known[i].black ? QColor(Qt::black) : QColor(Qt::white);
    const bool black = ContrastRatio(Qt::black, back) >= 4.5;
    known[next] = {key, black};
    next = (next + 1) % 16;
    count = std::min(count + 1, 16);
    return black ? QColor(Qt::black) : QColor(Qt::white);
}

QFont DesignFont(const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setResolveMask(QFont::AllPropertiesResolved);
    return f;
}

QFont WindowFont() { return DesignFont("MS Sans Serif", 8.25); }

}  // namespace voltaris
