/*
 * Paints the label's picture straight into the slot's rectangle at each paint event, in place of
 * QLabel's own painting and scaling.
 */
#include "memo/hyper/picture_slot.h"

#include <QPaintEvent>
#include <QPainter>

PictureSlot::PictureSlot(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void PictureSlot::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture);
}
