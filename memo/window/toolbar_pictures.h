#pragma once

#include <QPixmap>
#include <QString>

// Simple pictures for the toolbar images Image3(0..9): the mark of each
// special-memo action on a raised square, drawn in code.
namespace toolbar_pictures {

// Index of the print button's picture (SSCommand4).
constexpr int kPrintPicture = -1;

QPixmap Picture(int index, int sizePixels, bool pressed);

}  // namespace toolbar_pictures
