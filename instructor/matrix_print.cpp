/*
 * Prints one situation of the fault matrix on paged output, followed by the shortest search for
 * one fault row. RenderFaultMatrixPages measures names and readings with font metrics taken on the
 * device. It cuts the table into column pages by row pages and draws each page under a heading
 * that counts pages against a total worked out beforehand. It ends with one page for the search
 * steps. SaveFaultMatrixPdf runs it on a Letter landscape PDF written through a QSaveFile, so the
 * file at the path changes only when every step succeeds.
 */
#include "instructor/matrix_print.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include "app/qt_text.h"
#include "instructor/fault_matrix.h"
#include "instructor/fault_search.h"

namespace voltaris {
namespace {

// All layout below is in these device units, because the fonts are measured on the device and not
// on the screen.
constexpr int kResolution = 600;  // device units per inch
// Fill behind a cell whose reading differs from the no-fault reading; bold text and a trailing
// star mark it too.
const QColor kDifferFill(225, 225, 225);

QFont PageFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

int RenderFaultMatrixPages(QPainter& painter, QPagedPaintDevice& device, const FaultMatrix& m, int situation,
                           int row) {
    const QRect page(0, 0, device.width(), device.height());
    const QFont body = PageFont(8), bold = PageFont(8, true), title = PageFont(12, true);
    painter.setFont(body);
    // Metrics are taken on the device, so widths and heights come out in its 600-per-inch units.
    const QFontMetrics fm(body, &device), fb(bold, &device), ft(title, &device);
    // A third of a line height pads the cells and separates lines; each table row is one line plus
    // that padding.
    const int pad = fm.height() / 3;
    const int rowHeight = fm.height() + pad;

    int nameWidth = 0;
    for (int r = 0; r < kMatrixRows; ++r)
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(QStr(MatrixRowName(r))));
    // The name column fits the longest fault name, with padding on both sides.
    nameWidth += 2 * pad;
    int cellWidth = 0;
    for (const MatrixPoint& t : m.points())
        cellWidth = std::max(cellWidth, fb.horizontalAdvance(QStr(TestPointShortName(t))));
    // Cells are at least as wide as a sample bold reading with its star, so readings fit even when
    // point names are short.
    cellWidth = std::max(cellWidth, fb.horizontalAdvance(QStringLiteral("000.00 *"))) + 2 * pad;

    const int points = static_cast<int>(m.points().size());
    const int top = ft.height() * 2;
    // There is at least one column and one row per page even on a cramped page; two row heights
    // are kept back for the head row and the closing note.
    const int perPageCols = std::max(1, (page.width() - nameWidth) / cellWidth);
    const int perPageRows = std::max(1, (page.height() - top) / rowHeight - 2);
    // This is ceiling division: 25 test points at 10 per page give (25 + 9) / 10 = 3 column pages.
    const int colPages = (points + perPageCols - 1) / perPageCols;
    const int rowPages = (kMatrixRows + perPageRows - 1) / perPageRows;
    // The extra page is the search page drawn after the table.
    const int total = colPages * rowPages + 1;
    const QString situationName = QStr(m.situations()[static_cast<std::size_t>(situation)].name);

