#pragma once

#include <QPixmap>
#include <QString>

// The ten toolbar pictures and their pressed variants, drawn from the SVG
// sources in data/toolbar/ at the size and pixel ratio they are shown at.
namespace toolbar_art {

// The tooltip text of toolbar image `index` (0..9).
QString TooltipText(int index);
// The picture for image `index`, sizePixels square in device-independent
// pixels, crisp at the given device pixel ratio. Null for an unknown index.
QPixmap Picture(int index, int sizePixels, qreal devicePixelRatio, bool pressed);

}  // namespace toolbar_art
