#include "memo/hyper/picture_file.h"

#include <QFile>
#include <QImageReader>
#include <cstring>

#include "common/platform/metafile/metafile.h"
#include "common/platform/ui/twips.h"
#include "common/regular_file.h"

namespace {

QImage MetafileImage(QFile* file) {
    if (file->size() > metafile::kMaxFileBytes) return {};
    const double dotsPerInch = 1440.0 / twips::TwipsPerPixel();
    const metafile::Raster raster = metafile::Rasterize(file->readAll(), dotsPerInch);
    if (!raster.ok()) return {};
    QImage image(raster.width, raster.height, QImage::Format_RGB32);
    for (int y = 0; y < raster.height; ++y) {
        std::memcpy(image.scanLine(y), raster.pixels.data() + std::size_t(y) * raster.width,
                    std::size_t(raster.width) * sizeof(std::uint32_t));
    }
    return image;
}

}  // namespace

bool LooksLikeMetafile(const QByteArray& head) {
    if (head.startsWith(QByteArray::fromHex("d7cdc69a"))) return true;
    // The standard header: kept in a file or in memory (1 or 2), nine words
    // long, version 1.0 or 3.0.
    return head.size() >= 6 && (head[0] == 1 || head[0] == 2) && head[1] == 0 && head[2] == 9 &&
           head[3] == 0 && head[4] == 0 && (head[5] == 1 || head[5] == 3);
}

QImage ReadPictureFile(const QString& path) {
    if (path.isEmpty()) return {};
    // The name comes from a memo's text: a pipe there would block the window
    // for good, so only a regular file is opened, and read from that opening.
    QFile file;
    if (!regular_file::OpenForReading(&file, path)) return {};
    const QByteArray head = file.peek(6);
    // Qt reads no metafile. The bytes decide, not the name: a bitmap saved
    // as ".wmf" still shows, and what neither reader takes is refused.
    if (LooksLikeMetafile(head)) return MetafileImage(&file);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
