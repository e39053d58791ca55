#pragma once
// The class view's Qt side: the roster and per-fault tables as item
// models, the two bar charts (painted here, on a widget and on the page
// alike), the class report as PDF, and the folder read off the window's
// thread.

#include <QAbstractTableModel>
#include <QColor>
#include <QFutureWatcher>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "testmaster/class_results.h"

class QPainter;
class QRectF;

namespace voltaris {

// A text from a file shown on one line: control characters as their pictures.
QString OneLineText(const std::string& text);

// The roster: one row per results file. The sort role (Qt::UserRole)
// orders numbers, times and dates by value.
class RosterModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRoster(std::vector<RosterEntry> roster);
    const std::vector<RosterEntry>& roster() const { return roster_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<RosterEntry> roster_;
    // Worked out once per read: sorting asks for them n log n times.
    std::vector<std::array<QString, kRosterColumns>> shown_;
    std::vector<std::array<QVariant, kRosterColumns>> keys_;
};

// The 26 faults, in the catalogue's order.
class FaultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetSummary(const ClassSummary& summary);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FaultSummary> faults_;
};

// --- Charts -----------------------------------------------------------------

enum class ChartKind { Grades, FaultRates };

struct ChartColours {
    QColor text = Qt::black;
    QColor bar = QColor(0x1f, 0x5f, 0xa8);
    QColor grid = QColor(0xb0, 0xb0, 0xb0);
};

// A horizontal bar chart of `kind` filling `area` in the painter's units.
void PaintChart(QPainter& painter, const QRectF& area, ChartKind kind, const ClassSummary& summary,
                const ChartColours& colours);
// The chart's title and its numbers in words, for a screen reader.
QString ChartTitle(ChartKind kind);
QString ChartDescription(ChartKind kind, const ClassSummary& summary);

class ClassChart : public QWidget {
    Q_OBJECT

public:
    ClassChart(ChartKind kind, QWidget* parent);
    void SetSummary(const ClassSummary& summary);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartKind kind_;
    ClassSummary summary_;
};

// --- The report -------------------------------------------------------------

struct ClassReport {
    QString folder;
    QString date;
    std::vector<RosterEntry> roster;
    ClassSummary summary;
};

// The roster (continued over as many pages as it needs, its heads on each),
// the per-fault table and both charts, each page with the folder, the date
// and its number. False, with the reason, when the file cannot be written.
bool WriteClassReportPdf(const QString& path, const ClassReport& report, QString& error);
// `bytes` into `path` whole, or not at all.
bool WriteWholeFile(const QString& path, const std::string& bytes, QString& error);

// --- Reading the folder -----------------------------------------------------

// Reads every results file below a folder on the thread pool, one file
// after another; the window hears of the progress and gets the roster at
// the end. A new start or Stop drops the read that runs.
class ClassReader : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        std::vector<RosterEntry> roster;
        std::string problem;  // why the folder itself could not be read
    };
    explicit ClassReader(QObject* parent);
    ~ClassReader() override;
    void Start(const std::string& folder);
    void Stop();
    bool Running() const { return running_; }

signals:
    void Progress(int done, int total);
    void Finished(const voltaris::ClassReader::Outcome& outcome);

private:
    QFutureWatcher<Outcome> watcher_;
    bool running_ = false;
};

}  // namespace voltaris
