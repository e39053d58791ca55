#pragma once
// A label that changes its text every few mouse moves (a lamp's text, a
// meter's digits) over a drawing: each look it was painted in is kept with
// the pixels it was painted over and the pixels it left, so that painting
// the same look over the same pixels again copies what it left instead of
// laying out and drawing the text again. A label with a frame, a picture,
// rich or selectable text, a buddy or a style sheet paints as usual.

class QLabel;

namespace voltaris {

void RememberPaintedLooks(QLabel* label);
// The label paints itself every time again, and what was kept goes.
void ForgetPaintedLooks(QLabel* label);

}  // namespace voltaris
