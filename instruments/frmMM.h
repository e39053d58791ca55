#pragma once
// The multimeter: a hand-held meter without a frame, its dial turned by
// the program to suit the instrument in use, the reading on its display.

#include <array>

#include "app/child_window.h"
#include "app/picture_box.h"

class QLabel;
class QPushButton;

namespace voltaris {

class Program;

struct DialView;

class frmMM : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the records it shows, the routines it calls

public:
    explicit frmMM(Program& program);
    void Load();
    void PaintMMPictures();
    // The dial at `position`, the unit, display and plugs that go with it.
    void ShowDial(int position, const DialView& view);
    void SetReading(const QString& text);
    void SetUnit(const QString& text);

    QLabel* lblVolts() const { return lblVolts_; }
    QLabel* lblDesc() const { return lblDesc_; }
    PictureBox* picDial() const { return picDial_; }
    PictureBox* picMeter() const { return picMeter_; }
    // The dial picture for a position, rendered at load.
    const QPixmap& DialImage(int position) const { return dialImages_[static_cast<std::size_t>(position)].pixmap(); }

protected:
    void Unload() override;

private:
    QPushButton* AddButton(const char* name, const QString& caption, double left, double top,
                           double width, double height);
    void DisabledFunction();

    PictureBox* picMeter_;
    PictureBox* picDial_;
    QLabel* lblVolts_;
    QLabel* lblDesc_;
    QPushButton* cmdMinus_;
    QPushButton* cmdPlus_;
    QPushButton* cmdACDC_;
    PictureBox* picAmpPlug_;
    PictureBox* picMAmpPlug_;
    PictureBox* picBlkPlug_;
    PictureBox* picRedPlug_;
    // imgDialOff to imgDialUAMPS: only sources for painting picDial.
    std::array<Picture, 8> dialImages_;
};

}  // namespace voltaris
