#pragma once
// The machine panel's routines: a press and a release on the push-button
// station, the shifter's speed and the moving of its pieces. Each takes
// the program as its context.

class QString;

namespace voltaris {

class Program;

// A left press on the station's picture at (x, y), twips.
void PressButton(Program& p, double x, double y);
void ReleaseButton(Program& p);
void SetShifterSpeed(Program& p, int pixelsPerStep);
// The three pieces at ShifterLeft; opens a closed shifter window first.
void MoveShifterPieces(Program& p);
// The shifter window's description follows the movement ("The shifter is
// moving in.", "The shifter is stopped at the In end."); the end of a
// stroke is announced.
void DescribeShifter(Program& p);
QString ShifterDescription(const Program& p);

}  // namespace voltaris
