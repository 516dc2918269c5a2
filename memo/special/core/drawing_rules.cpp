/*
 * Holds the fixed rules of handwritten memos: colour by button index, stroke by held mouse
 * buttons, and the picture path, which MediaPath extracts.
 */
#include "memo/special/core/drawing_rules.h"

#include "memo/special/core/media_files.h"

namespace special {

quint32 RibbonColour(int index) {
    static constexpr quint32 kColours[kRibbonCount] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                       0x0000FF, 0xFF00FF, 0x00FFFF};
    // An index outside 0..6 falls back to black instead of reading past the table.
    return index >= 0 && index < kRibbonCount ? kColours[index] : kColours[0];
}

PenStroke PenStrokeFor(Qt::MouseButtons buttons) {
    // Comparing the whole button set, not testing one flag, makes left and right together draw
    // nothing.
    if (buttons == Qt::LeftButton) return PenStroke::Pen;
    if (buttons == Qt::RightButton) return PenStroke::Eraser;
    return PenStroke::None;
}

QString DrawingPicturePath(QStringView body, const QString& programDir) {
    return MediaPath(body, programDir, u".BMP", Qt::CaseSensitive);
}

}  // namespace special
