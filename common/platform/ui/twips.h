#pragma once

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Positions and sizes are kept in twips (1/1440 inch) and converted here,
// at the screen's logical DPI (15 twips per pixel at 96 DPI).
namespace twips {

double TwipsPerPixel();
void SetTwipsPerPixelForTesting(double value);  // 0 = from the screen again

int ToPixels(int twips);
int FromPixels(int pixels);
QRect ToPixels(int left, int top, int width, int height);
QRect RectInTwips(const QRect& pixels);

// Places a widget by its twips rectangle (relative to its parent).
void Place(QWidget* widget, int left, int top, int width, int height);
QRect GeometryInTwips(const QWidget* widget);

}  // namespace twips

// Colours stored as 0x00BBGGRR; &H8000000n values are system colours.
namespace vbcolor {

QColor ToColor(quint32 bgr);
quint32 FromColor(const QColor& color);
// The palette role a system colour (&H8000000n) stands for.
QPalette::ColorRole SystemRole(quint32 value);

}  // namespace vbcolor

// The screen through one place, so tests can fix it (1024 x 768).
namespace screen_source {

QSize ScreenSizePixels();
QSize ScreenSizeTwips();
void SetScreenSizeForTesting(QSize pixels);  // empty = the real screen again

}  // namespace screen_source
