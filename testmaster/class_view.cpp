/*
 * Turns the class results into Qt forms: two table models over the roster and the per-fault
 * summary, a bar chart painted both on a widget and into a PDF, the PDF report itself, and a
 * background read of the results folder. RosterModel works out every cell's text and sort key once
 * in SetRoster, so data() only looks them up. PaintChart draws from BarsOf in whatever units the
 * painter uses, which lets ClassChart and DrawClassReport share it. Files are written through
 * QSaveFile, so a failed write leaves an earlier file in place. ClassReader reads the files on the
 * global thread pool and reports back through a QFutureWatcher on the object's own thread.
 */
#include "testmaster/class_view.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPaintEvent>
#include <QPdfWriter>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include "app/qt_text.h"

namespace voltaris {
namespace {

// Roster columns holding counts or percentages, by cell index: 3 to 6, 10 and 11. They sort by
// value and sit right-aligned. Column 2 is not here, because it sorts by the file's modified
// seconds instead.
bool IsNumberColumn(int column) { return (column >= 3 && column <= 6) || column == 10 || column == 11; }
// Columns 8 and 9 hold hh:mm:ss times and sort by their seconds.
bool IsTimeColumn(int column) { return column == 8 || column == 9; }

// A blank cell sorts as -1 rather than going through LeadingNumber.
QVariant NumberKey(const std::string& text) {
    if (text.empty()) return -1.0;
    return LeadingNumber(text);
}

}  // namespace

// Each C0 control character becomes its picture in the Unicode Control Pictures block, and DEL
// becomes U+2421. For example, a line feed (0x0A) becomes U+240A, so text from a file cannot break
// a row across lines.
QString OneLineText(const std::string& text) {
    QString shown = QStr(text);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F) c = QChar(0x2421);
    }
    return shown;
}

// --- The roster ---------------------------------------------------------------

void RosterModel::SetRoster(std::vector<RosterEntry> roster) {
    beginResetModel();
    roster_ = std::move(roster);
    // shown_ and keys_ are sized to match roster_ row for row, and data() indexes all three with
    // the same row.
    shown_.assign(roster_.size(), {});
    keys_.assign(roster_.size(), {});
    for (std::size_t r = 0; r < roster_.size(); ++r) {
        const RosterEntry& e = roster_[r];
        const auto cells = RosterCells(e);
        for (std::size_t c = 0; c < kRosterColumns; ++c) {
            const int column = static_cast<int>(c);
            shown_[r][c] = OneLineText(cells[c]);
            // The sort key for each column: the file date by its raw seconds, number columns by
            // their leading value, times by seconds (-1 when not hh:mm:ss), and every other column
            // by case-folded text, so letter case does not split the order.
            if (column == 2)
                keys_[r][c] = static_cast<qlonglong>(e.modified);
            else if (IsNumberColumn(column))
                keys_[r][c] = NumberKey(cells[c]);
            else if (IsTimeColumn(column))
                keys_[r][c] = SecondsOf(cells[c]);
            else
                keys_[r][c] = QStr(cells[c]).toCaseFolded();
        }
    }
    endResetModel();
}

// A flat table: only the invisible root has rows.
int RosterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(roster_.size());
}

int RosterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kRosterColumns);
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
    // Asking for a row past the roster gives an empty variant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const RosterEntry& e = roster_[row];
    const int column = index.column();
    const auto c = static_cast<std::size_t>(column);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return shown_[row][c];
        // Qt::UserRole hands back the key worked out in SetRoster, for a proxy's sort role.
        case Qt::UserRole: return keys_[row][c];
        case Qt::ToolTipRole:
            // An unreadable file shows its reason over every cell. A readable one shows its full
            // path below the folder, and only over the first column.
            if (e.state == SeatState::Unreadable) return QStr(e.reason);
            if (column == 0) return QStr(e.file);
            return {};
        case Qt::TextAlignmentRole:
            if (IsNumberColumn(column) || IsTimeColumn(column))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
    }
}

// Only the horizontal display text belongs to this model; any other role or section falls to the
// base class.
QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kRosterColumns))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QStr(std::string(RosterHeads()[static_cast<std::size_t>(section)]));
}

// --- The faults ---------------------------------------------------------------

