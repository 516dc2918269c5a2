#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

#include "memo/hyper/core/hyper_record.h"

// What a printed hyper memo puts where, in page twips: the window's frame
// and title band with the caption centred, the memo text and the markers at
// their window positions moved down by the title band, and the pictures at
// their slots and displayed sizes. The printer side draws this and nothing else.
namespace hyper {

inline constexpr double kTitleBandHeight = 325;  // twips

// The print dialog's three boxes.
struct HyperPrintOptions {
    bool skipFrame = false;     // "外枠を印刷しない"
    bool skipPictures = false;  // "画像を印刷しない"
    bool skipMarkers = false;   // "付加文字を印刷しない"
};

// A printer font as a label carries it (strikethrough is not printed).
struct PrintFont {
    QString name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 colour = 0;  // 0x00BBGGRR
    bool operator==(const PrintFont&) const = default;
};

struct PrintedText {
    QPointF at;  // top left, page twips
    QString text;
    PrintFont font;
    bool operator==(const PrintedText&) const = default;
};

struct PrintedPicture {
    int slot = 0;
    QRectF rect;  // page twips: displayed size, stretched
    // An animation shown at its frames' own size: the picture's pixels at
    // the screen's size from rect's top left (rect's size is then the mark).
    bool naturalSize = false;
    QString file;
    QString caption;  // the window caption while it prints (" 1画像")
    bool operator==(const PrintedPicture&) const = default;
};

struct HyperPrintLayout {
    QList<QRectF> frames;  // outline rectangles: the window, then the title band
    QList<PrintedText> texts;
    QList<PrintedPicture> pictures;
};

// Width and height of a text in a font, in twips.
using TextExtent = std::function<QSizeF(const QString& text, const PrintFont& font)>;

// `window` is the hyper memo window's size and `caption` its caption (the
// memo title when viewing, "Hyper Note" for a new memo), printed in
// `captionFont`. The memo text and every marker keep their own fonts; a
// text of several lines continues at the page's left edge, unwrapped.
HyperPrintLayout LayoutHyperPrint(const HyperRecord& record, QSizeF window, const QString& caption,
                                  const PrintFont& captionFont, const HyperPrintOptions& options,
                                  const TextExtent& extent);

// The caption while picture slot `slot` (0-based) prints: its number as the
// record writes numbers (a leading space) and "画像".
QString PictureSlotCaption(int slot);
// Progress after pixel row `row` of `rows`: the caption, "　(", the whole
// percentage with a leading space, " % )".
QString PictureProgressCaption(const QString& caption, int row, int rows);
// 100 * row / (rows - 1), rounded down; a picture one row high is done: 100.
int PictureProgressPercent(int row, int rows);

}  // namespace hyper
