#pragma once
// "Electrical Schematic": the ladder diagram with the red and black
// voltage probes and the amp probe. The probes tell the program where
// they landed; the window shows what the circuit state says.

#include <array>
#include <optional>

#include "app/child_window.h"
#include "app/picture_box.h"
#include "core/activity.h"
#include "instruments/schematic_box.h"

class QLabel;
class QMouseEvent;
class QPushButton;

namespace voltaris {

class Program;

enum class StationButton;

class frmES : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the records it shows, the routines it calls

public:
    explicit frmES(Program& program);
    void Load();
    void ResizeFrmESImages();

    // Circuit activity.
    void SetActivity(const QString& text);
    void ShowActivity(const ActivityView& view);
    // Pushed-in buttons laid over the drawing.
    void ShowPushedButton(StationButton b);
    void HidePushedButtons();
    // Zone lamp and its text.
    void ShowZoneLamp(bool valid);
    // The device in use, back at its hot spot (ProbeX, ProbeY).
    void ShowDeviceInUse();
    // The plain or the numbered drawing over the whole of picES.
    void PaintDrawing(bool numbered);
    // The wire label below and to the right of the probe's hot spot.
    void ShowWireLabel(const QString& caption, double left, double top);
    void SetWireCaption(const QString& caption);
    void HideWireLabel();
    // A drag step from the keyboard: the probe in use moved by `step`
    // pixels, its hot spot kept on the drawing, then what a mouse move of
    // its drag runs. False when no probe is shown.
    bool StepProbe(QPoint step);
    // The probe in use to the next test zone in `direction` (one pixel
    // along an axis), through the same step; it stays where none follows.
    bool JumpProbe(QPoint direction);

    SchematicBox* picES() const { return picES_; }
    QLabel* lblValidTP() const { return lblValidTP_; }
    DragLayer* imgRedProbe() const { return imgRedProbe_; }
    PictureBox* imgBlkProbe() const { return imgBlkProbe_; }
    DragLayer* imgAP() const { return imgAP_; }
    QLabel* lblWire() const { return lblWire_; }
    const QPixmap& imgES() const { return imgES_.pixmap(); }
    const QPixmap& imgESNums() const { return imgESNums_.pixmap(); }
    const QPixmap& imgAPOpen() const { return imgAPOpen_.pixmap(); }
    const QPixmap& imgAPClosed() const { return imgAPClosed_.pixmap(); }

protected:
    void Unload() override;

private:
    void RedProbeMouse(QMouseEvent* e);
    void AmpProbeMouse(QMouseEvent* e);
    void SetRedHotSpot();
    void SetAmpHotSpot();
    // Where the hot spot lies, in twips, with the picture's corner at `topLeft`.
    QPointF RedHotSpotAt(QPoint topLeft) const;
    QPointF AmpHotSpotAt(QPoint topLeft) const;

    QPushButton* cmdProbes_;
    QLabel* lblActivity_;
    QPushButton* cmdAmpProbe_;
    SchematicBox* picES_;
    std::array<QLabel*, 4> lblCyl_;
    std::array<QLabel*, 2> label1_;
    PictureBox* picPB1Dn_;
    PictureBox* picPB2Dn_;
    PictureBox* picPB3Dn_;
    QWidget* shpON_;
    QLabel* lblValidTP_;
    PictureBox* imgBlkProbe_;
    DragLayer* imgAP_;
    DragLayer* imgRedProbe_;
    QLabel* lblWire_;

    // The activity last shown, while nothing else has written over it: a
    // drag step that leaves the circuit as it was changes nothing here.
    std::optional<ActivityView> shownActivity_;
    // Hidden source pictures, rendered at load.
    Picture imgES_, imgESNums_, imgAPOpen_, imgAPClosed_, imgPB1Dn_, imgPB2Dn_;
};

}  // namespace voltaris
