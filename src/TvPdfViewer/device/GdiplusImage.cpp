// Images of the GDI+ device: pixmaps turned into GDI+ bitmaps and drawn
// into the parallelogram their matrix gives.
#include <cmath>
#include <cstring>

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace gdipdev {
namespace {

constexpr float RECTILINEAR_EPSILON = 1.0f / (1 << 23);

// Copies the pixmap's samples (BGR with alpha, BGR, or alpha only) into the
// locked rows of the bitmap as premultiplied BGRA.
void CopySamples(fz_pixmap* pix, const float* tint, Gdiplus::BitmapData* data) {
    BYTE t[3] = {0, 0, 0};
    // The tint arrives as RGB but the bitmap stores BGR, hence the reversed index. Without a tint
    // the loop does not run and t stays black.
    for (int i = 0; tint && i < 3; i++)
        t[2 - i] = static_cast<BYTE>(std::lround(fz_clamp(tint[i], 0.0f, 1.0f) * 255));
    for (int y = 0; y < pix->h; y++) {
        const unsigned char* s = pix->samples + static_cast<size_t>(y) * pix->stride;
        // The row offset is computed signed because GDI+ may report a negative stride for a bitmap
        // stored bottom-up.
        BYTE* d = static_cast<BYTE*>(data->Scan0) + static_cast<ptrdiff_t>(y) * data->Stride;
        // Four components are taken to be premultiplied BGRA already, the bitmap's own layout, so
        // whole rows are copied. Only w * 4 bytes are copied, since the two strides may differ.
        if (pix->n == 4) {
            memcpy(d, s, static_cast<size_t>(pix->w) * 4);
            continue;
        }
        for (int x = 0; x < pix->w; x++, d += 4) {
            if (pix->n == 1) {
                BYTE a = *s++;
                // Adding 127 before the division rounds to nearest: tint 200 under alpha 128 is
                // 25600 / 255, about 100.4, and gives 100. At alpha 0 all four bytes become 0, as
                // premultiplied pixels require.
                d[0] = static_cast<BYTE>((t[0] * a + 127) / 255);
                d[1] = static_cast<BYTE>((t[1] * a + 127) / 255);
                d[2] = static_cast<BYTE>((t[2] * a + 127) / 255);
                d[3] = a;
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 255;
                s += 3;
            }
        }
    }
}

// True for turns by multiples of 90 degrees, mirrored or not: either b and c vanish (upright or
// upside down) or a and d do (lying on a side).
bool IsRectilinear(fz_matrix m) {
    return (std::fabs(m.b) < RECTILINEAR_EPSILON && std::fabs(m.c) < RECTILINEAR_EPSILON) ||
           (std::fabs(m.a) < RECTILINEAR_EPSILON && std::fabs(m.d) < RECTILINEAR_EPSILON);
}

// Sizes grow to the next whole pixel whatever their sign: 10.2 becomes 11 and -10.2 becomes -11,
// so a thin image never shrinks to nothing. Values within the epsilon become 0 first, otherwise
// rounding noise in b or c would turn into a skew of a whole pixel.
float AwayFromZero(float v) {
    if (std::fabs(v) < RECTILINEAR_EPSILON)
        return 0;
    return v > 0 ? std::ceil(v) : std::floor(v);
}

// Axis-aligned images land on whole pixels, so that neighbouring images
// neither overlap nor leave hairline gaps.
fz_matrix SnapToPixels(fz_matrix m) {
    if (!IsRectilinear(m))
        return m;
    m.a = AwayFromZero(m.a);
    m.b = AwayFromZero(m.b);
    m.c = AwayFromZero(m.c);
    m.d = AwayFromZero(m.d);
    // The origin goes to the nearest pixel while the extent grows: an image at 5.4 with width 10.2
    // ends up covering 5 to 16.
    m.e = std::floor(m.e + 0.5f);
    m.f = std::floor(m.f + 0.5f);
    return m;
}

// Whether all pixels of a pixmap with a colour space hold the same value.
bool IsUniform(fz_pixmap* pix) {
    // Each pixel is compared with the first one over all its components, alpha included, so equal
    // colours with different alpha do not count as uniform.
    size_t pixelSize = pix->n;
    for (int y = 0; y < pix->h; y++) {
        const unsigned char* row = pix->samples + static_cast<size_t>(y) * pix->stride;
        for (int x = 0; x < pix->w; x++) {
            if (memcmp(row + x * pixelSize, pix->samples, pixelSize) != 0)
                return false;
        }
    }
    return true;
}

// A pixmap of one colour at most two pixels high is a line or a dot: filled
// as a polygon it keeps sharp edges at any zoom.
bool FillUniformPixmap(fz_context* ctx, Device* dev, fz_pixmap* pix, fz_matrix ctm, float alpha) {
    // A false result means that nothing was drawn and the caller must take the bitmap route. The
    // limit on n keeps the colorant loop inside color[], and indexed samples are palette
    // positions, not colour values.
    if (pix->h > 2 || !pix->colorspace || fz_colorspace_is_indexed(ctx, pix->colorspace) || pix->n > FZ_MAX_COLORS ||
        !IsUniform(pix))
        return false;
    int colorants = pix->n - pix->alpha;
    float a = pix->alpha ? pix->samples[colorants] / 255.0f : 1.0f;
    float color[FZ_MAX_COLORS] = {};
    // MuPDF samples are premultiplied, so the alpha is divided out before the conversion: sample
    // 64 with alpha 128 gives 0.5. The cap at 1 absorbs rounding in the samples, and alpha 0 gives
    // 0 instead of a division by zero.
    for (int i = 0; i < colorants; i++)
        color[i] = a > 0 ? fz_min(pix->samples[i] / 255.0f / a, 1.0f) : 0.0f;
    float rgb[3];
    ToRgb(ctx, pix->colorspace, color, fz_default_color_params, rgb);
    auto channel = [](float v) { return static_cast<BYTE>(fz_clamp(v, 0.0f, 1.0f) * 255); };
    Gdiplus::SolidBrush brush(Gdiplus::Color(channel(a * alpha), channel(rgb[0]), channel(rgb[1]), channel(rgb[2])));
    Gdiplus::GraphicsPath* square = NewUnitSquarePath(ctm);
    if (square)
        dev->graphics->FillPath(&brush, square);
    delete square;
    return true;
}

// The fourth diagonal entry of the matrix scales the alpha channel and the others leave colour
// alone. At full opacity no matrix is set, which spares GDI+ the work per pixel.
void SetAlpha(Gdiplus::ImageAttributes* attrs, float alpha) {
    if (alpha >= 1.0f)
        return;
    Gdiplus::ColorMatrix cm = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha, 0}, {0, 0, 0, 0, 1}}};
    attrs->SetColorMatrix(&cm);
}

