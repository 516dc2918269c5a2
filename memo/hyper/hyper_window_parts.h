#pragma once

// What the hyper memo window's source files share: the design constants of
// its controls and the small conversions between them and the record.

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>

#include "common/platform/ui/twips.h"
#include "memo/hyper/core/hyper_record.h"
#include "memo/hyper/hyper_window.h"
#include "memo/hyper/picture_file.h"

namespace hyper_window_parts {

constexpr quint32 kTextAreaColour = 0xC0C0C0;
constexpr quint32 kMarkerColour = 0xFF0000;
// Where the free marker and the free picture slot wait beside the text.
constexpr int kStagedMarkerTop = 1440;
constexpr int kStagedPictureTopViewing = 2760;
constexpr int kPictureSize = 1215;
constexpr int kStagedPictureTop = 3120;

inline void SetColours(QWidget* widget, quint32 text, quint32 background) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, vbcolor::ToColor(text));
    palette.setColor(QPalette::Window, vbcolor::ToColor(background));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Moves an auto-sized control so its top left is at the twips point.
inline void MoveTo(QWidget* widget, double left, double top) {
    widget->move(twips::ToPixels(qRound(left)), twips::ToPixels(qRound(top)));
}

inline QImage ReadPicture(const QString& file) {
    const QString path = HyperPicturePath(file);
    if (path.isEmpty()) return {};
    return ReadPictureFile(path);
}

// A marker as the record writes it: place, font, colour and caption.
inline hyper::LabelItem MarkerItem(const QLabel* marker) {
    const QRect at = twips::GeometryInTwips(marker);
    hyper::LabelItem item;
    item.top = at.top();
    item.left = at.left();
    const QFont font = marker->font();
    item.fontName = font.family();
    item.fontSize = font.pointSizeF();
    item.bold = font.bold();
    item.underline = font.underline();
    item.italic = font.italic();
    item.strike = font.strikeOut();
    item.colour = vbcolor::FromColor(marker->palette().color(QPalette::WindowText));
    item.caption = marker->text();
    return item;
}

}  // namespace hyper_window_parts
