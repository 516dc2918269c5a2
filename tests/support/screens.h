#pragma once

#include <QImage>
#include <QString>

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

#ifdef KANVO_SCREENS_DIR
inline QString ScreenPath(const char* name) {
    return QStringLiteral(KANVO_SCREENS_DIR "/") + QLatin1String(name);
}
#endif

}  // namespace screens
