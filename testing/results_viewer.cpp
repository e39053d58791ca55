// The results viewer: chooser, read, window and printout.

#include "testing/results_viewer.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

#include "app/guarded.h"
#include "app/program.h"
#include "app/qt_text.h"
#include "testing/frmFile.h"
#include "testing/frmResults.h"
#include "testing/results_file.h"

namespace voltaris {
namespace {

// A font of the page: `points` high, a point being 20 page units.
QFont PageFont(int points, bool bold) {
    // The constructor gives family and weight; setPixelSize then replaces the point size, so with
    // the painter's window in twips a 10-point font is 200 units high, as on paper.
    QFont f(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
    f.setPixelSize(points * 20);
    return f;
}

// `text` with its top left corner at (x, y).
void TextAt(QPainter& painter, int x, int y, const QString& text) {
    // The box runs to the page's bottom right corner, leaving the whole rest of the page to the
    // text.
    painter.drawText(QRectF(x, y, kPageWidth - x, kPageHeight - y), Qt::AlignLeft | Qt::AlignTop, text);
}

// `text` centred across the page, its top at y.
void CentredAt(QPainter& painter, int y, const QString& text) {
    painter.drawText(QRectF(0, y, kPageWidth, kPageHeight - y), Qt::AlignHCenter | Qt::AlignTop, text);
}

std::string Utf8(const QString& s) { return s.toStdString(); }

}  // namespace

void OpenResultsChooser(Program& p) { p.windows.File(); }

void LoadTestResults(Program& p, const std::string& folder, const std::string& fileName) {
    // DifficultyText lives in the program, so a record whose name is not in the catalogue shows
    // the degree of the record before it, even one from an earlier read.
    const ResultsRead read = ReadResults(folder, fileName, p.results.DifficultyText);
    switch (read.status) {
        // Both failures show a message box and leave the results window as it was.
        case ReadStatus::NoResultsFile: p.Box(std::string(kNoTestFileSelected)); return;
        case ReadStatus::Corrupted: p.Box(std::string(kFileCorrupted)); return;
        case ReadStatus::Ok: break;
    }
    // Stored before the window is filled; the printout's document name and the page's applicant
    // line are taken from here.
    p.results.ResultsApplicantName = read.applicantName;
    frmResults* w = p.windows.Results();
    w->Fill(read);
    ShowOnTop(w);
}

void ShowOnTop(QWidget* w) {
    if (!w) return;
    // Changing the flags hides a shown window and may let it wander.
    const QRect place = w->geometry();
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Only a window without the flag is changed; one already on top is just shown again, where the
    // user left it.
    if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        w->setGeometry(place);
    }
    w->show();
}

void RenderResultsPage(QPainter& painter, const QRect& printableArea, const ResultsPage& page) {
    painter.save();
    // Viewport and window together map the 12240 x 15840 twips onto the device area, so every
    // coordinate below is in twips whatever the resolution; 1440 units make an inch.
    painter.setViewport(printableArea);
    painter.setWindow(0, 0, kPageWidth, kPageHeight);
    painter.setPen(Qt::black);
    constexpr int kColumns[4] = {1080, 4320, 7500, 10000};
    constexpr int kLine = 300;

    painter.setFont(PageFont(12, true));
    CentredAt(painter, 1080, QStringLiteral("Voltaris - Electrical Troubleshooting Skills Test"));
    painter.setFont(PageFont(10, false));
    CentredAt(painter, 1740, QStringLiteral("Tested on: ") + page.date);
    CentredAt(painter, 2040, QStringLiteral("Test Results for: ") + page.applicantName);

    painter.setFont(PageFont(10, true));
    const char* heads[4] = {"Problem to Solve for...", "Degree of Difficulty", "Elapsed Time", "Results"};
    for (int c = 0; c < 4; ++c) TextAt(painter, kColumns[c], 2640, QString::fromLatin1(heads[c]));

    painter.setFont(PageFont(10, false));
    // With all 26 rows the last one starts at 3240 + 25 x 300 = 10740; after the empty line the
    // eight totals end at 13740, inside the 15840 page.
    int y = 3240;
    for (const auto& row : page.rows) {
        for (int c = 0; c < 4; ++c) TextAt(painter, kColumns[c], y, row[static_cast<std::size_t>(c)]);
        y += kLine;
    }
    y += kLine;  // one empty line before the totals

    painter.setFont(PageFont(10, true));
    for (std::size_t j = 0; j < page.totalsCaptions.size(); ++j) {
        TextAt(painter, kColumns[0], y, page.totalsCaptions[j]);
        TextAt(painter, kColumns[2], y, page.totalsValues[j]);
        y += kLine;
    }
    // Undoes the viewport, window, pen and font, so the caller's painter is as it was.
    painter.restore();
}

ResultsPage CurrentResultsPage(Program& p) {
    ResultsPage page;
    page.date = QStr(p.clock().ShortDate());
    page.applicantName = QStr(p.results.ResultsApplicantName);
    const frmResults* w = p.windows.resultsIfOpen();
    if (!w) return page;
    // The row count comes from the first list; a shorter other list gives empty cells rather than
    // a read past its end.
    for (int r = 0; r < w->lstAnswers(0)->count(); ++r) {
        std::array<QString, 4> row;
        for (int c = 0; c < 4; ++c) {
            const QListWidgetItem* item = w->lstAnswers(c)->item(r);
            row[static_cast<std::size_t>(c)] = item ? item->text() : QString();
        }
        page.rows.push_back(row);
    }
    // Only the first eight captions go on the page, matched one to one with the eight values.
    for (int j = 0; j < 8; ++j) {
        page.totalsCaptions[static_cast<std::size_t>(j)] = w->lbl(j)->text();
        page.totalsValues[static_cast<std::size_t>(j)] = w->lblResults(j)->text();
    }
    return page;
}

void PrintTestResults(Program& p) { PrintTestResultsOn(p, p.DefaultPrinter()); }

void PrintTestResultsOn(Program& p, const QPrinterInfo& printer) {
    RunGuarded(p, "PrintTestResults", [&] {
        // Without a printer Qt would quietly make a PDF with no file name.
        if (printer.isNull()) throw std::runtime_error("There is no default printer.");
        QPrinter device(printer, QPrinter::HighResolution);
        device.setDocName(QStringLiteral("Test Results for ") + QStr(p.results.ResultsApplicantName));
        device.setPageSize(QPageSize(QPageSize::Letter));
        const ResultsPage page = CurrentResultsPage(p);
        QPainter painter;
        if (!painter.begin(&device))
            throw std::runtime_error("The printer \"" + Utf8(printer.printerName()) + "\" could not be started.");
        // The painter's origin is the printable area's corner.
        RenderResultsPage(painter, QRect(0, 0, device.width(), device.height()), page);
        // end() is where the page is handed to the printer, so its failure is reported too.
        if (!painter.end())
            throw std::runtime_error("The printer \"" + Utf8(printer.printerName()) + "\" did not take the page.");
    });
}

bool SavePdf(Program& p, const QString& path) {
    const ResultsPage page = CurrentResultsPage(p);
    QPdfWriter writer(path);
    // The whole letter page, one device unit to the twip: the page units land exactly.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    // A letter page of 8.5 x 11 inches at 1440 per inch is 12240 x 15840 device units, so the
    // viewport maps the page units one to one.
    writer.setResolution(1440);
    writer.setTitle(QStringLiteral("Test Results for ") + page.applicantName);
    writer.setCreator(QStringLiteral("Voltaris"));
    QPainter painter;
    bool written = painter.begin(&writer);
    if (written) {
        RenderResultsPage(painter, QRect(0, 0, writer.width(), writer.height()), page);
        written = painter.end();
    }
    // The user is told here; the caller sees only false.
    if (!written)
        p.Box("The file \"" + Utf8(path) + "\" could not be written.", Buttons::Ok, Icon::Warning);
    return written;
}

}  // namespace voltaris
