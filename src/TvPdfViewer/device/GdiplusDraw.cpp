// Graphics set-up and colours of the GDI+ device.
#include "TvPdfViewer/device/GdiplusDeviceImpl.h"

namespace gdipdev {

void SetUpGraphics(Gdiplus::Graphics* g) {
    // Points scaled by 72 / dpi make one unit one device pixel, also on
    // printers, whose default unit is not the pixel.
    g->SetPageUnit(Gdiplus::UnitPoint);
    // At 96 dpi the scale is 0.75, so one unit is 0.75 point or 1/96 inch; at 600 dpi it is 0.12.
    // A reported dpi of 0 falls back to 1 instead of dividing by zero.
    Gdiplus::REAL dpi = g->GetDpiY();
    g->SetPageScale(dpi > 0 ? 72.0f / dpi : 1.0f);
    g->SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    g->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
}

void ToRgb(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params, float rgb[3]) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (!cs || !color)
        return;
    fz_try(ctx) { fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot convert colour: %s", fz_caught_message(ctx));
        // The failed conversion may already have written some components, so black is set again.
        rgb[0] = rgb[1] = rgb[2] = 0;
    }
}

// The negated test also sends NaN to 0. Fractions are cut off, not rounded: 0.5 gives 127.
static BYTE ToByte(float v) {
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return static_cast<BYTE>(v * 255);
}

// The layer's alpha multiplies the fill's own: 0.5 and 0.5 give 0.25, stored as 63. The colour
// components are not multiplied by it, because a GDI+ colour holds straight alpha.
Gdiplus::Color FillColor(fz_context* ctx, Device* dev, fz_colorspace* cs, const float* color, float alpha,
                         fz_color_params params) {
    float rgb[3];
    if (dev->overrideFill) {
        rgb[0] = dev->fillOverride[0];
        rgb[1] = dev->fillOverride[1];
        rgb[2] = dev->fillOverride[2];
    } else {
        ToRgb(ctx, cs, color, params, rgb);
    }
    return Gdiplus::Color(ToByte(dev->layer->alpha * alpha), ToByte(rgb[0]), ToByte(rgb[1]), ToByte(rgb[2]));
}

}  // namespace gdipdev
