// Shadings of the GDI+ device: MuPDF paints the visible part into a pixmap,
// which is then drawn like an image.
#include <cstring>

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace gdipdev {
namespace {

// Colour parts are clamped to 0..1 and cut to a byte, so 0.5 becomes 127. Four bytes are written
// per pixel, so the pixmap must be RGB with alpha, as FillShade creates it.
void FillWithColor(fz_pixmap* pix, const float rgb[3]) {
    unsigned char px[4] = {static_cast<unsigned char>(fz_clamp(rgb[0], 0.0f, 1.0f) * 255),
                           static_cast<unsigned char>(fz_clamp(rgb[1], 0.0f, 1.0f) * 255),
                           static_cast<unsigned char>(fz_clamp(rgb[2], 0.0f, 1.0f) * 255), 255};
    for (int y = 0; y < pix->h; y++) {
        unsigned char* s = pix->samples + static_cast<size_t>(y) * pix->stride;
        for (int x = 0; x < pix->w; x++, s += 4)
            memcpy(s, px, 4);
    }
}

bool PaintShade(fz_context* ctx, fz_shade* shade, fz_matrix ctm, fz_pixmap* pix, fz_color_params params,
                fz_irect bbox) {
    bool ok = true;
    fz_try(ctx) { fz_paint_shade(ctx, shade, nullptr, ctm, pix, params, bbox, nullptr, nullptr); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot draw shading: %s", fz_caught_message(ctx));
        ok = false;
    }
    // The result leaves through a variable: returning from inside fz_try would skip the clean-up
    // of MuPDF's exception stack.
    return ok;
}

// A failure gives the empty rectangle, which makes FillShade stop before it allocates anything.
fz_rect ShadeBounds(fz_context* ctx, fz_shade* shade, fz_matrix ctm) {
    fz_rect r = fz_empty_rect;
    fz_try(ctx) { r = fz_bound_shade(ctx, shade, ctm); }
    fz_catch(ctx) { r = fz_empty_rect; }
    return r;
}

}  // namespace

void FillShade(fz_context* ctx, fz_device* device, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
    Device* dev = AsDevice(device);
    Gdiplus::Rect clip = CurrentClipBounds(dev);
    fz_irect area = fz_irect_from_rect(ShadeBounds(ctx, shade, ctm));
    // Only the part inside the clip is painted, which keeps the pixmap small even when the shading
    // covers far more than the page.
    area = fz_intersect_irect(area, fz_make_irect(clip.X, clip.Y, clip.GetRight(), clip.GetBottom()));
    if (fz_is_empty_irect(area))
        return;
    fz_pixmap* pix = NewCountedPixmap(ctx, fz_device_rgb(ctx), area, true);
    if (!pix)
        return;
    // Cleared to transparent, so that pixels the shading does not reach leave the page below
    // visible.
    fz_clear_pixmap(ctx, pix);
    if (shade->use_background) {
        float rgb[3];
        ToRgb(ctx, shade->colorspace, shade->background, params, rgb);
        FillWithColor(pix, rgb);
    }
    if (PaintShade(ctx, shade, ctm, pix, params, area)) {
        // The pixmap is in device pixels: the unit square maps onto its area.
        fz_matrix place = {float(pix->w), 0, 0, float(pix->h), float(pix->x), float(pix->y)};
        // An area from (10, 20) to (110, 70) gives a width of 100 and a height of 50, so (0, 0)
        // lands on (10, 20) and (1, 1) on (110, 70).
        DrawPixmap(ctx, dev, pix, place, alpha, false);
    }
    DropCountedPixmap(ctx, pix);
}

}  // namespace gdipdev
