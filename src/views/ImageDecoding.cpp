#include "views/ImageDecoding.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "winkit/GdiplusSession.h"
#include "base/MemoryStream.h"
#include "views/ByteFields.h"
#include "views/GdiplusPixels.h"
#include "views/GifCheck.h"
#include "views/IconCheck.h"
#include "views/ImageFrameSize.h"
#include "views/ImageFrames.h"
#include "views/ImageOrientation.h"
#include "views/MetafileCheck.h"
#include "winkit/Image.h"

namespace views {

namespace {

struct StreamRelease {
    void operator()(IStream* stream) const { stream->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, StreamRelease>;

namespace flat = Gdiplus::DllExports;

// GDI+'s format and frame identifiers, written out: the library that defines
// them is bound at run time, and its import library carries functions only.
constexpr GUID IMAGE_FORMAT_GIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID FRAME_DIMENSION_TIME = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

// It also disposes of bitmaps, which the flat API treats as images.
struct PictureDispose {
    void operator()(Gdiplus::GpImage* picture) const { flat::GdipDisposeImage(picture); }
};
using PicturePtr = std::unique_ptr<Gdiplus::GpImage, PictureDispose>;

struct GraphicsDelete {
    void operator()(Gdiplus::GpGraphics* graphics) const { flat::GdipDeleteGraphics(graphics); }
};
using GraphicsPtr = std::unique_ptr<Gdiplus::GpGraphics, GraphicsDelete>;

// Whether a palette entry has an alpha below 255. A palette that cannot be read counts as opaque.
bool PaletteHasAlpha(Gdiplus::GpImage* picture) {
    INT size = 0;
    if (flat::GdipGetImagePaletteSize(picture, &size) != Gdiplus::Ok || size <= 0)
        return false;
    // The size is in bytes and covers the header together with its variable number of entries,
    // hence raw storage instead of a ColorPalette object.
    std::vector<BYTE> storage(static_cast<size_t>(size));
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(storage.data());
    if (flat::GdipGetImagePalette(picture, palette, size) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < palette->Count; ++i) {
        // Entries are ARGB values with alpha in the top byte: 0x00FFFFFF is transparent,
        // 0xFF000000 is opaque black.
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
    // An indexed format has no alpha flag of its own; a transparent GIF colour, for instance,
    // shows only in the palette.
    return Gdiplus::IsIndexedPixelFormat(format) && PaletteHasAlpha(picture);
}

// Metafiles: drawn at their size over a transparent background.
bool DrawMetafile(Gdiplus::GpImage* picture, winkit::Image& image) {
    Gdiplus::GpBitmap* target = nullptr;
    // The GDI+ bitmap lies directly over the DIB's memory, so what is drawn needs no copying back;
    // the DIB must outlive it.
    if (flat::GdipCreateBitmapFromScan0(image.Width(), image.Height(), image.Pitch(),
                                        PixelFormat32bppPARGB, image.Bits(), &target) != Gdiplus::Ok)
        return false;
    PicturePtr targetOwner(target);
    Gdiplus::GpGraphics* graphics = nullptr;
    if (flat::GdipGetImageGraphicsContext(target, &graphics) != Gdiplus::Ok)
        return false;
    // Declared after targetOwner and so destroyed before it: the graphics goes while its bitmap
    // still exists.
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
    // Both sides shrink by the square root of the excess, which keeps the proportions. For 16384 x
    // 16384 the ratio is 0.25 and the scale 0.5, giving 8192 x 8192; the lower bound of 1 keeps a
    // very thin picture from losing a side.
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

// The number of frames of a GIF animation; 1 for other pictures. (Some GDI+
// implementations count a multi-page TIFF's pages as frames in time too.)
UINT TimeFrameCount(Gdiplus::GpImage* picture) {
    GUID format = {};
    if (flat::GdipGetImageRawFormat(picture, &format) != Gdiplus::Ok ||
        !IsEqualGUID(format, IMAGE_FORMAT_GIF))
        return 1;
    GUID time = FRAME_DIMENSION_TIME;
    UINT count = 0;
    if (flat::GdipImageGetFrameCount(picture, &time, &count) != Gdiplus::Ok || count == 0)
        return 1;
    return count;
}

// Each frame's delay in hundredths of a second, as the file gives it; 0 for
// frames it gives none for.
std::vector<long> FrameDelays(Gdiplus::GpImage* picture, size_t count) {
    std::vector<long> delays(count, 0);
    UINT size = 0;
    if (flat::GdipGetPropertyItemSize(picture, PropertyTagFrameDelay, &size) != Gdiplus::Ok ||
        size < sizeof(Gdiplus::PropertyItem))
        return delays;
    std::vector<BYTE> storage(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(storage.data());
    if (flat::GdipGetPropertyItem(picture, PropertyTagFrameDelay, size, item) != Gdiplus::Ok ||
        !item->value)
        return delays;
    const auto* given = static_cast<const LONG*>(item->value);
    size_t givenCount = std::min<size_t>(count, item->length / sizeof(LONG));
    for (size_t i = 0; i < givenCount; ++i)
        delays[i] = given[i];
    return delays;
}

// An animation: its frames, composed by GDI+ at the picture's size, within
// the bounds of held frames; the first is also put into `image`.
bool DecodeFrames(Gdiplus::GpBitmap* bitmap, UINT count, winkit::Image& image, ImageFrames& frames) {
    unsigned long long framePixels =
        std::max(1ull, static_cast<unsigned long long>(image.Width()) * image.Height());
    size_t keep = static_cast<size_t>(
        std::min<unsigned long long>({count, MAX_ANIMATION_FRAMES, MAX_RASTER_PIXELS / framePixels}));
    std::vector<long> delays = FrameDelays(bitmap, keep);
    size_t bytes = static_cast<size_t>(image.Pitch()) * static_cast<size_t>(image.Height());
    GUID time = FRAME_DIMENSION_TIME;
    for (size_t i = 0; i < keep; ++i) {
        // A frame that cannot be decoded ends the animation.
        if (flat::GdipImageSelectActiveFrame(bitmap, &time, static_cast<UINT>(i)) != Gdiplus::Ok)
            break;
        std::vector<BYTE> pixels(bytes);
        if (!CopyBitmapPixels(bitmap, image.Width(), image.Height(), image.Pitch(), true, pixels.data()))
            break;
        frames.Add(std::move(pixels), FrameDelayMs(delays[i]));
    }
    bool shown = frames.Show(0, image);
    if (frames.Count() < 2)
        frames.Clear();
    return shown;
}

bool DecodeStream(IStream* stream, winkit::Image& image, ImageFrames* frames) {
    Gdiplus::GpImage* loaded = nullptr;
    if (flat::GdipLoadImageFromStream(stream, &loaded) != Gdiplus::Ok || !loaded)
        return false;
    PicturePtr picture(loaded);
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    if (flat::GdipGetImageType(loaded, &type) != Gdiplus::Ok)
        return false;
    UINT frameCount = type == Gdiplus::ImageTypeBitmap ? TimeFrameCount(loaded) : 1;
    if (type == Gdiplus::ImageTypeBitmap && frameCount == 1)
        TurnUpright(loaded);
    UINT width = 0, height = 0;
    if (flat::GdipGetImageWidth(loaded, &width) != Gdiplus::Ok ||
        flat::GdipGetImageHeight(loaded, &height) != Gdiplus::Ok || width > INT_MAX || height > INT_MAX)
        return false;
    if (type == Gdiplus::ImageTypeBitmap) {
        auto* bitmap = static_cast<Gdiplus::GpBitmap*>(loaded);
        // Later frames of an animation may be transparent where the first is not.
        bool animated = frames && frameCount > 1;
        bool alpha = animated || HasTransparency(loaded);
        if (!image.Create(static_cast<int>(width), static_cast<int>(height), alpha ? 32 : 24, alpha))
            return false;
        if (animated)
            return DecodeFrames(bitmap, frameCount, image, *frames);
        if (!CopyBitmapPixels(bitmap, image.Width(), image.Height(), image.Pitch(), alpha, image.Bits()))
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

// A stream over the bytes; of a GIF with more frames than are held, over
// its leading part with those frames only, closed by a trailer.
IStream* PictureStream(const void* bytes, size_t size) {
    if (!bytes || size == 0)
        return nullptr;
    size_t length = GifLengthWithinFrames(bytes, size, MAX_ANIMATION_FRAMES, MAX_RASTER_PIXELS);
    if (length == size)
        return CreateMemoryStream(bytes, size);
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::vector<unsigned char> leading(p, p + length);
    leading.push_back(0x3B);  // GIF trailer
    return CreateMemoryStream(leading.data(), leading.size());
}

}  // namespace

bool DecodeImage(const void* bytes, size_t size, winkit::Image& image, ImageFrames* frames) {
    image.Destroy();
    if (frames)
        frames->Clear();
    if (!EnhancedMetafileFramingSound(bytes, size) || !WindowsMetafileFramingSound(bytes, size) ||
        !IconFramesWithinSize(bytes, size) || !GifImagesSound(bytes, size))
        return false;
    // Damaged pictures make decoders seek past the end; this stream's reads
    // stop there.
    StreamPtr stream(PictureStream(bytes, size));
    if (!stream || !RasterSizeAcceptable(bytes, size, stream.get()))
        return false;
    gdipdev::GdiplusUse gdiplus;
    bool decoded = gdiplus.Acquired() && DecodeStream(stream.get(), image, frames);
    if (!decoded) {
        image.Destroy();
        if (frames)
            frames->Clear();
    }
    return decoded;
}

}  // namespace views
