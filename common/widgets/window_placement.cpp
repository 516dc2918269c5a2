/*
 * Centres a window by its current size, so the size must be set first.
 */
#include "common/widgets/window_placement.h"

#include <QWidget>

#include "common/platform/ui/twips.h"

void CenterOnScreen(QWidget* window) {
    const QSize screen = screen_source::ScreenSizePixels();
    window->move((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2);
}