    int pageNumber = 0;
    // pageNumber counts the pages begun and is what the function returns; only pages after the
    // first call newPage, because the painter was begun on the first page.
    const auto heading = [&](const QString& text) {
        if (pageNumber++ > 0) device.newPage();
        painter.setFont(title);
        painter.drawText(QRect(0, 0, page.width(), ft.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.setFont(body);
        painter.drawText(QRect(0, 0, page.width(), ft.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(pageNumber).arg(total));
    };

    // Column pages are the outer loop, so all row pages of the first columns print before the next
    // columns; the fault name column repeats on every page.
    for (int cp = 0; cp < colPages; ++cp) {
        for (int rp = 0; rp < rowPages; ++rp) {
            heading(QStringLiteral("Fault Matrix: ") + situationName);
            // The last column page or row page may be short; min keeps it within the points and
            // the matrix rows.
            const int firstCol = cp * perPageCols, lastCol = std::min(points, firstCol + perPageCols);
            const int firstRow = rp * perPageRows, lastRow = std::min(kMatrixRows, firstRow + perPageRows);
            int y = top;
            painter.setFont(bold);
            painter.drawText(QRect(0, y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Fault"));
            for (int c = firstCol; c < lastCol; ++c)
                painter.drawText(QRect(nameWidth + (c - firstCol) * cellWidth, y, cellWidth, rowHeight),
                                 Qt::AlignCenter,
                                 QStr(TestPointShortName(m.points()[static_cast<std::size_t>(c)])));
            y += rowHeight;
            for (int r = firstRow; r < lastRow; ++r) {
                painter.setFont(body);
                painter.drawText(QRect(pad, y, nameWidth - pad, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 QStr(MatrixRowName(r)));
                for (int c = firstCol; c < lastCol; ++c) {
                    const QRect cell(nameWidth + (c - firstCol) * cellWidth, y, cellWidth, rowHeight);
                    // A differing cell gets the grey fill, bold text and a star, which the note
                    // under the table explains.
                    const bool differs = m.Differs(r, situation, c);
                    if (differs) painter.fillRect(cell, kDifferFill);
                    painter.setFont(differs ? bold : body);
                    painter.drawText(
                        cell, Qt::AlignCenter,
                        QStr(m.At(r, situation, c).text) + (differs ? QStringLiteral(" *") : QString()));
                }
                // A width-0 pen gives a cosmetic hairline under each row, only as wide as the
                // columns on this page; the pen then goes back to black for the text.
                painter.setPen(QPen(Qt::lightGray, 0));
                painter.drawLine(0, y + rowHeight, nameWidth + (lastCol - firstCol) * cellWidth,
                                 y + rowHeight);
                painter.setPen(QPen(Qt::black));
                y += rowHeight;
            }
            painter.setFont(body);
            painter.drawText(QRect(0, y + pad, page.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Readings marked * differ from the readings with no fault."));
        }
    }

    // The search for the chosen fault, one line a step and a reading.
    heading(QStringLiteral("Finding ") + QStr(MatrixRowName(row)));
    // The search page starts at the same top as the table pages, just below its heading.
    const std::vector<SearchStep> search = ShortestSearch(m, row);
    int y = top;
    // Each line wraps within the page width less its indent; the wrapped bounding rectangle gives
    // the height it took, so y moves down by that height plus the padding.
    const auto line = [&](const QString& text, int indent, const QFont& font) {
        painter.setFont(font);
        const QRect room(indent, y, page.width() - indent, page.height() - y);
        const QRect used = painter.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
        painter.drawText(room, Qt::AlignLeft | Qt::TextWordWrap, text);
        y += used.height() + pad;
    };
    line(QStr(SearchSummary(m, row, search)), 0, body);
    int number = 1;
    for (const SearchStep& step : search) {
        // Step lines are bold at the margin; their branches are indented two line heights, and the
        // first branch is also bold.
        line(QStr(StepText(m, step, number++)), 0, bold);
        for (std::size_t b = 0; b < step.branches.size(); ++b)
            line(QStr(BranchText(step.branches[b], b == 0)), fm.height() * 2, b == 0 ? bold : body);
    }
    // This equals total: colPages times rowPages table pages plus the search page.
    return pageNumber;
}

// An early return leaves the QSaveFile uncommitted, so an existing file at the path is kept
// unchanged.
bool SaveFaultMatrixPdf(const QString& path, const FaultMatrix& m, int situation, int row, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        // The writer and the painter live in this block, so the PDF is ended and the writer
        // destroyed before commit.
        QPdfWriter writer(&file);
        // The margins are given in points, half an inch on each side.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                         QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        // The resolution is set before the painter begins, so device width and height come out in
        // 600-per-inch units.
        writer.setResolution(kResolution);
        writer.setTitle(QStringLiteral("Fault Matrix"));
        writer.setCreator(QStringLiteral("Voltaris"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("the PDF could not be started");
            return false;
        }
        RenderFaultMatrixPages(painter, writer, m, situation, row);
        if (!painter.end()) {
            error = QStringLiteral("the PDF could not be finished");
            return false;
        }
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace voltaris
