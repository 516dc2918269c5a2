#pragma once

#include <QImage>
#include <QString>
#include <initializer_list>

class QPainter;
class QPrinter;

// A memo's pages drawn on a printer, from the layout in twips: the painter
// works in the printer's device pixels inside its printable area.
namespace memo_page {

// A text memo in "ＭＳ 明朝" 11 (through the font substitutions; characters
// the font lacks come from fallback fonts), over as many pages as it takes.
bool DrawTextMemo(QPrinter& printer, QPainter& painter, const QString& title, const QString& body);

// A handwritten memo: the title in the title box's font, the frame of the
// drawing box and its picture pixel for pixel, white left out so the title
// under it stays visible. `picture` is one pixel per screen pixel.
bool DrawDrawingMemo(QPrinter& printer, QPainter& painter, const QString& title,
                     const QString& titleFontName, const QImage& picture, double twipsPerPixel);

// The part of a picture a page shows: the smallest rectangle holding every
// pixel that is not one of the `background` colours (`bounds`, in the
// picture's pixels; empty when there is none) and that part of the picture
// (`image`), its background colours made transparent. A part with no
// background pixel stays opaque (RGB32), which the printer embeds without a
// transparency mask to build and store.
struct PrintedPart {
    QImage image;
    QRect bounds;
};
PrintedPart PrintedPartOf(const QImage& picture, std::initializer_list<QRgb> background);

}  // namespace memo_page
