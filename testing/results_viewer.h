#pragma once
// The results viewer: the chooser, the read into the results window, and
// the printout of one page. Each routine takes the program as its context.

#include <QString>

#include <array>
#include <string>
#include <vector>

class QPainter;
class QPrinterInfo;
class QRect;
class QWidget;

namespace voltaris {

class Program;

// "Open Testee Results", after the Test Master's password.
void OpenResultsChooser(Program& p);
// Reads `fileName` in `folder` into the results window, or tells why not.
void LoadTestResults(Program& p, const std::string& folder, const std::string& fileName);
// Always on top, in its place and size, shown without taking the focus.
void ShowOnTop(QWidget* w);

// What the printout shows: the results window's contents and the day.
struct ResultsPage {
    QString date;
    QString applicantName;                    // as typed
    std::vector<std::array<QString, 4>> rows;  // the four lists, row by row
    std::array<QString, 8> totalsCaptions;     // lbl(0) to lbl(7)
    std::array<QString, 8> totalsValues;       // lblResults(0) to lblResults(7)
};

// The page units: a letter page in twips.
inline constexpr int kPageWidth = 12240;
inline constexpr int kPageHeight = 15840;

// Draws the page, 12240 x 15840 units mapped onto `printableArea`.
void RenderResultsPage(QPainter& painter, const QRect& printableArea, const ResultsPage& page);
// The open results window's page, dated today; empty rows when none is open.
ResultsPage CurrentResultsPage(Program& p);

// mnuFilePrint: one page on the default printer; a failure goes to the
// error log as "PrintTestResults" and the window stays open.
void PrintTestResults(Program& p);
// The same on `printer`; a null one is a printer that is not there.
void PrintTestResultsOn(Program& p, const QPrinterInfo& printer);
// The same page into a PDF file; false (and the user told) when it cannot
// be written.
bool SavePdf(Program& p, const QString& path);

}  // namespace voltaris
