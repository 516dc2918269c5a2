// A hyper memo picture from arbitrary bytes, read the way the window reads
// it (ReadPictureFile on a file holding them): bitmaps and icons through
// Qt's readers, anything that starts like a metafile through the metafile
// rasteriser. Whatever comes back is either nothing or a picture that
// agrees with the bytes: of the shape Qt reads from them in memory, or, for
// a metafile, within the rasteriser's caps.
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/platform/metafile/metafile.h"
#include "memo/hyper/picture_file.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "picture invariant broken at line %d\n", line);
    std::abort();
}

// Written per input, so kept in memory when the system offers a folder there.
QString ScratchPath() {
    const QString shm = QStringLiteral("/dev/shm");
    const QString folder = QDir(shm).exists() ? shm : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("kanvo-picture-fuzz-%1.bmp").arg(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt finds its image reader plugins through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = ScratchPath();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Check(file.write(bytes) == bytes.size());
    }
    const QImage image = ReadPictureFile(path);
    if (image.isNull()) return 0;
    Check(image.width() > 0 && image.height() > 0);
    if (LooksLikeMetafile(bytes.first(std::min<qsizetype>(6, bytes.size())))) {
        Check(image.width() <= metafile::kMaxSide && image.height() <= metafile::kMaxSide);
        Check(qint64(image.width()) * image.height() <= metafile::kMaxPixels);
        return 0;
    }
    // Qt reads a file and the same bytes in memory alike, but for pixels it
    // never finds (a pixel offset past the end is seeked to in a file and
    // refused in memory): the picture's shape is what must agree.
    const QImage fromMemory = QImage::fromData(bytes);
    if (!fromMemory.isNull()) {
        Check(image.size() == fromMemory.size() && image.format() == fromMemory.format());
    }
    return 0;
}
