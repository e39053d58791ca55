#pragma once
// Handouts: a schematic window as it stands on screen (wire numbers,
// probes, lamps, activity) with the meter beside it, drawn by the windows'
// own painting into a PNG, an SVG or a PDF at print resolution.

#include <QSize>
#include <QString>

namespace voltaris {

class Program;

enum class Handout { Electrical, Hydraulic };

inline constexpr int kHandoutDpi = 300;  // the PNG's and the PDF's resolution

// The sheet at the screen's 96 dots per inch: the schematic's client area
// and, when it is open, the meter's beside it. Empty while the schematic
// is closed.
QSize HandoutSize(Program& p, Handout which);

// The kind follows the file's suffix: .png, .svg or .pdf (any other is
// written as a PDF with ".pdf" added). A file that cannot be written is
// told and left as it was; false then, or while the schematic is closed.
bool ExportHandout(Program& p, Handout which, const QString& path);

// The file dialog, then the export.
void AskAndExportHandout(Program& p, Handout which);

}  // namespace voltaris
