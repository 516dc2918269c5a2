/*
 * Builds a small fixed-size version box and animates a blink on it. Both pad pictures are painted
 * once in the constructor and stacked in one spot, so the blink only changes which label is
 * raised. The timer's own interval doubles as the animation state: Tick reads it to tell whose
 * turn has ended, then sets the next one. ShowWithTimer starts the cycle, and both ways of
 * closing, Finish and reject, stop it.
 */
#include "memo/window/about_box.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include "common/platform/ui/twips.h"

namespace {

constexpr int kBoxWidth = 5400;
constexpr int kBoxHeight = 3300;
constexpr int kPictureSize = 1440;

// A memo pad with ruled lines and a pencil; `open` draws the pad's top sheet
// lifted, the second picture of the blink.
QPixmap DrawPad(int size, bool open, const QColor& background) {
    // Opaque, so the picture behind never shows through the one in front.
    QPixmap pixmap(size, size);
    pixmap.fill(background);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 96 by 96 grid whatever the pixel size, so a size of 192 gives s = 2
    // and pen widths double too.
    const qreal s = size / 96.0;
    p.scale(s, s);
    // Pad.
    QLinearGradient paper(0, 0, 0, 96);
    paper.setColorAt(0, QColor(255, 255, 240));
    paper.setColorAt(1, QColor(236, 232, 200));
    p.setPen(QPen(QColor(90, 80, 60), 1.5));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(14, 12, 60, 74), 4, 4);
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(14, 12, 60, 10));
    p.setPen(QPen(QColor(120, 150, 200), 1.2));
    // Rules fall at y = 34, 43, 52, 61, 70 and 79; the next, 88, would lie below the pad's edge at
    // 86.
    for (int y = 34; y < 82; y += 9) p.drawLine(QPointF(20, y), QPointF(68, y));
    if (open) {
        // The top sheet turned up at its corner.
        QPainterPath corner;
        // The triangle covers the pad's bottom right corner, which is at (14 + 60, 12 + 74) = (74,
        // 86).
        corner.moveTo(74, 62);
        corner.lineTo(74, 86);
        corner.lineTo(50, 86);
        corner.closeSubpath();
        p.setPen(QPen(QColor(90, 80, 60), 1.2));
        p.setBrush(QColor(255, 250, 210));
        p.drawPath(corner);
        p.setPen(QPen(QColor(240, 170, 20), 2));
        for (int i = 0; i < 4; ++i) {
            const qreal x = 82, y = 20;
            p.drawLine(QPointF(x - 6 + 12 * (i % 2), y - 6 * (i / 2)),
                       QPointF(x + 6 - 12 * (i % 2), y + 6 * (i / 2)));
        }
    }
    // Pencil.
    p.save();
    // Moving before turning makes (60, 70) the pivot. After the turn the shaft runs up to the
    // right and the tip, at negative x, points down to the left.
    p.translate(60, 70);
    p.rotate(-45);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(0, -4, 34, 8));
    p.setBrush(QColor(240, 210, 170));
    QPainterPath tip;
    tip.moveTo(0, -4);
    tip.lineTo(-9, 0);
    tip.lineTo(0, 4);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
    return pixmap;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      image1_(new QLabel(this)),
      image2_(new QLabel(this)),
      label1_(new QLabel(QStringLiteral("Kanvo Ver0.95"), this)),
      command1_(new QPushButton(QStringLiteral("OK"), this)),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("このプログラムについて"));
    setModal(false);
    image1_->setObjectName(QStringLiteral("Image1"));
    image2_->setObjectName(QStringLiteral("Image2"));
    label1_->setObjectName(QStringLiteral("Label1"));
    command1_->setObjectName(QStringLiteral("Command1"));

    const QRect box = twips::ToPixels(0, 0, kBoxWidth, kBoxHeight);
    setFixedSize(box.size());
    const QSize screen = screen_source::ScreenSizeTwips();
    // The centring is worked out in twips and converted last: a screen 28800 twips wide gives
    // (28800 - 5400) / 2 = 11700.
    move(twips::ToPixels((screen.width() - kBoxWidth) / 2),
         twips::ToPixels((screen.height() - kBoxHeight) / 2));

    // Both pictures stand at (1000, 900); Image1 starts in front.
    for (QLabel* image : {image1_, image2_}) {
        twips::Place(image, 1000, 900, kPictureSize, kPictureSize);
        image->setScaledContents(true);
    }
    const int pixels = twips::ToPixels(kPictureSize);
    // The window colour is painted into both pixmaps here, so a later palette change does not
    // reach them.
    const QColor background = palette().color(QPalette::Window);
    image1_->setPixmap(DrawPad(pixels, false, background));
    image2_->setPixmap(DrawPad(pixels, true, background));
    image1_->raise();

    QFont big = label1_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    label1_->setFont(big);
    twips::Place(label1_, 2700, 1140, 2500, 480);
    twips::Place(command1_, 2880, 2220, 1215, 450);
    command1_->setDefault(true);
    command1_->setAutoDefault(true);

    timer_->setInterval(2000);
    connect(timer_, &QTimer::timeout, this, &AboutBox::Tick);
    connect(command1_, &QPushButton::clicked, this, &AboutBox::Finish);
}

void AboutBox::ShowWithTimer() {
    // Tick leaves 300 or 1500 in the timer, so a box shown again needs the longer first wait put
    // back.
    timer_->setInterval(2000);
    timer_->start();
    show();
    raise();
    activateWindow();
}

QString AboutBox::FrontImage() const {
    // The flag follows the raise() calls in Tick, so the two must change together.
    return image1Front_ ? image1_->objectName() : image2_->objectName();
}

void AboutBox::Tick() {
    // An interval of 300 means Image2's turn is over; any other value means Image1's is. The waits
    // therefore run 2000, 300, 1500, 300, 1500. Giving Image1 a turn of 300 would break the test.
    if (timer_->interval() == 300) {
        timer_->setInterval(1500);
        image1_->raise();
        image1Front_ = true;
    } else {
        timer_->setInterval(300);
        image2_->raise();
        image1Front_ = false;
    }
}

void AboutBox::Finish() {
    // accept() does not pass through reject(), so the timer has to be stopped here as well.
    timer_->stop();
    accept();
}

// Escape and the window's close request arrive here rather than in Finish.
void AboutBox::reject() {
    timer_->stop();
    QDialog::reject();
}
