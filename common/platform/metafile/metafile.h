#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace metafile {

// The largest raster a metafile is drawn into, per side and in all: a
// metafile declares its own size, and a hostile one declares a huge one.
// Drawing time grows with the raster (a thick pen over a large picture
// takes seconds), and a picture in a hyper memo is at most a screen.
inline constexpr int kMaxSide = 2048;
inline constexpr qint64 kMaxPixels = qint64(1024) * 1024;
// Larger files are refused unread: a picture in a memo is never this big.
inline constexpr qint64 kMaxFileBytes = qint64(32) * 1024 * 1024;

// A metafile drawn at its natural size: width × height pixels, each
// 0xAARRGGBB (premultiplication is not needed: alpha is 0 or 255).
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    QString error;  // empty when the picture was drawn
    bool ok() const { return error.isEmpty(); }
};

// The size a picture unitsWide × unitsHigh is drawn at, in pixels at
// dotsPerInch, scaled down to the caps keeping its aspect.
struct Extent {
    int width = 0;
    int height = 0;
};
Extent NaturalExtent(double unitsWide, double unitsHigh, double unitsPerInch, double dotsPerInch);

// Draws the metafile in bytes through libwmf on a white background. The
// library needs its PostScript fonts (fonts-urw-base35) even for a picture
// without text, and refuses every metafile without them. An
// error (not a metafile, truncated, refused by the library, too large a
// file) leaves the raster empty with the reason.
Raster Rasterize(const QByteArray& bytes, double dotsPerInch = 96.0);

// The same for a file.
Raster RasterizeFile(const QString& path, double dotsPerInch = 96.0);

}  // namespace metafile
