/*
 * Paints a button face into an off-screen pixmap in layers: grey fill, one-pixel bevel, then a
 * centred mark. Pressing swaps the bevel colours and shifts the mark.
 */
#include "memo/window/toolbar_pictures.h"

#include <QFont>
#include <QPainter>

namespace toolbar_pictures {

namespace {
// The mark each toolbar image shows until the toolbar feature draws its pictures.
constexpr const char16_t* kMarks[10] = {u"♪",  u"☆", u"★", u"℡", u"□",
                                        u"〆", u"◎", u"≡", u"×", u"▽"};
}  // namespace

QPixmap Picture(int index, int sizePixels, bool pressed) {
    QPixmap pixmap(sizePixels, sizePixels);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    const QColor light(0xFF, 0xFF, 0xFF);
    const QColor dark(0x80, 0x80, 0x80);
    // Both end points of a line are drawn, so the far edge is one less than the size: 23 for a
    // 24-pixel picture.
    const int last = sizePixels - 1;
    p.setPen(pressed ? dark : light);
    p.drawLine(0, 0, last, 0);
    p.drawLine(0, 0, 0, last);
    p.setPen(pressed ? light : dark);
    p.drawLine(last, 0, last, last);
    p.drawLine(0, last, last, last);
    // The range test guards the array from kPrintPicture, which is -1. An index that fits neither
    // case leaves the mark empty, giving a bare face.
    const QString mark = index >= 0 && index < 10 ? QString::fromUtf16(kMarks[index])
                         : index == kPrintPicture ? QStringLiteral("印")
                                                  : QString();
    if (!mark.isEmpty()) {
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPixelSize(sizePixels * 2 / 3);
        p.setFont(font);
        p.setPen(QColor(0x00, 0x00, 0x80));
        // The one-pixel offset makes the mark sink with the face.
        const QRect area =
            pressed ? QRect(1, 1, sizePixels, sizePixels) : QRect(0, 0, sizePixels, sizePixels);
        p.drawText(area, Qt::AlignCenter, mark);
    }
    return pixmap;
}

}  // namespace toolbar_pictures
