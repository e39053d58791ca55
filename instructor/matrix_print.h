#pragma once
// The fault matrix on paper: the table of one situation on landscape
// pages, split across as many as it needs (the faults' names repeated on
// each), then the shortest search for one fault.

#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace voltaris {

class FaultMatrix;

// Draws every page on the painter of `device`, begun by the caller.
// Returns the number of pages.
int RenderFaultMatrixPages(QPainter& painter, QPagedPaintDevice& device, const FaultMatrix& m, int situation,
                           int row);

// Letter, landscape; false with the reason when the file cannot be written.
bool SaveFaultMatrixPdf(const QString& path, const FaultMatrix& m, int situation, int row, QString& error);

}  // namespace voltaris
