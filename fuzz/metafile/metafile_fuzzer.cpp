// Draws arbitrary bytes as a Windows metafile and checks what must always
// hold: a refused file leaves no raster, a drawn one stays within the caps
// and is opaque. The library itself is not instrumented; a crash inside it
// still stops the run with the input.
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/platform/metafile/metafile.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "metafile invariant broken at line %d\n", line);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const metafile::Raster raster = metafile::Rasterize(bytes, 96.0);
    if (!raster.ok()) {
        Check(raster.pixels.empty() && raster.width == 0 && raster.height == 0);
        return 0;
    }
    Check(raster.width >= 1 && raster.width <= metafile::kMaxSide);
    Check(raster.height >= 1 && raster.height <= metafile::kMaxSide);
    Check(qint64(raster.width) * raster.height <= metafile::kMaxPixels);
    Check(raster.pixels.size() == std::size_t(raster.width) * std::size_t(raster.height));
    for (std::uint32_t pixel : raster.pixels) Check((pixel >> 24) == 0xFF);
    return 0;
}