// The image shrunk once with the best filter: GDI+ samples sparsely when it
// shrinks in a single step.
Gdiplus::Bitmap* NewShrunkBitmap(Gdiplus::Bitmap* bitmap, int w, int h, double scale) {
    int sw = static_cast<int>(std::lround(w * scale)), sh = static_cast<int>(std::lround(h * scale));
    // A very thin image can round to zero pixels on one side, for example 2000 x 12 at scale 0.01.
    // The null result makes DrawBitmap draw the original directly.
    if (sw < 1 || sh < 1)
        return nullptr;
    auto* small = new Gdiplus::Bitmap(sw, sh, PixelFormat32bppPARGB);
    if (!small || small->GetLastStatus() != Gdiplus::Ok) {
        delete small;
        return nullptr;
    }
    Gdiplus::Graphics* g = NewBitmapGraphics(small, Gdiplus::Point(0, 0));
    if (g) {
        Gdiplus::ImageAttributes attrs;
        // Mirroring the image beyond its border keeps the filter from mixing transparent pixels
        // into the edges.
        attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        g->DrawImage(bitmap, Gdiplus::Rect(0, 0, sw, sh), 0, 0, w, h, Gdiplus::UnitPixel, &attrs);
        delete g;
    }
    return small;
}

}  // namespace

Gdiplus::GraphicsPath* NewUnitSquarePath(fz_matrix ctm) {
    // The corners go round the square in order; swapping two of them would make the polygon cross
    // itself. The caller deletes the path.
    fz_point p[4] = {fz_transform_point_xy(0, 0, ctm), fz_transform_point_xy(1, 0, ctm),
                     fz_transform_point_xy(1, 1, ctm), fz_transform_point_xy(0, 1, ctm)};
    Gdiplus::PointF pts[4];
    for (int i = 0; i < 4; i++)
        pts[i] = Gdiplus::PointF(p[i].x, p[i].y);
    auto* path = new Gdiplus::GraphicsPath();
    if (path)
        path->AddPolygon(pts, 4);
    return path;
}

Gdiplus::Bitmap* NewPixmapBitmap(fz_context* ctx, fz_pixmap* pix, const float* tint) {
    auto* bitmap = new Gdiplus::Bitmap(pix->w, pix->h, PixelFormat32bppPARGB);
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
        delete bitmap;
        return nullptr;
    }
    fz_pixmap* bgr = nullptr;
    // An alpha-only or four-component device BGR pixmap is used as it is, with an extra reference.
    // Other pixmaps with a colour space are converted first, and what is left ends in the blank
    // result below.
    if (!pix->colorspace && pix->n == 1)
        bgr = fz_keep_pixmap(ctx, pix);
    else if (pix->colorspace == fz_device_bgr(ctx) && pix->n == 4)
        bgr = fz_keep_pixmap(ctx, pix);
    else if (pix->colorspace)
        bgr = ConvertCountedPixmap(ctx, pix, fz_device_bgr(ctx), true);
    if (!bgr) {
        fz_warn(ctx, "OOM in PixmapBitmap constructor: painting blank image");
        return bitmap;
    }
    Gdiplus::Rect all(0, 0, pix->w, pix->h);
    Gdiplus::BitmapData data = {};
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
        CopySamples(bgr, tint, &data);
        bitmap->UnlockBits(&data);
    }
    // The reference must go back the way it was obtained: a kept pixmap through MuPDF's own drop,
    // a converted one through the counted drop that pairs with ConvertCountedPixmap.
    if (bgr == pix)
        fz_drop_pixmap(ctx, bgr);
    else
        DropCountedPixmap(ctx, bgr);
    return bitmap;
}

