#pragma once
// The Service Wizard Assistant panel: the controls laid into the main
// window's picSW. Under the title, the instruction as one sentence in a
// framed row, the entry instruction beside the black value box in a
// second, and the closing instruction with OK below. The value box takes
// only the digits a reading is written with; a move of the pointer over
// the panel puts the keyboard there.

#include <QObject>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace voltaris {

struct TwipScale;

class WizardPanel : public QObject {
    Q_OBJECT

public:
    // Builds the controls into `picSW`, which owns the panel.
    WizardPanel(QWidget* picSW, const TwipScale& scale);
    // The panel built into `picSW`; nullptr before it is built.
    static WizardPanel* Of(const QWidget* picSW);

    QLabel* lblSW() const { return lblSW_; }
    QLabel* lblProbe() const { return lblProbe_; }
    QLabel* lblProbe1() const { return lblProbe1_; }
    QLabel* lblWire() const { return lblWire_; }
    QLabel* lblPress() const { return lblPress_; }
    QLabel* lblButton() const { return lblButton_; }
    QLineEdit* txtValue() const { return txtValue_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QTimer* tmrSW() const { return tmrSW_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key is refused (and the beep sounded).
    bool RefuseKey(const QKeyEvent* e) const;

    QWidget* picSW_;
    QLabel* lblSW_;
    QLabel* lblProbe_;
    QLabel* lblProbe1_;
    QLabel* lblWire_;
    QLabel* lblPress_;
    QLabel* lblButton_;
    QLineEdit* txtValue_;
    QPushButton* cmdOK_;
    QTimer* tmrSW_;
};

}  // namespace voltaris
