/*
 * Builds the Service Wizard's controls inside the given picture widget, placing each by
 * design-unit coordinates converted through a TwipScale. It also keeps the value box holding only
 * text that ValueBoxHolds accepts. The panel is a QObject child of that widget, which is how Of
 * finds it again, and it filters events from the widget and from every control made in the
 * constructor. Key presses on the value box go through RefuseKey, any mouse move puts focus in the
 * box, and a resize keeps the title as wide as the widget. The validator covers text that arrives
 * other than by a key.
 */
#include "wizard/wizard_panel.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "app/controls.h"
#include "app/qt_text.h"
#include "app/shell_values.h"
#include "app/vb_colour.h"
#include "wizard/step_check.h"
#include "wizard/symptom_scripts.h"

namespace voltaris {
namespace {

// Heights in the same design units as the positions passed to Placer.
constexpr int kTitleHeight = 255;
constexpr int kBoxHeight = 255;

// What may stand in the value box, however it got there: a key, a paste
// (Shift+Insert, the middle button) or an input method.
class ValueValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Returns Invalid rather than Intermediate, so the line edit drops any edit that leaves text
    // the box cannot hold. An empty box is Acceptable because ValueBoxHolds passes it. "32555"
    // stays, but "35555" is rejected as over 32767.
    State validate(QString& input, int&) const override {
        return ValueBoxHolds(input.toStdString()) ? Acceptable : Invalid;
    }
};

QFont PanelFont(bool bold) { return DesignFont("MS Sans Serif", 8.25, bold); }

struct Placer {
    const TwipScale& tw;
    // All four arguments are in design units: x and width go through PxX, and y and height go
    // through PxY.
    void operator()(QWidget* w, double left, double top, double width, double height) const {
        w->setGeometry(tw.PxX(left), tw.PxY(top), tw.PxX(width), tw.PxY(height));
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment align,
                  bool bold = false) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(PanelFont(bold));
    // Vertical centring is always added to whatever horizontal alignment the caller asks for.
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// The device, wire and button the step asks for: boxed, grey, centred.
QLabel* MakeBox(QWidget* parent, const char* name) {
    QLabel* l = MakeLabel(parent, name, QString(), Qt::AlignHCenter, true);
    l->setFrameShape(QFrame::Box);
    SetBackColour(l, VbColour(kLightGrey));
    SetTextColour(l, Qt::black);
    return l;
}

QFrame* MakeFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    return f;
}

}  // namespace

