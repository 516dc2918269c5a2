#include "memo/print/memo_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "memo/print/core/print_layout.h"

namespace memo_page {
namespace {

// Twips ↔ the printer's device pixels.
struct DeviceScale {
    explicit DeviceScale(const QPrinter& printer) : dpi(printer.resolution()) {}
    double ToDevice(double twips) const { return twips * dpi / 1440.0; }
    int ToTwips(double device) const { return static_cast<int>(device * 1440.0 / dpi); }
    QRectF ToDevice(const QRect& twips) const {
        return QRectF(ToDevice(twips.x()), ToDevice(twips.y()), ToDevice(twips.width()),
                      ToDevice(twips.height()));
    }
    int dpi;
};

QFont PrinterFont(const QString& family) {
    QFont font(family);
    font.setPointSize(memo_print::kMemoFontPoints);
    return font;
}

}  // namespace

bool DrawTextMemo(QPrinter& printer, QPainter& painter, const QString& title, const QString& body) {
    const DeviceScale scale(printer);
    const QFont font = PrinterFont(memo_print::MemoFontName());
    const QFontMetricsF metrics(font, &printer);
    const QRectF area = printer.pageLayout().paintRectPixels(scale.dpi);
    const memo_print::PageMetrics page{scale.ToTwips(area.width()), scale.ToTwips(area.height()),
                                       std::max(1, scale.ToTwips(metrics.lineSpacing()))};
    const memo_print::TextMemoLayout layout = memo_print::LayoutTextMemo(
        title, body, page,
        [&](const QString& ch) { return metrics.horizontalAdvance(ch) * 1440.0 / scale.dpi; });

    painter.setFont(font);
    painter.setPen(Qt::black);
    int shownPage = 0;
    for (const memo_print::PrintedLine& line : layout.lines) {
        while (shownPage < line.page) {
            if (!printer.newPage()) return false;
            ++shownPage;
        }
        painter.drawText(QPointF(scale.ToDevice(line.x), scale.ToDevice(line.y) + metrics.ascent()),
                         line.text);
    }
    return true;
}

PrintedPart PrintedPartOf(const QImage& picture, std::initializer_list<QRgb> background) {
    const auto isBackground = [&background](QRgb pixel) {
        return std::find(background.begin(), background.end(), pixel | 0xff000000u) !=
               background.end();
    };
    // Only what lies inside the printed pixels' bounds goes to the printer:
    // every pixel the printer embeds costs it conversion and compression,
    // and a drawing is mostly its white paper. One pass finds the bounds and
    // whether any background pixel is left inside them.
    // Transparent pixels are paper: composited over white, not dropped to
    // their premultiplied black.
    QImage opaque;
    if (picture.hasAlphaChannel()) {
        opaque = QImage(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter paper(&opaque);
        paper.drawImage(0, 0, picture);
    } else {
        opaque = picture.convertToFormat(QImage::Format_RGB32);
    }
    int minFirst = opaque.width(), maxFirst = -1, minLast = opaque.width(), maxLast = -1;
    int top = -1, bottom = -1;
    bool holes = false;
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        int first = -1, last = -1, printed = 0;
        for (int x = 0; x < opaque.width(); ++x) {
            if (isBackground(row[x])) continue;
            if (first < 0) first = x;
            last = x;
            ++printed;
        }
        if (first < 0) continue;
        // A background row between printed ones, or background between a
        // row's first and last printed pixels.
        holes |= (top >= 0 && bottom != y - 1) || printed != last - first + 1;
        minFirst = std::min(minFirst, first);
        maxFirst = std::max(maxFirst, first);
        minLast = std::min(minLast, last);
        maxLast = std::max(maxLast, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {};
    const QRect bounds(QPoint(minFirst, top), QPoint(maxLast, bottom));
    QImage part = bounds == opaque.rect() ? opaque : opaque.copy(bounds);
    if (!holes && minFirst == maxFirst && minLast == maxLast) return {part, bounds};
    part = part.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            if (isBackground(row[x])) row[x] &= 0x00ffffffu;  // transparent, keeping its colour
        }
    }
    return {part, bounds};
}

bool DrawDrawingMemo(QPrinter& printer, QPainter& painter, const QString& title,
                     const QString& titleFontName, const QImage& picture, double twipsPerPixel) {
    const DeviceScale scale(printer);
    const QFont font = PrinterFont(titleFontName);
    const QFontMetricsF metrics(font, &printer);
    const memo_print::DrawingLayout layout =
        memo_print::LayoutDrawing(title, picture.size(), picture.size(), twipsPerPixel);

    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(
        QPointF(scale.ToDevice(layout.title.x), scale.ToDevice(layout.title.y) + metrics.ascent()),
        layout.title.text);

    QPen frame(Qt::black);
    frame.setWidthF(scale.ToDevice(twipsPerPixel));
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(scale.ToDevice(layout.frame));

    // Each source pixel becomes one rectangle of the screen pixel's size:
    // no smoothing between them, and no lossy compression blurring them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    const PrintedPart part = PrintedPartOf(picture, {qRgb(255, 255, 255)});
    if (part.bounds.isEmpty()) return true;  // all white: the title and the frame alone
    const QRectF whole = scale.ToDevice(layout.picture);
    const double pixelWidth = whole.width() / picture.width();
    const double pixelHeight = whole.height() / picture.height();
    painter.drawImage(
        QRectF(whole.x() + part.bounds.x() * pixelWidth, whole.y() + part.bounds.y() * pixelHeight,
               part.bounds.width() * pixelWidth, part.bounds.height() * pixelHeight),
        part.image, QRectF(part.image.rect()));
    return true;
}

}  // namespace memo_page