// The alpha is used exactly as passed; the layer's alpha is not applied here, and DrawPixmap
// multiplies it in beforehand.
void DrawBitmap(Device* dev, Gdiplus::Graphics* target, Gdiplus::Bitmap* bitmap, int w, int h, fz_matrix ctm,
                float alpha, bool interpolate) {
    fz_point tl = fz_transform_point_xy(0, 0, ctm), tr = fz_transform_point_xy(1, 0, ctm),
             bl = fz_transform_point_xy(0, 1, ctm);
    // GDI+ takes three corners of the parallelogram and derives the fourth, so rotation and skew
    // need no transform on the target.
    Gdiplus::PointF dest[3] = {Gdiplus::PointF(tl.x, tl.y), Gdiplus::PointF(tr.x, tr.y), Gdiplus::PointF(bl.x, bl.y)};
    // These are the lengths in device pixels of the image's two sides after the transform, and
    // scale is the ratio of the diagonals.
    double sw = std::hypot(ctm.a, ctm.b), sh = std::hypot(ctm.c, ctm.d);
    double scale = std::hypot(sw, sh) / std::hypot(double(w), double(h));
    // Filtering is used when both sides shrink or both grow to less than double. A 100 x 100 image
    // is smoothed at 150 x 150, but at 400 x 400, or at exactly its own size, it is drawn with
    // plain nearest pixels unless interpolation is asked for.
    bool smooth = interpolate || (sw < w && sh < h) || (w < sw && sw < 2.0 * w && h < sh && sh < 2.0 * h) ||
                  target != dev->graphics;
    Gdiplus::ImageAttributes attrs;
    attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    SetAlpha(&attrs, alpha);
    if (!smooth) {
        Gdiplus::GraphicsState state = target->Save();
        target->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        // With nearest neighbour sampling, the half pixel offset keeps the source from being
        // shifted by half a pixel. Both settings are undone by Restore, as the graphics object is
        // shared with later drawing.
        target->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        target->DrawImage(bitmap, dest, 3, 0, 0, w, h, Gdiplus::UnitPixel, &attrs);
        target->Restore(state);
        return;
    }
    // For 1000 x 500 pixels drawn at 250 x 125 the scale is 0.25, so the shrunk copy already has
    // the final size and the second draw hardly resamples. Images with a side of 10 pixels or
    // fewer skip this step.
    Gdiplus::Bitmap* small = scale < 1 && std::min(w, h) > 10 ? NewShrunkBitmap(bitmap, w, h, scale) : nullptr;
    if (small) {
        INT sw2 = static_cast<INT>(small->GetWidth()), sh2 = static_cast<INT>(small->GetHeight());
        target->DrawImage(small, dest, 3, 0, 0, sw2, sh2, Gdiplus::UnitPixel, &attrs);
        delete small;
    } else {
        target->DrawImage(bitmap, dest, 3, 0, 0, w, h, Gdiplus::UnitPixel, &attrs);
    }
}

void DrawPixmap(fz_context* ctx, Device* dev, fz_pixmap* pix, fz_matrix ctm, float alpha, bool interpolate) {
    // Snapping comes first so that the polygon route and the bitmap route cover the same pixels.
    ctm = SnapToPixels(ctm);
    alpha *= dev->layer->alpha;
    if (FillUniformPixmap(ctx, dev, pix, ctm, alpha))
        return;
    Gdiplus::Bitmap* bitmap = NewPixmapBitmap(ctx, pix, nullptr);
    if (!bitmap)
        return;
    DrawBitmap(dev, dev->graphics, bitmap, pix->w, pix->h, ctm, alpha, interpolate);
    delete bitmap;
}

fz_pixmap* ImagePixmap(fz_context* ctx, fz_image* image, fz_matrix ctm) {
    fz_pixmap* pix = nullptr;
    // Without fz_var the value of pix would be unreliable after the longjmp into the catch block.
    fz_var(pix);
    fz_try(ctx) {
        // MuPDF uses the matrix to choose a decoding size and may write to it, so it gets a copy.
        // The caller owns the returned pixmap.
        fz_matrix local = ctm;
        int w = 0, h = 0;
        pix = fz_get_pixmap_from_image(ctx, image, nullptr, &local, &w, &h);
    }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot draw image: %s", fz_caught_message(ctx));
        pix = nullptr;
    }
    return pix;
}

}  // namespace gdipdev