// Parenting the panel to picSW ties its lifetime to that widget, and it is what lets Of find the
// panel.
WizardPanel::WizardPanel(QWidget* picSW, const TwipScale& scale) : QObject(picSW), picSW_(picSW) {
    setObjectName(QStringLiteral("WizardPanel"));
    const Placer place{scale};
    // Converts the widget's pixel width back to design units so the title spans the whole panel
    // when it is placed.
    const int panelWidth = qRound(scale.TwX(picSW->width()));

    lblSW_ = MakeLabel(picSW, "lblSW", QStringLiteral("Service Wizard Assistant"), Qt::AlignHCenter, true);
    place(lblSW_, 0, 30, panelWidth, kTitleHeight);

    // "Place the [Voltage] Probe on Wire [5] Press and HOLD the [In] BUTTON"
    QFrame* sentence = MakeFrame(picSW, "Frame1");
    place(sentence, 120, 315, 11520, 465);
    // Every label and box in the sentence shares this top, measured within the sentence frame.
    const int row = 105;
    place(MakeLabel(sentence, "Label1", QStringLiteral("Place the"), Qt::AlignRight), 60, row, 1035,
          kBoxHeight);
    lblProbe_ = MakeBox(sentence, "lblProbe");
    place(lblProbe_, 1155, row, 1095, kBoxHeight);
    lblProbe1_ = MakeLabel(sentence, "lblProbe1", QStr(kProbeOnWire), Qt::AlignHCenter);
    place(lblProbe1_, 2310, row, 1860, kBoxHeight);
    lblWire_ = MakeBox(sentence, "lblWire");
    place(lblWire_, 4230, row, 855, kBoxHeight);
    lblPress_ = MakeLabel(sentence, "lblPress", QStringLiteral("Press and RELEASE the"), Qt::AlignRight);
    place(lblPress_, 5145, row, 2475, kBoxHeight);
    lblButton_ = MakeBox(sentence, "lblButton");
    place(lblButton_, 7680, row, 975, kBoxHeight);
    place(MakeLabel(sentence, "lblButtonInd", QStringLiteral("BUTTON"), Qt::AlignLeft), 8715, row, 1095,
          kBoxHeight);

    // The entry instruction with the value box to its right.
    QFrame* entry = MakeFrame(picSW, "Frame2");
    place(entry, 120, 840, 11520, 555);
    QLabel* box =
        MakeLabel(entry, "lblBox",
                  QStringLiteral("Enter the Value that was displayed on the meter (when the button was "
                                 "pressed) to the right. WHOLE NUMERIC VALUES ONLY. No decimal points."),
                  Qt::AlignHCenter);
    box->setWordWrap(true);
    place(box, 60, 45, 9300, 465);
    txtValue_ = new QLineEdit(entry);
    txtValue_->setObjectName(QStringLiteral("txtValue"));
    QFont digits = PanelFont(true);
    digits.setPointSizeF(12);
    txtValue_->setFont(digits);
    txtValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = txtValue_->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, VbColour(kRed));
    txtValue_->setPalette(pal);
    // Typing is the only way in: no paste from a menu, no drop.
    txtValue_->setContextMenuPolicy(Qt::NoContextMenu);
    txtValue_->setAcceptDrops(false);
    // The line edit is the validator's parent, so the validator is deleted along with it.
    txtValue_->setValidator(new ValueValidator(txtValue_));
    txtValue_->installEventFilter(this);
    place(txtValue_, 9480, 75, 1935, 405);

    QLabel* closing =
        MakeLabel(picSW, "Label5",
                  QStringLiteral("When you are sure you are on the correct wire with the proper Test "
                                 "Device and have entered the Value, click OK"),
                  Qt::AlignLeft);
    place(closing, 120, 1455, 10320, kBoxHeight);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), picSW);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    place(cmdOK_, 10560, 1425, 1080, 315);

    tmrSW_ = new QTimer(picSW);
    tmrSW_->setObjectName(QStringLiteral("tmrSW"));
    // The timer gets a five-second interval here but is not started.
    tmrSW_->setInterval(5000);

    // A move anywhere over the panel, its controls included, reaches the filter.
    picSW->setMouseTracking(true);
    picSW->installEventFilter(this);
    // Only children that exist at this point are covered, so a control created after this loop
    // gets neither mouse tracking nor the filter.
    for (QWidget* control : picSW->findChildren<QWidget*>()) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
}

WizardPanel* WizardPanel::Of(const QWidget* picSW) {
    // Searches direct children only; returns null for a null widget or one that has no panel.
    return picSW ? picSW->findChild<WizardPanel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool WizardPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtValue_ && event->type() == QEvent::KeyPress)
        return RefuseKey(static_cast<QKeyEvent*>(event));
    // A mouse move over any filtered widget pulls focus into the value box, ready for typing; the
    // event itself still goes on.
    if (event->type() == QEvent::MouseMove) txtValue_->setFocus();
    // The title stays centred across the full width.
    if (watched == picSW_ && event->type() == QEvent::Resize)
        lblSW_->resize(picSW_->width(), lblSW_->height());
    return QObject::eventFilter(watched, event);
}

bool WizardPanel::RefuseKey(const QKeyEvent* e) const {
    const QString text = e->text();
    // Keys that type no character (arrows, Delete) are no key presses of the box.
    if (e->key() == Qt::Key_Delete || text.isEmpty()) return false;
    const char32_t key = text.at(0).unicode();
    // A text longer than one unit, such as a character outside the basic plane, is refused
    // outright.
    bool refused = text.size() != 1 || !ValueKeyPasses(key);
    // Backspace always passes because it can only shorten the box.
    if (!refused && key != 8) {
        // A digit may not take the box past five digits or 32767.
        QString after = txtValue_->text();
        // Builds the text the key would leave, replacing a selection or else inserting at the
        // cursor. With "3255", a '5' typed at the end gives "32555", which passes, but typed at
        // the start it gives "53255", which is refused as over 32767.
        if (txtValue_->hasSelectedText())
            after.replace(txtValue_->selectionStart(), txtValue_->selectedText().size(), text);
        else
            after.insert(txtValue_->cursorPosition(), text);
        refused = !ValueBoxHolds(after.toStdString());
    }
    // Every refused key sounds the system beep.
    if (refused) QApplication::beep();
    return refused;
}

}  // namespace voltaris
