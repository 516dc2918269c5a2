#include "common/platform/metafile/metafile.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
// The library's own copy of gd: the layout of the image it hands back.
#include <libwmf/gd/gd.h>
}

namespace metafile {
namespace {

// A metafile that takes longer than this to draw is given up: a picture in
// a window must not freeze it.
constexpr qint64 kMaxDrawMs = 3000;

QString ErrorText(wmf_error_t error) {
    switch (error) {
        case wmf_E_None:
            return {};
        case wmf_E_InsMem:
            return QStringLiteral("out of memory");
        case wmf_E_BadFile:
            return QStringLiteral("unreadable file");
        case wmf_E_BadFormat:
            return QStringLiteral("not a metafile, or a damaged one");
        case wmf_E_EOF:
            return QStringLiteral("the metafile ends too early");
        case wmf_E_DeviceError:
            return QStringLiteral("the drawing failed");
        case wmf_E_UserExit:
            return QStringLiteral("the metafile takes too long to draw");
        default:
            return QStringLiteral("the metafile library failed (%1)").arg(int(error));
    }
}

// The standard header names the largest record, and the library allocates
// that much before reading any: a hostile header asks for gigabytes. No
// record is larger than the file, so the claim is cut to the file's size.
void CapLargestRecord(QByteArray& bytes) {
    const bool placeable = bytes.startsWith(QByteArray::fromHex("d7cdc69a"));
    const qsizetype header = placeable ? 22 : 0;
    const qsizetype field = header + 12;
    if (bytes.size() < field + 4) return;
    std::uint32_t declared = 0;
    for (int i = 3; i >= 0; --i) declared = (declared << 8) | std::uint8_t(bytes[field + i]);
    const auto words = std::uint32_t((bytes.size() - header) / 2);
    if (declared <= words) return;
    for (int i = 0; i < 4; ++i) bytes[field + i] = char((words >> (8 * i)) & 0xFF);
}

int DrawStatus(void* context, float) {
    return static_cast<QElapsedTimer*>(context)->elapsed() > kMaxDrawMs ? 1 : 0;
}

// The image a session draws into is the caller's: the library neither
// frees it nor exports gd's own destructor, so this does what that does.
void DestroyImage(void* handle) {
    auto* image = static_cast<gdImage*>(handle);
    if (image == nullptr) return;
    if (image->pixels != nullptr) {
        for (int y = 0; y < image->sy; ++y) std::free(image->pixels[y]);
        std::free(image->pixels);
    }
    if (image->tpixels != nullptr) {
        if (image->_tpixels != nullptr) {
            std::free(image->_tpixels);
        } else {
            for (int y = 0; y < image->sy; ++y) std::free(image->tpixels[y]);
        }
        std::free(image->tpixels);
    }
    std::free(image->polyInts);
    std::free(image->style);
    if (image->clip != nullptr) {
        std::free(image->clip->list);
        std::free(image->clip);
    }
    std::free(image);
}

// Owns one libwmf session: every allocation libwmf makes for it, and the
// image it drew, go when the session does.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (api_ == nullptr) return;
        void* image = WMF_GD_GetData(api_)->gd_image;
        if (open_) wmf_mem_close(api_);
        wmf_api_destroy(api_);
        DestroyImage(image);
    }

    wmf_error_t Create() {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        const wmf_error_t error = wmf_api_create(&api_, flags, &options);
        if (error != wmf_E_None && api_ != nullptr) {
            wmf_api_destroy(api_);
            api_ = nullptr;
        }
        return error;
    }

    wmf_error_t Open(QByteArray& bytes) {
        const wmf_error_t error =
            wmf_mem_open(api_, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size()));
        open_ = error == wmf_E_None;
        return error;
    }

    wmfAPI* api() const { return api_; }

private:
    wmfAPI* api_ = nullptr;
    bool open_ = false;
};

}  // namespace

