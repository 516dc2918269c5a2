#include "memo/window/toolbar_pictures.h"

#include <QFont>
#include <QPainter>

namespace toolbar_pictures {

namespace {
struct Entry {
    const char16_t* tooltip;
    const char16_t* mark;
};
constexpr Entry kEntries[10] = {
    {u"音メモ", u"♪"},           {u"何でもメモ", u"☆"},   {u"ハイパーメモ", u"★"},
    {u"オートダイヤル", u"℡"},   {u"メモ貼り付け", u"□"}, {u"ｽｹｼﾞｭｰﾙｶﾚﾝﾀﾞｰ", u"〆"},
    {u"ＣＤメモ", u"◎"},         {u"手書きメモ", u"≡"},   {u"メモ消去", u"×"},
    {u"アウトライン表示", u"▽"},
};
}  // namespace

QString TooltipText(int index) {
    if (index < 0 || index >= 10) return {};
    return QString::fromUtf16(kEntries[index].tooltip);
}

QPixmap Picture(int index, int sizePixels, bool pressed) {
    QPixmap pixmap(sizePixels, sizePixels);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    const QColor light(0xFF, 0xFF, 0xFF);
    const QColor dark(0x80, 0x80, 0x80);
    const int last = sizePixels - 1;
    p.setPen(pressed ? dark : light);
    p.drawLine(0, 0, last, 0);
    p.drawLine(0, 0, 0, last);
    p.setPen(pressed ? light : dark);
    p.drawLine(last, 0, last, last);
    p.drawLine(0, last, last, last);
    const QString mark = index >= 0 && index < 10 ? QString::fromUtf16(kEntries[index].mark)
                         : index == kPrintPicture ? QStringLiteral("印")
                                                  : QString();
    if (!mark.isEmpty()) {
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPixelSize(sizePixels * 2 / 3);
        p.setFont(font);
        p.setPen(QColor(0x00, 0x00, 0x80));
        const QRect area =
            pressed ? QRect(1, 1, sizePixels, sizePixels) : QRect(0, 0, sizePixels, sizePixels);
        p.drawText(area, Qt::AlignCenter, mark);
    }
    return pixmap;
}

}  // namespace toolbar_pictures