void FaultModel::SetSummary(const ClassSummary& summary) {
    beginResetModel();
    // The faults are copied, so the model keeps its rows after the caller's summary changes.
    faults_ = summary.faults;
    endResetModel();
}

int FaultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(faults_.size());
}

int FaultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kFaultColumns);
}

QVariant FaultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FaultSummary& f = faults_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        // Unlike RosterModel, the cell texts are made anew from FaultCells on each call.
        case Qt::AccessibleTextRole: return QStr(FaultCells(f)[static_cast<std::size_t>(column)]);
        case Qt::UserRole:
            switch (column) {
                case 0: return f.number;
                case 1: {
                    // Difficulty sorts by rank, not by its word: Elementary 0, Moderate 1,
                    // Difficult 2. A word not in the list gets 3 and sorts after them.
                    const std::string_view order[] = {"Elementary", "Moderate", "Difficult"};
                    return static_cast<int>(std::find(std::begin(order), std::end(order), f.difficulty) -
                                            std::begin(order));
                }
                case 2: return f.given;
                case 3: return f.right;
                case 4: return f.charged;
                // A fault nobody was given sorts as -1, below a fault that was given and always
                // answered wrong (0).
                case 5: return f.given > 0 ? 100.0 * f.right / f.given : -1.0;
                // Column 6 and any beyond it sort by the median elapsed time, which is -1 when no
                // answer had a time.
                default: return f.MedianSeconds();
            }
        case Qt::TextAlignmentRole:
            // Columns from 2 onwards are counts, percentages and times, so they are right-aligned.
            if (column >= 2) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
    }
}

QVariant FaultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kFaultColumns))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QStr(std::string(FaultHeads()[static_cast<std::size_t>(section)]));
}

// --- Charts -------------------------------------------------------------------

namespace {

// One bar: its label, its value measured against the chart's maximum, and the text printed after
// it.
struct Bar {
    QString label;
    double value = 0;     // 0 to `max`
    QString valueText;
};

// Builds one chart's bars and sets `max`, the value a full-length bar stands for. For grades there
// is one bar per entry of kGradeOrder, F first. `max` is the largest count but never below 1, so
// an empty class draws zero-length bars without dividing by zero; with counts 0, 3 and 7 it is 7.
// For fault rates, `max` is a fixed 100.
std::vector<Bar> BarsOf(ChartKind kind, const ClassSummary& s, double& max) {
    std::vector<Bar> bars;
    if (kind == ChartKind::Grades) {
        max = 1;
        for (std::size_t g = 0; g < kGradeOrder.size(); ++g) {
            const int n = s.grades[g];
            max = std::max<double>(max, n);
            bars.push_back({QStr(std::string(kGradeOrder[g])), static_cast<double>(n), QString::number(n)});
        }
        return bars;
    }
    max = 100;
    for (const FaultSummary& f : s.faults) {
        // A fault not given gets a rate of 0 and the words "not given" rather than 0%. A fault
        // given 8 times with 6 right shows CorrectPercent(6, 8) followed by "(6 of 8)".
        const double rate = f.given > 0 ? 100.0 * f.right / f.given : 0.0;
        const QString text = f.given > 0 ? QStringLiteral("%1% (%2 of %3)")
                                               .arg(CorrectPercent(f.right, f.given))
                                               .arg(f.right)
                                               .arg(f.given)
                                         : QStringLiteral("not given");
        bars.push_back({QStr(f.answer), rate, text});
    }
    return bars;
}

}  // namespace

QString ChartTitle(ChartKind kind) {
    return kind == ChartKind::Grades ? QStringLiteral("Grade distribution (complete tests)")
                                     : QStringLiteral("Right answers per fault");
}

