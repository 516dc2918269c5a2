#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

// Handwritten memos without widgets: the pen colours, what a mouse move
// draws, and the picture file a body names.
namespace special {

inline constexpr int kRibbonCount = 7;
inline constexpr int kStartPenWidth = 3;
inline constexpr quint32 kEraserColour = 0xFFFFFF;

// The pen colour (0x00BBGGRR) of ribbon button 0..6: black, then entries
// 9 to 14 of the 16-colour palette (blue, green, cyan, red, magenta, yellow).
quint32 RibbonColour(int index);

// What a mouse move over the drawing box draws with these buttons held:
// exactly the left button draws with the pen, exactly the right one erases
// in white; none, both or any other set draws nothing.
enum class PenStroke { None, Pen, Eraser };
PenStroke PenStrokeFor(Qt::MouseButtons buttons);

// The picture a handwritten memo's body names: up to and including ".BMP",
// found in exactly that case; programDir in front when the body holds no
// folder. Empty when the body holds no ".BMP".
QString DrawingPicturePath(QStringView body, const QString& programDir);

}  // namespace special
