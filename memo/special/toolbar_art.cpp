/*
 * Turns an image index into a tooltip text or a pixmap rendered from an SVG resource. The name
 * table and the tooltip list share one order, so an entry moved in one has to move in the other.
 * An index outside 0..9 gives an empty string or a null pixmap.
 */
#include "memo/special/toolbar_art.h"

#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cmath>

// The pictures live in a static library, whose resources the linker would
// drop unless registered by hand.
static void RegisterToolbarResources() {
    // This macro must be used outside any namespace, so the helper stands before toolbar_art
    // opens.
    Q_INIT_RESOURCE(toolbar);
}

namespace toolbar_art {

namespace {
// Part of the resource path: index 8 pressed gives ":/toolbar/8_trash_pressed.svg".
const char* const kNames[10] = {"sound",    "anything", "hyper", "dial",  "sticky",
                                "calendar", "cd",       "pen",   "trash", "outline"};
}

QString TooltipText(int index) {
    static const QStringList texts = {
        QStringLiteral("音メモ"),       QStringLiteral("何でもメモ"),
        QStringLiteral("ハイパーメモ"), QStringLiteral("オートダイヤル"),
        QStringLiteral("メモ貼り付け"), QStringLiteral("ｽｹｼﾞｭｰﾙｶﾚﾝﾀﾞｰ"),
        QStringLiteral("ＣＤメモ"),     QStringLiteral("手書きメモ"),
        QStringLiteral("メモ消去"),     QStringLiteral("アウトライン表示")};
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

QPixmap Picture(int index, int sizePixels, qreal devicePixelRatio, bool pressed) {
    if (index < 0 || index > 9 || sizePixels <= 0) return {};
    // The static runs the registration once, before the first renderer looks for its resource.
    static const bool registered = (RegisterToolbarResources(), true);
    Q_UNUSED(registered);
    const QString resource = QStringLiteral(":/toolbar/%1_%2%3.svg")
                                 .arg(index)
                                 .arg(QLatin1String(kNames[index]))
                                 .arg(pressed ? QStringLiteral("_pressed") : QString());
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounds to whole device pixels: 25 at ratio 1.5 is 37.5 and becomes 38.
    const int device = int(std::lround(sizePixels * ratio));
    QPixmap pixmap(device, device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, device, device));
    }
    // Set after painting, because a painter on a pixmap with this ratio would scale the
    // device-pixel rectangle a second time.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace toolbar_art
