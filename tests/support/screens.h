#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

// For the screenshot tests: where a picture goes, and the check that it shows
// something. A picture of one colour means a window that drew nothing.
namespace screens {

// True when every pixel has the colour of the first one.
inline bool IsUniform(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first) return false;
        }
    }
    return true;
}

// The part of `image` (a grab of `window`) that a child of the window covers.
inline QImage AreaOf(const QWidget* window, const QImage& image, const QWidget* child) {
    const qreal ratio = image.devicePixelRatio();
    return image.copy(QRect(child->mapTo(window, QPoint(0, 0)) * ratio, child->size() * ratio));
}

// The named controls of `window` that its picture shows nothing of: missing,
// hidden, or an area all of one colour. A control that holds text, a frame
// or a picture is never one colour when it was drawn. Empty when all were.
inline QStringList BlankControls(const QWidget* window, const QImage& image,
                                 const QStringList& names) {
    QStringList blank;
    for (const QString& name : names) {
        const QWidget* child = window->findChild<QWidget*>(name);
        if (!child || !child->isVisible() || IsUniform(AreaOf(window, image, child))) {
            blank << name;
        }
    }
    return blank;
}

#ifdef KANVO_SCREENS_DIR
inline QString ScreenPath(const char* name) {
    return QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name);
}
#endif

}  // namespace screens
