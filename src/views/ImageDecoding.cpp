#include "views/ImageDecoding.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "TvPdfViewer/utils/MemoryStream.h"
#include "views/ByteFields.h"
#include "views/GifCheck.h"
#include "views/IconCheck.h"
#include "views/ImageFrameSize.h"
#include "views/MetafileCheck.h"
#include "winkit/Image.h"

namespace views {

namespace {

// GDI+ is started for each decode: the decoded picture is a plain GDI bitmap,
// so nothing of GDI+ is needed afterwards.
class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession() {
        if (started_)
            Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool Started() const { return started_; }

private:
    ULONG_PTR token_ = 0;
    bool started_ = false;
};

struct StreamRelease {
    void operator()(IStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, StreamRelease>;

namespace flat = Gdiplus::DllExports;

struct PictureDispose {
    void operator()(Gdiplus::GpImage* picture) const { flat::GdipDisposeImage(picture); }
};
using PicturePtr = std::unique_ptr<Gdiplus::GpImage, PictureDispose>;

struct GraphicsDelete {
    void operator()(Gdiplus::GpGraphics* graphics) const { flat::GdipDeleteGraphics(graphics); }
};
using GraphicsPtr = std::unique_ptr<Gdiplus::GpGraphics, GraphicsDelete>;

bool PaletteHasAlpha(Gdiplus::GpImage* picture) {
    INT size = 0;
    if (flat::GdipGetImagePaletteSize(picture, &size) != Gdiplus::Ok || size <= 0)
        return false;
    std::vector<BYTE> storage(static_cast<size_t>(size));
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(storage.data());
    if (flat::GdipGetImagePalette(picture, palette, size) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < palette->Count; ++i) {
        if ((palette->Entries[i] >> 24) != 0xFF)
            return true;
    }
    return false;
}

bool HasTransparency(Gdiplus::GpImage* picture) {
    Gdiplus::PixelFormat format = 0;
    if (flat::GdipGetImagePixelFormat(picture, &format) != Gdiplus::Ok)
        return false;
    if (Gdiplus::IsAlphaPixelFormat(format))
        return true;
    return Gdiplus::IsIndexedPixelFormat(format) && PaletteHasAlpha(picture);
}

// Raster pictures: GDI+ converts the pixels straight into the DIB's memory.
bool CopyBitmapPixels(Gdiplus::GpBitmap* bitmap, winkit::Image& image) {
    Gdiplus::BitmapData data = {};
    data.Width = static_cast<UINT>(image.Width());
    data.Height = static_cast<UINT>(image.Height());
    data.Stride = image.Pitch();
    data.PixelFormat = image.HasAlpha() ? PixelFormat32bppPARGB : PixelFormat24bppRGB;
    data.Scan0 = image.Bits();
    Gdiplus::Rect all(0, 0, image.Width(), image.Height());
    if (flat::GdipBitmapLockBits(bitmap, &all,
                                 Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                 data.PixelFormat, &data) != Gdiplus::Ok)
        return false;
    return flat::GdipBitmapUnlockBits(bitmap, &data) == Gdiplus::Ok;
}

// Metafiles: drawn at their size over a transparent background.
bool DrawMetafile(Gdiplus::GpImage* picture, winkit::Image& image) {
    Gdiplus::GpBitmap* target = nullptr;
    if (flat::GdipCreateBitmapFromScan0(image.Width(), image.Height(), image.Pitch(),
                                        PixelFormat32bppPARGB, image.Bits(), &target) != Gdiplus::Ok)
        return false;
    PicturePtr targetOwner(target);
    Gdiplus::GpGraphics* graphics = nullptr;
    if (flat::GdipGetImageGraphicsContext(target, &graphics) != Gdiplus::Ok)
        return false;
    GraphicsPtr graphicsOwner(graphics);
    return flat::GdipDrawImageRectI(graphics, picture, 0, 0, image.Width(), image.Height()) ==
           Gdiplus::Ok;
}

// A metafile's size is only what its header claims: one claiming a picture
// of gigabytes is drawn smaller, in proportion, within this many pixels.
constexpr double MAX_METAFILE_PIXELS = 64.0 * 1024 * 1024;

void FitMetafileRaster(UINT& width, UINT& height) {
    double pixels = static_cast<double>(width) * height;
    if (pixels <= MAX_METAFILE_PIXELS)
        return;
    double scale = sqrt(MAX_METAFILE_PIXELS / pixels);
    width = static_cast<UINT>(std::max(1.0, floor(width * scale)));
    height = static_cast<UINT>(std::max(1.0, floor(height * scale)));
}

// A raster picture's size is known before GDI+ decodes it whole: a PNG's
// from its header's bytes, the formats whose decoders read only headers on
// opening from those (GIF's sizes are checked with its images).
bool RasterSizeAcceptable(const void* bytes, size_t size, IStream* stream) {
    uint32_t pngWidth = 0, pngHeight = 0;
    if (PngHeaderSize(static_cast<const unsigned char*>(bytes), size, &pngWidth, &pngHeight))
        return static_cast<unsigned long long>(pngWidth) * pngHeight <= MAX_RASTER_PIXELS;
    UINT width = 0, height = 0;
    if (!SizeReadableFromHeaders(bytes, size) || !ReadFirstFrameSize(stream, &width, &height))
        return true;
    return static_cast<unsigned long long>(width) * height <= MAX_RASTER_PIXELS;
}

bool DecodeStream(IStream* stream, winkit::Image& image) {
    Gdiplus::GpImage* loaded = nullptr;
    if (flat::GdipLoadImageFromStream(stream, &loaded) != Gdiplus::Ok || !loaded)
        return false;
    PicturePtr picture(loaded);
    UINT width = 0, height = 0;
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    if (flat::GdipGetImageWidth(loaded, &width) != Gdiplus::Ok ||
        flat::GdipGetImageHeight(loaded, &height) != Gdiplus::Ok ||
        flat::GdipGetImageType(loaded, &type) != Gdiplus::Ok || width > INT_MAX || height > INT_MAX)
        return false;
    if (type == Gdiplus::ImageTypeBitmap) {
        bool alpha = HasTransparency(loaded);
        if (!image.Create(static_cast<int>(width), static_cast<int>(height), alpha ? 32 : 24,
                          alpha) ||
            !CopyBitmapPixels(static_cast<Gdiplus::GpBitmap*>(loaded), image))
            return false;
        // Formats with an alpha channel often carry fully opaque pictures.
        image.DropAlphaIfOpaque();
        return true;
    }
    if (type == Gdiplus::ImageTypeMetafile) {
        FitMetafileRaster(width, height);
        return image.Create(static_cast<int>(width), static_cast<int>(height), 32, true) &&
               DrawMetafile(loaded, image);
    }
    return false;
}

}  // namespace

bool DecodeImage(const void* bytes, size_t size, winkit::Image& image) {
    image.Destroy();
    if (!EnhancedMetafileFramingSound(bytes, size) || !WindowsMetafileFramingSound(bytes, size) ||
        !IconFramesWithinSize(bytes, size) || !GifImagesSound(bytes, size))
        return false;
    // Damaged pictures make decoders seek past the end; this stream's reads
    // stop there.
    StreamPtr stream(bytes && size > 0 ? CreateMemoryStream(bytes, size) : nullptr);
    if (!stream || !RasterSizeAcceptable(bytes, size, stream.get()))
        return false;
    GdiplusSession gdiplus;
    bool decoded = gdiplus.Started() && DecodeStream(stream.get(), image);
    if (!decoded)
        image.Destroy();
    return decoded;
}

}  // namespace views
