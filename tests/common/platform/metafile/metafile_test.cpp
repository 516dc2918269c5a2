/*
 * Rasterizes Windows metafiles built in memory, then from disk, and checks the size, chosen pixels
 * and refusals. The fixture builds the bytes, Rasterize turns them into a width, a height and a
 * flat pixel array, and PixelAt picks single pixels out of it. NaturalExtent is tested on its own
 * because the size limits are plain arithmetic that needs no picture. Success and the size are
 * asserted before pixels are read, since a refused picture has an empty array.
 */
#include "common/platform/metafile/metafile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/wmf_fixture.h"

namespace {

// Rows lie one after another with no padding, so in a raster 192 wide the pixel (144, 48) is at 48
// * 192 + 144 = 9360. Nothing checks the range here: the caller must know that the point lies
// inside.
std::uint32_t PixelAt(const metafile::Raster& raster, int x, int y) {
    return raster.pixels[std::size_t(y) * std::size_t(raster.width) + std::size_t(x)];
}

// Opaque colours as 0xAARRGGBB; the comparisons are exact, so alpha has to match too.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

TEST(Metafile, PlaceableMetafileIsDrawnAtItsBoundingBoxSize) {
    struct Case {
        double dpi;
        int width, height;
    };
    // The box measures two inches by one, so the size follows the resolution: 2 * 96 = 192 by 96,
    // half of that at 48 dpi and double at 192.
    for (const Case c : {Case{96, 192, 96}, Case{48, 96, 48}, Case{192, 384, 192}}) {
        SCOPED_TRACE(c.dpi);
        const auto raster = metafile::Rasterize(wmf_fixture::RedSquareBlueDiamond(), c.dpi);
        ASSERT_TRUE(raster.ok()) << raster.error.toStdString();
        ASSERT_EQ(raster.width, c.width);
        ASSERT_EQ(raster.height, c.height);
        ASSERT_EQ(raster.pixels.size(), std::size_t(c.width * c.height));
        // Each shape fills a square as wide as the picture is high. At 96 dpi half is 48, which
        // puts the centres at x = 48 and x = 192 - 48 = 144.
        const int half = c.height / 2;
        EXPECT_EQ(PixelAt(raster, half, half), kRed);             // the square's centre
        EXPECT_EQ(PixelAt(raster, 2, 2), kRed);                   // its corner
        EXPECT_EQ(PixelAt(raster, c.width - half, half), kBlue);  // the diamond's centre
        EXPECT_EQ(PixelAt(raster, c.width - 2, 2), kWhite);       // outside its edges
        EXPECT_EQ(PixelAt(raster, c.width - 2, c.height - 2), kWhite);
    }
}

TEST(Metafile, PlainMetafileTakesItsUnitsAsTwips) {
    wmf_fixture::Builder b;
    b.WindowOrg(0, 0);
    // A twip is 1/1440 inch, so 2880 by 1440 is two inches by one, or 192 by 96 pixels at 96 dpi.
    b.WindowExt(2880, 1440);
    b.SolidFill(0x00FF00);
    b.Rectangle(0, 0, 2880, 1440);
    const auto raster = metafile::Rasterize(b.Plain(), 96);
    ASSERT_TRUE(raster.ok()) << raster.error.toStdString();
    EXPECT_EQ(raster.width, 192);
    EXPECT_EQ(raster.height, 96);
    EXPECT_EQ(PixelAt(raster, 96, 48), 0xFF00FF00u);
}

TEST(Metafile, NaturalExtentKeepsTheRasterWithinItsCaps) {
    struct Case {
        const char* name;
        double wide, high, perInch;
        int width, height;
    };
    // One unit of 1440 per inch is 96 / 1440 = 0.07 pixel and still gets a whole one. In the thin
    // case the width of 3,145,632 shrinks to 2048, which leaves the height under a pixel, so it is
    // raised to 1. In the rounding case 1410 by 744 is 1,049,040 pixels; both fractions are
    // dropped after scaling, as rounding up would restore the size that was too large.
    const Case cases[] = {
        {"two inches by one", 2000, 1000, 1000, 192, 96},
        {"negative box", -2000, -1000, 1000, 192, 96},
        {"smaller than a pixel", 1, 1, 1440, 1, 1},
        {"huge square", 32767, 32767, 1, 1024, 1024},
        {"huge and thin", 32767, 10, 1, 2048, 1},
        {"rounding would pass the cap", 1410, 744, 96, 1409, 743},
        {"no units per inch", 2000, 1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto extent = metafile::NaturalExtent(c.wide, c.high, c.perInch, 96);
        EXPECT_EQ(extent.width, c.width);
        EXPECT_EQ(extent.height, c.height);
        // Widened before multiplying, so that a broken cap shows up as a large number and not as
        // an int overflow.
        EXPECT_LE(qint64(extent.width) * extent.height, metafile::kMaxPixels);
    }
}

TEST(Metafile, HugeDeclaredBoxIsDrawnCapped) {
    wmf_fixture::Builder b;
    b.WindowOrg(0, 0);
    b.WindowExt(32000, 32000);
    b.SolidFill(0x0000FF);
    b.Rectangle(0, 0, 32000, 32000);
    // The box spans 64000 units, more than a signed 16-bit number holds, and at one unit per inch
    // it would be 6,144,000 pixels a side.
    const auto raster = metafile::Rasterize(b.Placeable(-32000, -32000, 32000, 32000, 1), 96);
    ASSERT_TRUE(raster.ok()) << raster.error.toStdString();
    EXPECT_LE(raster.width, metafile::kMaxSide);
    EXPECT_LE(qint64(raster.width) * raster.height, metafile::kMaxPixels);
}

TEST(Metafile, BadBytesAreRefusedWithAReason) {
    const QByteArray good = wmf_fixture::RedSquareBlueDiamond();
    // Writing to this copy detaches it, so the cuts taken from good below still come from an
    // intact picture.
    QByteArray hugeRecord = good;
    // The first record after the headers (22 + 18 bytes) claims 2^31 words.
    hugeRecord[40] = 0;
    hugeRecord[41] = 0;
    hugeRecord[42] = 0;
    // The size is little-endian, so 00 00 00 80 reads as 0x80000000. Counted in bytes that is
    // 2^32, which wraps to 0 in 32 bits.
    hugeRecord[43] = char(0x80);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", QByteArray("this is not a picture\r\n")},
        {"placeable header only", good.left(22)},
        {"cut inside the header", good.left(30)},
        {"random bytes", QByteArray(300, char(0xA5))},
        {"record larger than the file", hugeRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto raster = metafile::Rasterize(c.bytes, 96);
        EXPECT_FALSE(raster.ok());
        // A refusal hands back no partly drawn picture.
        EXPECT_TRUE(raster.pixels.empty());
    }
}

TEST(Metafile, FilesAreReadOrRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("絵 1.wmf"));
    ASSERT_TRUE(wmf_fixture::WriteFile(good, wmf_fixture::RedSquareBlueDiamond()));
    EXPECT_TRUE(metafile::RasterizeFile(good).ok());

    EXPECT_FALSE(metafile::RasterizeFile(dir.filePath(QStringLiteral("missing.wmf"))).ok());

    // A sparse file: its size alone refuses it, before a byte is read.
    QFile big(dir.filePath(QStringLiteral("big.wmf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The file starts as a valid picture, so its content gives no reason to refuse it.
    ASSERT_TRUE(big.write(wmf_fixture::RedSquareBlueDiamond()) > 0);
    // One byte past the limit is the smallest size that has to fail.
    ASSERT_TRUE(big.resize(metafile::kMaxFileBytes + 1));
    big.close();
    const auto raster = metafile::RasterizeFile(big.fileName());
    EXPECT_FALSE(raster.ok());
    // The exact text shows that the size was the reason, not a failed parse of the padding.
    EXPECT_EQ(raster.error, QStringLiteral("the metafile is too large"));
}

}  // namespace
