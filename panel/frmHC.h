#pragma once
// "Gear Shifter": the cylinder with its valve, and the rod, coupling block
// and sliding gear that the circuit moves in and out along the gear shaft.

#include <array>

#include "app/child_window.h"

class QLabel;

namespace voltaris {

class Program;

class PictureBox;

class frmHC : public ChildWindow {
    Q_OBJECT

    Program& program_;  // the records it shows, the routines it calls

public:
    explicit frmHC(Program& program);
    void Load();
    // Takes the pieces' left edges over into the circuit state.
    void ResizeShifter();
    void ResizeFrmHCImages();
    // Puts the three pieces at ShifterLeft, piece 0 first.
    void PlacePieces();

    PictureBox* picCylBody() const { return picCylBody_; }
    PictureBox* picShft(int i) const { return picShft_[static_cast<std::size_t>(i)]; }
    PictureBox* imgGears() const { return imgGears_; }
    int PieceLeft(int i) const;  // twips

protected:
    void Unload() override;

private:
    PictureBox* picCylBody_;
    std::array<PictureBox*, 3> picShft_;
    PictureBox* imgGears_;
    QLabel* label1_;
};

}  // namespace voltaris
