#pragma once
// "Hydraulic Schematic": pump, 4-way valve, cylinder and tank with the
// three test ports, and the pressure transducer the user drags onto them.

#include <array>

#include "app/child_window.h"
#include "app/picture_box.h"
#include "instruments/schematic_box.h"

class QLabel;
class QMouseEvent;
class QPushButton;

namespace voltaris {

class Program;

struct ActivityView;
enum class HydraulicPicture;

class frmHS : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the records it shows, the routines it calls

public:
    explicit frmHS(Program& program);
    void Load();

    void SetActivity(const QString& text);
    void ShowActivity(const ActivityView& view);
    // Port lamp and its text.
    void ShowPortLamp(bool valid);
    // Puts the transducer at a place in picHS, twips, and shows it.
    void ParkTransducer(double left, double top);
    // The transducer, when it is the device in use, back at its hot spot.
    void ShowDeviceInUse();
    // The transducer's hot spot into the instrument values.
    void SetTransducerHotSpot();
    // Where the hot spot lies, in twips, with the picture's corner at `topLeft`.
    QPointF TransducerHotSpotAt(QPoint topLeft) const;
    // A drag step from the keyboard: the transducer moved by `step` pixels,
    // its hot spot kept on the drawing, then what a mouse move of its drag
    // runs. False while it is not in use.
    bool StepTransducer(QPoint step);
    // The transducer to the next port in `direction`, through the same
    // step; it stays where none follows.
    bool JumpTransducer(QPoint direction);

    SchematicBox* picHS() const { return picHS_; }
    DragLayer* imgPT() const { return imgPT_; }
    QLabel* lblValidTP() const { return lblValidTP_; }
    const QPixmap& StatePicture(HydraulicPicture p) const;

protected:
    void Unload() override;

private:
    void TransducerMouse(QMouseEvent* e);
    void PaintState(HydraulicPicture p);

    QPushButton* cmdPT_;
    QLabel* lblActivity_;
    SchematicBox* picHS_;
    QWidget* shpON_;
    QLabel* lblValidTP_;
    DragLayer* imgPT_;
    QLabel* label1_;

    // imgHSStop, imgHSIn, imgHSOut, rendered at load.
    std::array<Picture, 3> statePictures_;
};

}  // namespace voltaris
