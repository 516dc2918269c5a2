#pragma once

#include <QImage>
#include <QString>

// Reads a hyper memo picture or animation frame: bitmaps, device-independent
// bitmaps and icons through Qt's readers, Windows metafiles drawn at their
// natural size for the screen. A null image when the file cannot be read.
QImage ReadPictureFile(const QString& path);

// True when the bytes start like a Windows metafile (placeable or plain).
bool LooksLikeMetafile(const QByteArray& head);
