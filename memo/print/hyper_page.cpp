/*
 * Prints a hyper memo by laying it out in twips with the printer's own font metrics and then
 * painting the result in device units. PrintHyperMemo hands PrintDocument a callback that runs
 * DrawHyperMemo, which gets its layout from LayoutForPrinter and draws frames, then texts, then
 * pictures. Pictures go out in bands of rows so that the job's caption callback can report
 * progress in between.
 */
#include "memo/print/hyper_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "common/platform/ui/busy_cursor.h"
#include "common/platform/ui/twips.h"
#include "memo/print/memo_page.h"

namespace hyper_page {
namespace {

// The caption's font: the printer's own, as the memo print uses it.
const hyper::PrintFont kCaptionFont{QStringLiteral("ＭＳ 明朝"), 11};

// Rows drawn between two progress captions.
constexpr int kRowsPerBand = 8;

QFont ToFont(const hyper::PrintFont& style) {
    QFont font(style.name);
    // A size of zero or less is not a valid point size for QFont, so the default size stays.
    if (style.size > 0) font.setPointSizeF(style.size);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

// A twip is 1/1440 inch, so 720 twips at 600 dpi become 300 device units.
double ToDevice(const QPrinter& printer, double twips) {
    return twips * printer.resolution() / 1440.0;
}

QRectF ToDevice(const QPrinter& printer, const QRectF& twips) {
    return QRectF(ToDevice(printer, twips.x()), ToDevice(printer, twips.y()),
                  ToDevice(printer, twips.width()), ToDevice(printer, twips.height()));
}

void Show(const HyperPrintJob& job, const QString& caption) {
    if (job.showCaption) job.showCaption(caption);
}

}  // namespace

// Text is measured against the printer with the same ToFont that drawing uses, so the measured
// sizes match what is painted. Results are turned back into twips, the reverse of ToDevice.
hyper::HyperPrintLayout LayoutForPrinter(QPrinter& printer, const HyperPrintJob& job) {
    const double toTwips = 1440.0 / printer.resolution();
    return hyper::LayoutHyperPrint(
        job.record, job.window, job.caption, kCaptionFont, job.options,
        [&printer, toTwips](const QString& text, const hyper::PrintFont& style) {
            const QFontMetricsF metrics(ToFont(style), &printer);
            return QSizeF(metrics.horizontalAdvance(text) * toTwips, metrics.height() * toTwips);
        });
}

bool DrawHyperMemo(QPrinter& printer, QPainter& painter, const HyperPrintJob& job) {
    const hyper::HyperPrintLayout layout = LayoutForPrinter(printer, job);

    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& frame : layout.frames) painter.drawRect(ToDevice(printer, frame));

    for (const hyper::PrintedText& text : layout.texts) {
        const QFont font = ToFont(text.font);
        painter.setFont(font);
        painter.setPen(vbcolor::ToColor(text.font.colour));
        const QFontMetricsF metrics(font, &printer);
        // drawText takes the baseline, while the layout gives the top of the text, so the ascent
        // is added.
        painter.drawText(QPointF(ToDevice(printer, text.at.x()),
                                 ToDevice(printer, text.at.y()) + metrics.ascent()),
                         text.text);
    }

    // Keeps scaled pixels hard-edged and asks the paint engine not to use lossy image compression.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    for (const hyper::PrintedPicture& picture : layout.pictures) {
        Show(job, picture.caption);
        const QImage source = job.loadPicture ? job.loadPicture(picture.file) : QImage();
        // A picture that cannot be loaded is left out, and the rest still print; this also keeps
        // the divisions by its size below from dividing by zero.
        if (source.isNull()) continue;
        QRectF target = picture.rect;
        // The layout's position is kept and only the size replaced: 200 by 100 pixels at 15 twips
        // per pixel give 3000 by 1500.
        if (picture.naturalSize) {
            target.setSize(QSizeF(source.width(), source.height()) * job.twipsPerPixel);
        }
        const memo_page::PrintedPart part =
            memo_page::PrintedPartOf(source, {qRgb(255, 255, 255), qRgb(0xC0, 0xC0, 0xC0)});
        const int rows = source.height();
        // Taken from the whole source, not the printed part, so cutting the picture down does not
        // shift or stretch it.
        const double rowHeight = target.height() / rows;
        const double columnWidth = target.width() / source.width();
        for (int top = 0; top < rows; top += kRowsPerBand) {
            const int count = std::min(kRowsPerBand, rows - top);
            // The band's rows that hold printed pixels; the progress still
            // counts every row.
            const int first = std::max(top, part.bounds.top());
            // QRect::bottom() is the last row itself, so 1 is added to get an exclusive end. With
            // printed rows 5 to 9, the first band draws 5 to 7 and the second 8 and 9.
            const int end = std::min(top + count, part.bounds.bottom() + 1);
            if (first < end) {
                const QRectF band(target.x() + part.bounds.x() * columnWidth,
                                  target.y() + first * rowHeight, part.bounds.width() * columnWidth,
                                  (end - first) * rowHeight);
                painter.drawImage(
                    ToDevice(printer, band), part.image,
                    QRectF(0, first - part.bounds.top(), part.image.width(), end - first));
            }
            // Reports the last row of the band, counted from 0: a picture of 20 rows gives 7, 15
            // and 19.
            Show(job, hyper::PictureProgressCaption(picture.caption, top + count - 1, rows));
        }
    }
    // Puts the job's own caption back after the picture captions.
    if (!layout.pictures.isEmpty()) Show(job, job.caption);
    return true;
}

PrintOutcome PrintHyperMemo(QWidget* parent, const HyperPrintJob& job) {
    return PrintDocument(parent, job.caption, [&job](QPrinter& printer, QPainter& painter) {
        // Busy while drawing, not while the preview waits for the user.
        BusyCursor busy;
        return DrawHyperMemo(printer, painter, job);
    });
}

}  // namespace hyper_page
