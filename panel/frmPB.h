#pragma once
// The operator's push-button station: In, Stop and Out on one picture.

#include "app/child_window.h"
#include "app/picture_box.h"

class QLabel;

namespace voltaris {

class Program;

enum class StationButton;

class frmPB : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the records it shows, the routines it calls

public:
    explicit frmPB(Program& program);
    void Load();

    // Shows the station with `pushed` pushed in (None: all out).
    void ShowPushed(StationButton pushed);
    PictureBox* picPB() const { return picPB_; }

protected:
    void Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hover(double x, double y);

    QLabel* label1_;
    PictureBox* picPB_;
    Picture pictures_[4];  // imgPB, imgPBInDn, imgPBStopDn, imgPBOutDn
};

}  // namespace voltaris
