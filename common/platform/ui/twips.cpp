/*
 * Turns stored twips and 0x00BBGGRR colour numbers into the pixels and QColor values Qt works
 * with, and back. Lengths all go through the one scale from TwipsPerPixel, so an override there
 * also changes widget placement and ScreenSizeTwips. The screen size has a separate override, kept
 * in pixels.
 */
#include "common/platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace twips {
namespace {
double& Override() {
    static double value = 0;
    return value;
}
}  // namespace

double TwipsPerPixel() {
    if (Override() > 0) return Override();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // At 96 DPI this gives 15 and at 144 DPI 10; the fallback keeps the divisor in ToPixels above
    // zero.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

void SetTwipsPerPixelForTesting(double value) {
    Override() = value;
}

// Rounds to the nearest pixel, so a round trip can shift a value: at 15 twips per pixel, 100
// becomes 7 pixels, which is 105 twips.
int ToPixels(int value) {
    return static_cast<int>(std::lround(value / TwipsPerPixel()));
}
int FromPixels(int pixels) {
    return static_cast<int>(std::lround(pixels * TwipsPerPixel()));
}

// Each number is rounded by itself: at 15 twips per pixel, left 8 and width 8 give 1 + 1 = 2
// pixels, though 16 twips alone round to 1.
QRect ToPixels(int left, int top, int width, int height) {
    return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

QRect RectInTwips(const QRect& pixels) {
    return QRect(FromPixels(pixels.x()), FromPixels(pixels.y()), FromPixels(pixels.width()),
                 FromPixels(pixels.height()));
}

void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(ToPixels(left, top, width, height));
}

QRect GeometryInTwips(const QWidget* widget) {
    return RectInTwips(widget->geometry());
}

}  // namespace twips

namespace vbcolor {

QColor ToColor(quint32 bgr) {
    if (bgr & 0x80000000u) return QGuiApplication::palette().color(SystemRole(bgr));
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Alpha is dropped and the top byte stays 0, so ToColor never takes the result for a system
// colour.
quint32 FromColor(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

QPalette::ColorRole SystemRole(quint32 value) {
    switch (value & 0xFF) {
        case 0x05:
            return QPalette::Base;  // window background
        case 0x08:
            return QPalette::Text;  // window text
        case 0x0D:
            return QPalette::Highlight;  // highlight
        case 0x0E:
            return QPalette::HighlightedText;  // highlight text
        case 0x12:
            return QPalette::ButtonText;  // button text
        case 0x0F:
            return QPalette::Button;  // button face
        case 0x11:
            return QPalette::PlaceholderText;  // grey text
        case 0x18:
            return QPalette::ToolTipBase;  // info background
        case 0x17:
            return QPalette::ToolTipText;  // info text
        default:
            return QPalette::Window;
    }
}

}  // namespace vbcolor

namespace screen_source {
namespace {
QSize& Override() {
    static QSize size;
    return size;
}
}  // namespace

QSize ScreenSizePixels() {
    // A default QSize is -1 x -1 and counts as empty, so the real screen is used until a test sets
    // a size.
    if (!Override().isEmpty()) return Override();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QSize ScreenSizeTwips() {
    const QSize px = ScreenSizePixels();
    return QSize(twips::FromPixels(px.width()), twips::FromPixels(px.height()));
}

void SetScreenSizeForTesting(QSize pixels) {
    Override() = pixels;
}

}  // namespace screen_source
