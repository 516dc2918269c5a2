#include "memo/hyper/picture_file.h"

#include <QFile>
#include <QImageReader>
#include <cstring>

#include "common/platform/metafile/metafile.h"
#include "common/platform/ui/twips.h"

namespace {

QImage MetafileImage(const QString& path) {
    const double dotsPerInch = 1440.0 / twips::TwipsPerPixel();
    const metafile::Raster raster = metafile::RasterizeFile(path, dotsPerInch);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.peek(6);
    file.close();
    // Qt reads no metafile. The bytes decide, not the name: a bitmap saved
    // as ".wmf" still shows, and what neither reader takes is refused.
    if (LooksLikeMetafile(head)) return MetafileImage(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
