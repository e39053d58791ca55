/*
 * Exports the open electrical or hydraulic schematic as a PDF, PNG or SVG handout, with the meter
 * beside it when the meter is open. SheetOf gathers the widgets and the sheet's size in 96-dpi
 * screen pixels, and Draw has them render themselves onto any painter. The PNG and PDF writers
 * scale that drawing up to kHandoutDpi, while SVG keeps screen pixels. ExportHandout draws into
 * memory and writes the file only after drawing succeeded.
 */
#include "instructor/handout.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "app/child_window.h"
#include "app/frmMain.h"
#include "app/program.h"
#include "instruments/frmES.h"
#include "instruments/frmHS.h"
#include "instruments/frmMM.h"

namespace voltaris {
namespace {

constexpr int kScreenDpi = 96;
constexpr int kGap = 16;  // pixels between the schematic and the meter

struct Sheet {
    QWidget* schematic = nullptr;
    QWidget* meter = nullptr;
    QSize size;
};

Sheet SheetOf(Program& p, Handout which) {
    Sheet s;
    ChildWindow* w = nullptr;
    // Needs both the presence flag and an open window; without them schematic stays null and size
    // stays an invalid QSize, which HandoutSize passes on.
    if (which == Handout::Electrical && p.presence.ESOpen) w = p.windows.esIfOpen();
    if (which == Handout::Hydraulic && p.presence.HSOpen) w = p.windows.hsIfOpen();
    if (!w) return s;
    s.schematic = w->client();
    s.size = s.schematic->size();
    if (p.presence.MeterOpen)
        if (frmMM* mm = p.windows.mmIfOpen()) {
            s.meter = mm->client();
            // The meter goes to the right: an 800x600 schematic and a 300x400 meter make a
            // 1116x600 sheet.
            s.size =
                QSize(s.size.width() + kGap + s.meter->width(), std::max(s.size.height(), s.meter->height()));
        }
    return s;
}

// The windows paint themselves onto the sheet, in its 96-dpi pixels.
void Draw(QPainter& painter, const Sheet& s) {
    // Filled white first, so the gap and the space below the shorter widget come out white.
    painter.fillRect(QRect(QPoint(), s.size), Qt::white);
    s.schematic->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (s.meter) {
        // save and restore keep the meter's offset from staying on the caller's painter.
        painter.save();
        painter.translate(s.schematic->width() + kGap, 0);
        s.meter->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.restore();
    }
}

QString TitleOf(Handout which) {
    return which == Handout::Electrical ? QStringLiteral("Electrical Schematic")
                                        : QStringLiteral("Hydraulic Schematic");
}

bool WritePng(const Sheet& s, QIODevice& out) {
    // The sheet is laid out in screen pixels and scaled by the ratio of handout to screen
    // resolution, so the picture keeps its proportions at the higher pixel count.
    const double scale = double(kHandoutDpi) / kScreenDpi;
    QImage image(QSize(qRound(s.size.width() * scale), qRound(s.size.height() * scale)),
                 QImage::Format_RGB32);
    // PNG stores resolution per metre; dividing dots per inch by 0.0254 metres per inch converts
    // it.
    const int dotsPerMetre = qRound(kHandoutDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    Draw(painter, s);
    painter.end();
    QImageWriter writer(&out, "png");
    return writer.write(image);
}

bool WriteSvg(const Sheet& s, Handout which, QIODevice& out) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    // Size, view box and resolution all use the same 96-dpi pixels, so one drawn pixel is one SVG
    // user unit.
    svg.setSize(s.size);
    svg.setViewBox(QRect(QPoint(), s.size));
    svg.setResolution(kScreenDpi);
    svg.setTitle(TitleOf(which));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    Draw(painter, s);
    return painter.end();
}

bool WritePdf(const Sheet& s, Handout which, QIODevice& out) {
    QPdfWriter pdf(&out);
    // Page size in points, 72 to the inch: a sheet 1116 pixels wide at 96 dpi is 837 points wide.
    const QSizeF points(s.size.width() * 72.0 / kScreenDpi, s.size.height() * 72.0 / kScreenDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(kHandoutDpi);
    pdf.setTitle(TitleOf(which));
    pdf.setCreator(QStringLiteral("Voltaris"));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    // The painter works in device units at kHandoutDpi, so this scale maps the sheet's screen
    // pixels onto the whole zero-margin page.
    painter.scale(double(kHandoutDpi) / kScreenDpi, double(kHandoutDpi) / kScreenDpi);
    Draw(painter, s);
    return painter.end();
}

}  // namespace

QSize HandoutSize(Program& p, Handout which) { return SheetOf(p, which).size; }

bool ExportHandout(Program& p, Handout which, const QString& path) {
    const Sheet s = SheetOf(p, which);
    if (!s.schematic) {
        p.Box("Open the " + TitleOf(which).toStdString() + " to make a handout of it.", Buttons::Ok,
              Icon::Warning);
        return false;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool png = suffix == QLatin1String("png"), svg = suffix == QLatin1String("svg");
    // Any other suffix gets .pdf appended: "sheet" becomes "sheet.pdf" and "sheet.txt" becomes
    // "sheet.txt.pdf".
    const QString target =
        png || svg || suffix == QLatin1String("pdf") ? path : path + QStringLiteral(".pdf");
    // Drawn into memory first, so a failure leaves no part of a file behind.
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    const bool made = png ? WritePng(s, drawn) : svg ? WriteSvg(s, which, drawn) : WritePdf(s, which, drawn);
    QSaveFile file(target);
    // Short-circuits: a failed drawing never opens the target, and a short write skips commit, so
    // QSaveFile discards the partial file.
    const bool written =
        made && file.open(QIODevice::WriteOnly) && file.write(drawn.data()) == drawn.size() && file.commit();
    if (!written)
        p.Box("The handout \"" + target.toStdString() + "\" could not be written" +
                  (made ? ": " + file.errorString().toStdString() : std::string()) + ".",
              Buttons::Ok, Icon::Warning);
    return written;
}

void AskAndExportHandout(Program& p, Handout which) {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        p.mainWindow(), QStringLiteral("Save the %1 as a Handout").arg(TitleOf(which)),
        TitleOf(which) + QStringLiteral(".pdf"),
        QStringLiteral("PDF document (*.pdf);;PNG picture (*.png);;SVG drawing (*.svg)"), &filter);
    if (path.isEmpty()) return;
    // A name without a suffix takes the kind chosen in the dialog.
    QString target = path;
    // With the PDF filter nothing is added here; ExportHandout then appends .pdf.
    if (QFileInfo(path).suffix().isEmpty()) {
        if (filter.contains(QLatin1String("*.png")))
            target += QStringLiteral(".png");
        else if (filter.contains(QLatin1String("*.svg")))
            target += QStringLiteral(".svg");
    }
    ExportHandout(p, which, target);
}

}  // namespace voltaris