Extent NaturalExtent(double unitsWide, double unitsHigh, double unitsPerInch, double dotsPerInch) {
    if (!(unitsPerInch > 0) || !(dotsPerInch > 0)) return {};
    double width = std::abs(unitsWide) / unitsPerInch * dotsPerInch;
    double height = std::abs(unitsHigh) / unitsPerInch * dotsPerInch;
    if (!std::isfinite(width) || !std::isfinite(height)) return {};
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    double scale = std::min({1.0, kMaxSide / width, kMaxSide / height});
    const double pixels = width * scale * height * scale;
    if (pixels > double(kMaxPixels)) scale *= std::sqrt(double(kMaxPixels) / pixels);
    Extent extent{std::clamp(int(std::lround(width * scale)), 1, kMaxSide),
                  std::clamp(int(std::lround(height * scale)), 1, kMaxSide)};
    // Rounding both sides up can pass the cap by a row; whole pixels down cannot.
    if (qint64(extent.width) * extent.height > kMaxPixels) {
        extent.width = std::clamp(int(std::floor(width * scale)), 1, kMaxSide);
        extent.height = std::clamp(int(std::floor(height * scale)), 1, kMaxSide);
    }
    return extent;
}

Raster Rasterize(const QByteArray& input, double dotsPerInch) {
    Raster raster;
    if (input.size() > kMaxFileBytes) {
        raster.error = QStringLiteral("the metafile is too large");
        return raster;
    }
    QByteArray bytes = input;
    bytes.detach();
    CapLargestRecord(bytes);

    Session session;
    wmf_error_t error = session.Create();
    if (error == wmf_E_None) error = session.Open(bytes);
    wmfD_Rect bbox{};
    if (error == wmf_E_None) error = wmf_scan(session.api(), 0, &bbox);
    if (error != wmf_E_None) {
        raster.error = ErrorText(error);
        return raster;
    }

    // A placeable metafile's size comes from its bounding box and units per
    // inch; the library takes a plain one's logical units as twips.
    unsigned int wide = 0;
    unsigned int high = 0;
    error = wmf_display_size(session.api(), &wide, &high, dotsPerInch, dotsPerInch);
    if (error != wmf_E_None) {
        raster.error = ErrorText(error);
        return raster;
    }
    const Extent extent = NaturalExtent(wide, high, dotsPerInch, dotsPerInch);
    if (extent.width <= 0 || extent.height <= 0) {
        raster.error = QStringLiteral("the metafile has no size");
        return raster;
    }

    wmf_gd_t* device = WMF_GD_GetData(session.api());
    device->type = wmf_gd_image;
    device->width = unsigned(extent.width);
    device->height = unsigned(extent.height);
    device->bbox = bbox;

    QElapsedTimer clock;
    clock.start();
    wmf_status_function(session.api(), &clock, DrawStatus);
    error = wmf_play(session.api(), 0, &bbox);
    if (error != wmf_E_None || device->gd_image == nullptr) {
        raster.error = error != wmf_E_None ? ErrorText(error) : ErrorText(wmf_E_DeviceError);
        return raster;
    }
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (pixels == nullptr) {
        raster.error = ErrorText(wmf_E_DeviceError);
        return raster;
    }

    // The library draws true-colour pixels with a 7-bit transparency on top
    // (0 opaque, 127 clear); shown over white, as a metafile is on a page.
    raster.width = extent.width;
    raster.height = extent.height;
    raster.pixels.resize(std::size_t(extent.width) * std::size_t(extent.height));
    for (std::size_t i = 0; i < raster.pixels.size(); ++i) {
        const auto pixel = std::uint32_t(pixels[i]);
        const std::uint32_t clear = (pixel >> 24) & 0x7F;
        std::uint32_t rgb = pixel & 0xFFFFFF;
        if (clear != 0) {
            std::uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const std::uint32_t c = (rgb >> shift) & 0xFF;
                mixed |= ((c * (127 - clear) + 255 * clear) / 127) << shift;
            }
            rgb = mixed;
        }
        raster.pixels[i] = 0xFF000000u | rgb;
    }
    return raster;
}

Raster RasterizeFile(const QString& path, double dotsPerInch) {
    Raster raster;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        raster.error = file.errorString();
        return raster;
    }
    if (file.size() > kMaxFileBytes) {
        raster.error = QStringLiteral("the metafile is too large");
        return raster;
    }
    return Rasterize(file.readAll(), dotsPerInch);
}

}  // namespace metafile
