/*
 * Keeps a drawing in two images: picture_ in logical pixels, which is what Picture returns, and
 * screen_ at the device resolution, which is what paintEvent shows. Each stroke goes into both,
 * while a new picture, a larger box or another pixel ratio has screen_ rebuilt from picture_.
 * EnsureSize must run before drawing or painting, so that both images cover the box.
 */
#include "memo/window/drawing_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

QImage WhiteImage(QSize size) {
    // A box without area still gets one pixel, because a null image cannot be painted on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels as they are: the saved bitmap must hold the pen's colours exactly.
QPen PenOf(int width, const QColor& colour) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

DrawingBox::DrawingBox(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the background, so paintEvent has to fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    Clear();
}

void DrawingBox::Clear() {
    picture_ = WhiteImage(size());
    // A default QSize is (-1, -1), so expandedTo() gives way to any real size.
    drawn_ = QSize();
    RebuildScreenCopy();
    update();
}

void DrawingBox::EnsureSize() {
    // Each side only grows: a 300x200 picture in a 250x400 box becomes 300x400.
    const QSize wanted = picture_.size().expandedTo(size());
    if (wanted != picture_.size()) {
        QImage larger = WhiteImage(wanted);
        QPainter painter(&larger);
        painter.drawImage(0, 0, picture_);
        painter.end();
        picture_ = larger;
    }
    const qreal ratio = devicePixelRatioF();
    if (screen_.isNull() || screen_.devicePixelRatio() != ratio ||
        screen_.size() != (picture_.size() * ratio)) {
        RebuildScreenCopy();
    }
}

void DrawingBox::RebuildScreenCopy() {
    const qreal ratio = devicePixelRatioF();
    screen_ = WhiteImage(picture_.size() * ratio);
    screen_.setDevicePixelRatio(ratio);
    QPainter painter(&screen_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture_.size())), picture_);
}

void DrawingBox::DrawLine(QPoint from, QPoint to, int width, const QColor& colour) {
    EnsureSize();
    drawn_ = drawn_.expandedTo(size());
    // The same logical coordinates serve both images, since the ratio set on screen_ scales points
    // and pen width.
    for (QImage* image : {&picture_, &screen_}) {
        QPainter painter(image);
        painter.setPen(PenOf(width, colour));
        painter.drawLine(from, to);
    }
    update();
}

void DrawingBox::SetPicture(const QImage& picture) {
    picture_ = WhiteImage(size().expandedTo(picture.size()));
    drawn_ = picture.size();
    QPainter painter(&picture_);
    painter.drawImage(0, 0, picture);
    painter.end();
    RebuildScreenCopy();
    update();
}

QImage DrawingBox::Picture() const {
    // With strokes made at 400x300 and the box now 200x350, the result is 400x350.
    QImage shown = WhiteImage(size().expandedTo(drawn_));
    QPainter painter(&shown);
    painter.drawImage(0, 0, picture_);
    return shown;
}

void DrawingBox::paintEvent(QPaintEvent* event) {
    EnsureSize();
    QPainter painter(this);
    // The source rectangle counts image pixels, not logical ones: at ratio 2, a area at (10, 20)
    // is read from (20, 40).
    painter.drawImage(event->rect(), screen_,
                      QRectF(QPointF(event->rect().topLeft()) * screen_.devicePixelRatio(),
                             QSizeF(event->rect().size()) * screen_.devicePixelRatio()));
}

void DrawingBox::resizeEvent(QResizeEvent* event) {
    EnsureSize();
    QWidget::resizeEvent(event);
}