// Joins every bar as "label: value" after the title, so a screen reader hears the same numbers the
// bars show.
QString ChartDescription(ChartKind kind, const ClassSummary& summary) {
    double max = 0;
    QStringList parts;
    for (const Bar& b : BarsOf(kind, summary, max)) parts << b.label + QStringLiteral(": ") + b.valueText;
    return ChartTitle(kind) + QStringLiteral(". ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The title takes the first of bars+1 equal rows, and each bar takes one row below it; with 13
// grades in 280 units, each row is 20. The painter's state is saved and clipped to `area`, and
// restored at the end, so the caller's font and pen come back unchanged.
void PaintChart(QPainter& painter, const QRectF& area, ChartKind kind, const ClassSummary& summary,
                const ChartColours& colours) {
    double max = 1;
    const std::vector<Bar> bars = BarsOf(kind, summary, max);
    painter.save();
    painter.setClipRect(area);
    const double row = area.height() / static_cast<double>(bars.size() + 1);
    // The rows share the height; the text grows with them, up to a little above the painter's own size.
    QFont font = painter.font();
    const double own = QFontInfo(font).pixelSize();
    // Worked example: rows of 20 and a 12-pixel font give min(12.4, 15), so 12; rows of 40 give
    // 15. The size never drops below 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::min(row * 0.62, own * 1.25))));
    painter.setFont(font);
    // The metrics are for the painter's device, so widths match what is drawn, whether on a widget
    // or on the PDF's finer units.
    const QFontMetricsF metrics(font, painter.device());
    painter.setPen(colours.text);
    // Only the title is bold; the plain font is put back before the labels are drawn.
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), row), Qt::AlignLeft | Qt::AlignVCenter,
                     ChartTitle(kind));
    painter.setFont(font);
    double labelWidth = 0, valueWidth = 0;
    for (const Bar& b : bars) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(b.label));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(b.valueText));
    }
    const double gap = row * 0.4;
    // Labels take at most 40% of the width and are elided to fit. The widest value text is kept
    // whole, and its room is taken from the bars.
    labelWidth = std::min(labelWidth, area.width() * 0.4);
    const double barLeft = area.left() + labelWidth + gap;
    // Bars share what is left after the labels, the values and two gaps; the room is clamped at 0
    // in a narrow area.
    const double barRoom = std::max(0.0, area.right() - barLeft - valueWidth - gap);
    painter.setPen(colours.grid);
    // The axis line starts below the title row.
    painter.drawLine(QPointF(barLeft, area.top() + row), QPointF(barLeft, area.bottom()));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const double top = area.top() + row * static_cast<double>(i + 1);
        painter.setPen(colours.text);
        painter.drawText(QRectF(area.left(), top, labelWidth, row), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(b.label, Qt::ElideRight, labelWidth));
        // Length is proportional to value over max: a 75% rate with 300 units of bar room gives
        // 225.
        const double length = max > 0 ? barRoom * b.value / max : 0;
        // Each bar fills the middle 70% of its row, leaving 15% above and below.
        painter.fillRect(QRectF(barLeft, top + row * 0.15, length, row * 0.7), colours.bar);
        // The value text starts a gap after the bar's end, so it moves with the bar's length.
        painter.drawText(QRectF(barLeft + length + gap, top, valueWidth + gap, row), Qt::AlignLeft | Qt::AlignVCenter,
                         b.valueText);
    }
    painter.restore();
}

// Starts from the summary of an empty roster, so the accessible description and the first paint
// have data before any SetSummary.
ClassChart::ClassChart(ChartKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    summary_ = SummariseClass({});
    setAccessibleName(ChartTitle(kind));
    setAccessibleDescription(ChartDescription(kind, summary_));
    setMinimumSize(200, 160);
}

void ClassChart::SetSummary(const ClassSummary& summary) {
    summary_ = summary;
    // The description is refreshed together with the data, so a screen reader reads the current
    // numbers; update() queues a repaint.
    setAccessibleDescription(ChartDescription(kind_, summary_));
    update();
}

QSize ClassChart::sizeHint() const {
    // One row per bar plus the title: 13 grades + 1, and 27 rows for the fault chart. Each row is
    // a line of the widget's font plus 4 pixels.
    const int rows = kind_ == ChartKind::Grades ? 14 : 27;
    return {420, rows * (fontMetrics().height() + 4)};
}

// Colours come from the palette, so the chart follows the widget's theme. The painter starts with
// the widget's font, which PaintChart scales, and the chart area is inset 6 by 4 pixels.
void ClassChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    ChartColours colours;
    colours.text = palette().color(QPalette::Text);
    colours.bar = palette().color(QPalette::Highlight);
    colours.grid = palette().color(QPalette::Mid);
    painter.setFont(font());
    PaintChart(painter, QRectF(rect()).adjusted(6, 4, -6, -4), kind_, summary_, colours);
}

