#pragma once
// The push-button station for a screen reader: names and descriptions on
// the window and its picture, and an area over each button of the picture
// that a screen reader takes for a button.

#include <QWidget>

namespace voltaris {

class frmPB;

// An area of the station's picture over one button: no mouse event stops
// at it and it paints nothing, so the picture under it works as before.
class StationButtonArea : public QWidget {
    Q_OBJECT

public:
    explicit StationButtonArea(QWidget* picture);
};

void NameStation(frmPB& pb);

}  // namespace voltaris
