#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

// A top-level window by its outer rectangle: the frame the window manager
// draws around it (title bar and borders) included, as the settings file
// keeps Left, Top, Width and Height. Qt places a window by its client area;
// every conversion between the two goes through here.
namespace window_frame {

// The frame's width on each side, in pixels: the window manager's once it
// has framed the window, none before that (and none offscreen).
QMargins Margins(const QWidget* window);
// Stands in for the window manager's frame (nullopt: the real one again).
void SetMarginsForTesting(std::optional<QMargins> margins);

QRect OuterFromClient(const QRect& client, const QMargins& frame);
QRect ClientFromOuter(const QRect& outer, const QMargins& frame);

// The window's outer rectangle in twips.
QRect OuterTwips(const QWidget* window);
// Places the window so that its outer rectangle is `outer` (twips). A window
// not framed yet is placed again once the window manager has framed it, so
// that the frame, not the client area, gets the size asked for.
void PlaceOuterTwips(QWidget* window, const QRect& outer);

}  // namespace window_frame