// --- The report -----------------------------------------------------------------

namespace {

// A landscape letter page at 288 units to the inch, placed in twips here; the margins half an
// inch. Fine enough for every place on the page, and the report's fonts stay small in the
// toolkit's font cache (it keeps each pixel size of a font as an engine of its own).
constexpr int kUnitsPerInch = 288;
// There are 1440 twips to the inch, so Tw(1440) is 288 units.
constexpr double Tw(double twips) { return twips * kUnitsPerInch / 1440.0; }
// 15840 by 12240 twips is 11 by 8.5 inches, or 3168 by 2448 units.
constexpr double kReportWidth = Tw(15840);
constexpr double kReportHeight = Tw(12240);
constexpr double kMargin = Tw(720);
// A line is 240 twips, which is 48 units; the margin is 144 units.
constexpr double kLine = Tw(240);

// A column on paper: which cell of the row it prints, and its width.
struct Column {
    int cell;      // index into the row's cells
    double width;  // twips
};

// The roster's columns on paper, 7 points; the reason goes with the state.
constexpr Column kRosterPaper[] = {{0, 2600}, {1, 1100}, {2, 1400}, {3, 750},  {4, 800}, {5, 650},
                                   {6, 450},  {7, 550},  {8, 850},  {9, 850}, {10, 700}, {11, 500}};
// The twelve paper columns add up to 11200 twips, so the state begins right after the last one and
// gets the remaining 3200 of the 14400 twips between the margins.
constexpr double kStateLeft = kMargin + Tw(11200);
// Paper heads by cell index. The last two cells get no head, because no paper column prints them.
const std::array<std::string, kRosterColumns> kRosterPaperHeads = {
    "Applicant", "Course",    "File Date", "Problems", "Completed", "Correct", "%",
    "Grade",     "Total Time", "Avg. Time", "Modified", "Held",      "",        ""};
// The fault table's seven columns, 12800 twips in all.
constexpr Column kFaultPaper[] = {{0, 3600}, {1, 2200}, {2, 1200}, {3, 1600}, {4, 1200}, {5, 1400}, {6, 1600}};

// A point is 1/72 inch, so at 288 units to the inch it is 4 units: 7 points give a pixel size of
// 28.
QFont ReportFont(double points, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(static_cast<int>(points * kUnitsPerInch / 72));
    f.setBold(bold);
    return f;
}

// Keeps the report's place while it is drawn: the page number, and y_, the top of the next line in
// page units. Each section moves y_ down itself after every row.
class ReportPages {
public:
    ReportPages(QPainter& painter, QPdfWriter& writer, const ClassReport& report)
        : painter_(painter), writer_(writer), report_(report) {}

    // The page's heading; the body starts below it.
    void Head() {
        // Pages count from 1; the first Head makes page 1.
        ++page_;
        painter_.setPen(Qt::black);
        painter_.setFont(ReportFont(13, true));
        Text(kMargin, kMargin, kReportWidth - 2 * kMargin, QStringLiteral("Voltaris - Class Results"));
        painter_.setFont(ReportFont(9, false));
        Text(kMargin, kMargin + Tw(360), kReportWidth - 2 * kMargin,
             QStringLiteral("Results folder: ") + report_.folder);
        Text(kMargin, kMargin + Tw(360) + kLine, kReportWidth - 2 * kMargin,
             QStringLiteral("Report date: ") + report_.date);
        painter_.drawText(QRectF(kMargin, kReportHeight - kMargin, kReportWidth - 2 * kMargin, kLine),
                          Qt::AlignRight | Qt::AlignTop, QStringLiteral("Page %1").arg(page_));
        // The body starts three lines below the date: 144 + 72 + 144 = 360 units from the top.
        y_ = kMargin + Tw(360) + 3 * kLine;
    }
    // The heading is drawn only when the writer gives a new page; otherwise this returns false.
    bool NewPage() {
        if (!writer_.newPage()) return false;
        Head();
        return true;
    }
    // Keeps the footer's line clear: a row fits while its bottom is no lower than 2448 - 144 - 48
    // = 2256 units.
    bool Room(double height) const { return y_ + height <= kReportHeight - kMargin - kLine; }

