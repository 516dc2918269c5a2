/*
 * Turns a parsed record into lists of rectangles, texts and pictures with their places on the
 * page, without touching a printer. Text sizes come from the caller's extent function, which
 * centres the caption and spaces the lines. The memo text and the markers share AddLabelText, so
 * both break lines alike.
 */
#include "memo/hyper/core/hyper_print_layout.h"

#include <QRegularExpression>

#include "memo/hyper/core/record_number.h"

namespace hyper {
namespace {

// The text as printed: its own line breaks (CR LF, LF or CR), the first line
// at the label's place and the rest from the page's left edge.
void AddLabelText(HyperPrintLayout& layout, QPointF at, const QString& text, const PrintFont& font,
                  const TextExtent& extent) {
    // CR LF must come before the single CR in the pattern, or each pair would count as two breaks.
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(kBreak);
    double y = at.y();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // The break that ends the text adds no line to print.
        if (i == lines.size() - 1 && line.isEmpty() && i > 0) break;
        layout.texts.append({QPointF(i == 0 ? at.x() : 0, y), line, font});
        // An empty line is measured as a space, so that it moves the next line down.
        y += extent(line.isEmpty() ? QStringLiteral(" ") : line, font).height();
    }
}

}  // namespace

HyperPrintLayout LayoutHyperPrint(const HyperRecord& record, QSizeF window, const QString& caption,
                                  const PrintFont& captionFont, const HyperPrintOptions& options,
                                  const TextExtent& extent) {
    HyperPrintLayout layout;
    if (!options.skipFrame) {
        layout.frames.append(QRectF(QPointF(0, 0), window));
        layout.frames.append(QRectF(0, 0, window.width(), kTitleBandHeight));
        const QSizeF size = extent(caption, captionFont);
        // A caption 2000 by 225 twips in a window 6000 wide lands at x 2000, y 50.
        layout.texts.append(
            {QPointF((window.width() - size.width()) / 2, (kTitleBandHeight - size.height()) / 2),
             caption, captionFont});
    }
    // Below the band, window coordinates move down by its height (also
    // without the frame).
    const double shift = kTitleBandHeight;
    const PrintFont textFont{record.header.fontName, record.header.fontSize};
    AddLabelText(layout, QPointF(0, shift), record.memoText, textFont, extent);
    if (!options.skipMarkers) {
        for (const LabelItem& marker : record.markers) {
            // The reader overwrites a marker's font with whatever its line holds, so a blank name
            // or a zero size can arrive here; the header's font then stands in.
            const PrintFont font{
                marker.fontName.isEmpty() ? record.header.fontName : marker.fontName,
                marker.fontSize > 0 ? marker.fontSize : record.header.fontSize,
                marker.bold,
                marker.italic,
                marker.underline,
                marker.colour};
            AddLabelText(layout, QPointF(marker.left, marker.top + shift), marker.caption, font,
                         extent);
        }
    }
    if (!options.skipPictures) {
        for (int i = 0; i < record.PictureCount(); ++i) {
            const PictureItem& item = record.pictures.at(i);
            layout.pictures.append({i, QRectF(item.left, item.top + shift, item.width, item.height),
                                    item.NaturalSize(), item.file, PictureSlotCaption(i)});
        }
    }
    return layout;
}

QString PictureSlotCaption(int slot) {
    return RecordNumberText(slot + 1) + QStringLiteral("画像");
}

int PictureProgressPercent(int row, int rows) {
    // The early return also keeps the division below from dividing by zero. Rows count from 0: of
    // 4 rows, row 1 gives 33 and row 3 gives 100. The long long factor keeps the product from
    // overflowing int.
    if (rows <= 1) return 100;
    return static_cast<int>(100LL * row / (rows - 1));
}

QString PictureProgressCaption(const QString& caption, int row, int rows) {
    return caption + QStringLiteral("　(") + RecordNumberText(PictureProgressPercent(row, rows)) +
           QStringLiteral(" % )");
}

}  // namespace hyper