    void Text(double x, double y, double width, const QString& text) {
        const QFontMetricsF m(painter_.font(), painter_.device());
        // Text is elided 40 twips short of the column width, so neighbouring columns keep a gap.
        painter_.drawText(QRectF(x, y, width, kLine * 2), Qt::AlignLeft | Qt::AlignTop,
                          m.elidedText(text, Qt::ElideRight, width - Tw(40)));
    }
    template <std::size_t N, std::size_t C>
    void Row(const Column (&columns)[N], const std::array<std::string, C>& cells, bool bold, double points = 8) {
        painter_.setFont(ReportFont(points, bold));
        double x = kMargin;
        for (const Column& c : columns) {
            Text(x, y_, Tw(c.width), OneLineText(cells[static_cast<std::size_t>(c.cell)]));
            x += Tw(c.width);
        }
    }

    QPainter& painter_;
    QPdfWriter& writer_;
    const ClassReport& report_;
    int page_ = 0;
    double y_ = 0;
};

// Turns a table's fixed heads into the string cells that Row expects.
template <std::size_t N>
std::array<std::string, N> HeadCells(const std::array<std::string_view, N>& heads) {
    std::array<std::string, N> cells;
    for (std::size_t i = 0; i < N; ++i) cells[i] = std::string(heads[i]);
    return cells;
}

// The words of the paper's State column: an unreadable file with its reason, or a stopped test
// with its answer count in the right number ("1 answer", "3 answers").
std::string StateWords(const RosterEntry& e) {
    if (e.state == SeatState::Unreadable) return "Unreadable: " + e.reason;
    if (e.state == SeatState::Interrupted)
        return "Interrupted, " + std::to_string(e.answersHeld) + (e.answersHeld == 1 ? " answer" : " answers");
    return "Complete";
}

}  // namespace

namespace {

// Draws the whole report into `out`: the roster over as many pages as it needs, the faults on a
// page of their own, and both charts on a last page. Once ok turns false, the short-circuit skips
// any further NewPage calls, but the drawing still runs to the end.
bool DrawClassReport(QIODevice& out, const ClassReport& report, QString& error) {
    QPdfWriter writer(&out);
    // Zero margins, because the report lays out its own half-inch margins inside the page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(kUnitsPerInch);
    writer.setTitle(QStringLiteral("Class Results"));
    writer.setCreator(QStringLiteral("Voltaris"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = QStringLiteral("it cannot be written");
        return false;
    }
    // One unit of the page is one of the writer's.
    painter.setWindow(0, 0, static_cast<int>(kReportWidth), static_cast<int>(kReportHeight));
    painter.setViewport(0, 0, writer.width(), writer.height());
    ReportPages pages(painter, writer, report);
    bool ok = true;
    pages.Head();

    // The roster's heads, with "State" over the column that follows the twelve. They are repeated
    // on each page the roster continues onto.
    const auto rosterHeads = [&] {
        pages.Row(kRosterPaper, kRosterPaperHeads, true, 7);
        pages.Text(kStateLeft, pages.y_, kReportWidth - kMargin - kStateLeft, QStringLiteral("State"));
        pages.y_ += kLine * 1.25;
    };
    painter.setFont(ReportFont(10, true));
    pages.Text(kMargin, pages.y_, Tw(8000), QStringLiteral("Roster: %1 results files").arg(report.roster.size()));
    pages.y_ += kLine * 1.5;
    rosterHeads();
    for (const RosterEntry& e : report.roster) {
        // When the page is full, the roster moves to a new page and heads it before the row.
        if (!pages.Room(kLine)) {
            ok = ok && pages.NewPage();
            rosterHeads();
        }
        pages.Row(kRosterPaper, RosterCells(e), false, 7);
        pages.Text(kStateLeft, pages.y_, kReportWidth - kMargin - kStateLeft, OneLineText(StateWords(e)));
        pages.y_ += kLine;
    }

    // The faults always start a page of their own.
    ok = ok && pages.NewPage();
    painter.setFont(ReportFont(10, true));
    pages.Text(kMargin, pages.y_, Tw(8000), QStringLiteral("Faults"));
    pages.y_ += kLine * 1.5;
    pages.Row(kFaultPaper, HeadCells(FaultHeads()), true);
    pages.y_ += kLine * 1.25;
    for (const FaultSummary& f : report.summary.faults) {
        pages.Row(kFaultPaper, FaultCells(f), false);
        pages.y_ += kLine;
    }

    ok = ok && pages.NewPage();
    // The charts share the space under the heading. The grades take the left half and 55% of the
    // height; the fault rates take the right half and all of it, with 480 twips between them. half
    // is (3168 - 288 - 96) / 2 = 1392 units.
    const double top = pages.y_;
    const double height = kReportHeight - kMargin - kLine - top;
    const double half = (kReportWidth - 2 * kMargin - Tw(480)) / 2;
    painter.setFont(ReportFont(8, false));
    // Default ChartColours give black text and fixed colours on paper, whatever the screen's
    // palette.
    PaintChart(painter, QRectF(kMargin, top, half, height * 0.55), ChartKind::Grades, report.summary, {});
    PaintChart(painter, QRectF(kMargin + half + Tw(480), top, half, height), ChartKind::FaultRates, report.summary, {});
    // end() is called first, so the painter always finishes, even after an earlier failure.
    ok = painter.end() && ok;
    if (!ok) error = QStringLiteral("it could not be written whole");
    return ok;
}

}  // namespace

bool WriteClassReportPdf(const QString& path, const ClassReport& report, QString& error) {
    // Drawn into a file beside it that takes its place only when whole, as
    // the CSV is: a report that fails leaves the one before it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("it cannot be written");
        return false;
    }
    // On failure, the temporary file is dropped and the error set by DrawClassReport stands.
    if (!DrawClassReport(file, report, error)) {
        file.cancelWriting();
        return false;
    }
    // commit() puts the file in place, so a failure to finish the file can only show here.
    if (!file.commit()) {
        error = QStringLiteral("it could not be written whole");
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& path, const std::string& bytes, QString& error) {
    QSaveFile file(path);
    // One condition covers open, a short write and commit; the first to fail stops the rest, and
    // errorString gives its reason.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// --- Reading the folder ---------------------------------------------------------

ClassReader::ClassReader(QObject* parent) : QObject(parent) {
    // Progress is passed on together with the maximum the worker set once it had listed the files.
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this,
            [this](int done) { emit Progress(done, watcher_.progressMaximum()); });
    connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
        // A word from a read dropped before may still arrive.
        const QFuture<Outcome> future = watcher_.future();
        // running_ is false when Stop or a new Start dropped this read, and an unfinished future
        // means the watcher has moved on.
        if (!running_ || !future.isFinished()) return;
        running_ = false;
        // A cancelled read added no result, so nothing is sent.
        if (future.isCanceled() || future.resultCount() == 0) return;
        emit Finished(future.result());
    });
}

ClassReader::~ClassReader() { Stop(); }

void ClassReader::Start(const std::string& folder) {
    // Stop comes first, so the previous read's late signals are ignored. The promise is shared, so
    // the worker keeps it alive after Start returns and after the watcher lets go of it.
    Stop();
    running_ = true;
    auto promise = std::make_shared<QPromise<Outcome>>();
    watcher_.setFuture(promise->future());
    promise->start();
    // The folder is copied into the task; the worker touches only the promise, never the reader.
    QThreadPool::globalInstance()->start([promise, folder] {
        Outcome outcome;
        const std::vector<std::string> files = ListResultsFiles(folder, outcome.problem);
        const int total = static_cast<int>(files.size());
        // The range is known only after listing, so progress runs from 0 to the number of files.
        promise->setProgressRange(0, total);
        for (int i = 0; i < total; ++i) {
            // A dropped read stops at the next file.
            if (promise->isCanceled()) break;
            outcome.roster.push_back(ReadRosterEntry(folder, files[static_cast<std::size_t>(i)]));
            promise->setProgressValue(i + 1);
        }
        if (!promise->isCanceled()) promise->addResult(std::move(outcome));
        // finish() runs on every path, so the watcher's finished signal comes even for a dropped
        // read.
        promise->finish();
    });
}

void ClassReader::Stop() {
    if (!running_) return;
    running_ = false;
    // Cancelling asks the worker to stop at its next file without waiting for it; the empty future
    // cuts the watcher off from the old one.
    watcher_.cancel();
    watcher_.setFuture(QFuture<Outcome>());
}

}  // namespace voltaris
