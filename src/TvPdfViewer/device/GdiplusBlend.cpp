// Soft masks and blend modes of the GDI+ device, computed on the pixels of
// the layer bitmaps (GDI+ itself only composites normally).
#include <algorithm>
#include <cmath>

#include "TvPdfViewer/device/GdiplusDeviceImpl.h"

namespace gdipdev {
namespace {

// Locked pixels of a premultiplied 32-bit bitmap, unlocked when it goes.
class LockedPixels {
public:
    // The rectangle is in the bitmap's own pixels, and Row(0) is its first row. Check ok before
    // calling Row: after a failed lock there are no pixels to point to.
    LockedPixels(Gdiplus::Bitmap* bitmap, Gdiplus::Rect rect, bool write) : bitmap(bitmap) {
        UINT mode = write ? (Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite) : Gdiplus::ImageLockModeRead;
        ok = bitmap->LockBits(&rect, mode, PixelFormat32bppPARGB, &data) == Gdiplus::Ok;
    }
    ~LockedPixels() {
        if (ok)
            bitmap->UnlockBits(&data);
    }
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    BYTE* Row(int y) { return static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride; }

    bool ok = false;

private:
    Gdiplus::Bitmap* bitmap;
    Gdiplus::BitmapData data = {};
};

// Both branches give 0.5 at x = 0.25, so the curve has no jump there.
float SoftLightD(float x) { return x <= 0.25f ? ((16 * x - 12) * x + 4) * x : std::sqrt(x); }

float HardLight(float cb, float cs) {
    if (cs <= 0.5f)
        return cb * 2 * cs;
    float s = 2 * cs - 1;
    return cb + s - cb * s;
}

// The separable blend functions of PDF on components in 0..1.
float BlendComponent(int mode, float cb, float cs) {
    switch (mode) {
    case FZ_BLEND_MULTIPLY:
        return cb * cs;
    case FZ_BLEND_SCREEN:
        return cb + cs - cb * cs;
    case FZ_BLEND_OVERLAY:
        // Overlay is hard light with the arguments swapped: the backdrop decides between multiply
        // and screen.
        return HardLight(cs, cb);
    case FZ_BLEND_DARKEN:
        return std::min(cb, cs);
    case FZ_BLEND_LIGHTEN:
        return std::max(cb, cs);
    case FZ_BLEND_COLOR_DODGE:
        // Tested before cs, so a black backdrop stays black even under a full source; the next
        // test keeps 1 - cs from being a zero divisor. Color burn mirrors this for white.
        if (cb <= 0)
            return 0;
        return cs >= 1 ? 1 : std::min(1.0f, cb / (1 - cs));
    case FZ_BLEND_COLOR_BURN:
        if (cb >= 1)
            return 1;
        return cs <= 0 ? 0 : 1 - std::min(1.0f, (1 - cb) / cs);
    case FZ_BLEND_HARD_LIGHT:
        return HardLight(cb, cs);
    case FZ_BLEND_SOFT_LIGHT:
        if (cs <= 0.5f)
            return cb - (1 - 2 * cs) * cb * (1 - cb);
        return cb + (2 * cs - 1) * (SoftLightD(cb) - cb);
    case FZ_BLEND_DIFFERENCE:
        return std::fabs(cb - cs);
    case FZ_BLEND_EXCLUSION:
        return cb + cs - 2 * cb * cs;
    default:
        return cs;
    }
}

// Composites one premultiplied source pixel with blend mode `mode` onto a
// premultiplied backdrop pixel (PDF's basic compositing formula).
void BlendPixel(int mode, const BYTE* s, float alpha, BYTE* b) {
    float as = s[3] / 255.0f * alpha;
    // Leaves the backdrop as it is and also guards the divisions below: past this point s[3] and
    // ar are above zero.
    if (as <= 0)
        return;
    float ab = b[3] / 255.0f;
    float ar = ab + as - ab * as;
    for (int i = 0; i < 3; i++) {
        // Colours are divided by the pixel's own alpha, not by `as`, because the extra alpha was
        // never multiplied into them.
        float cs = std::min(1.0f, s[i] / 255.0f / (s[3] / 255.0f));
        float cb = ab > 0 ? std::min(1.0f, b[i] / 255.0f / ab) : 0.0f;
        // Where the backdrop is transparent the source colour counts unblended. Multiply with cb
        // 0.5, cs 0.5, ab 1 and as 0.5 gives mixed 0.25 and cr 0.5 * 0.5 + 0.5 * 0.25 = 0.375,
        // stored as 96.
        float mixed = (1 - ab) * cs + ab * BlendComponent(mode, cb, cs);
        float cr = (1 - as / ar) * cb + (as / ar) * mixed;
        b[i] = static_cast<BYTE>(std::lround(std::clamp(cr * ar, 0.0f, 1.0f) * 255));
    }
    b[3] = static_cast<BYTE>(std::lround(std::clamp(ar, 0.0f, 1.0f) * 255));
}

}  // namespace

// True means the layer is dealt with, also when it does not overlap the backdrop; false means no
// pixel was changed.
bool BlendIntoBackdrop(fz_context* ctx, Device* dev, Layer* layer, float alpha) {
    int mode = layer->blend & FZ_BLEND_MODEMASK;
    if (mode > FZ_BLEND_EXCLUSION) {
        fz_warn(ctx, "blend mode %d not implemented for GDI+", mode);
        return false;
    }
    // A knockout group's objects blend with its initial, transparent backdrop:
    // that is normal compositing.
    if (layer->blend & FZ_BLEND_KNOCKOUT)
        return false;
    Layer* backdrop = layer->parent;
    while (backdrop && !backdrop->bitmap)
        backdrop = backdrop->parent;
    if (!backdrop) {
        fz_warn(ctx, "background stack required for blending");
        return false;
    }
    Gdiplus::Rect area = layer->bounds;
    if (!area.Intersect(backdrop->bounds))
        return true;
    // Drawing GDI+ still holds back has to reach the bitmap before its pixels are locked.
    dev->graphics->Flush(Gdiplus::FlushIntentionSync);
    // Each bitmap starts at its layer's bounds. With the layer at x 100 and the backdrop at x 80,
    // an overlap from 100 starts at column 0 of the source and column 20 of the target.
    Gdiplus::Rect src(area.X - layer->bounds.X, area.Y - layer->bounds.Y, area.Width, area.Height);
    Gdiplus::Rect dst(area.X - backdrop->bounds.X, area.Y - backdrop->bounds.Y, area.Width, area.Height);
    LockedPixels source(layer->bitmap, src, false);
    LockedPixels target(backdrop->bitmap, dst, true);
    if (!source.ok || !target.ok)
        return false;
    for (int y = 0; y < area.Height; y++) {
        const BYTE* s = source.Row(y);
        BYTE* b = target.Row(y);
        for (int x = 0; x < area.Width; x++, s += 4, b += 4)
            BlendPixel(mode, s, alpha, b);
    }
    return true;
}

void ApplyMask(Gdiplus::Bitmap* bitmap, Gdiplus::Bitmap* mask, bool luminosity) {
    // The mask is locked with the bitmap's size, so it must be at least as large; if either lock
    // fails the bitmap stays unmasked.
    Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap->GetWidth()), static_cast<INT>(bitmap->GetHeight()));
    LockedPixels pixels(bitmap, all, true);
    LockedPixels maskPixels(mask, all, false);
    if (!pixels.ok || !maskPixels.ok)
        return;
    for (int y = 0; y < all.Height; y++) {
        BYTE* p = pixels.Row(y);
        const BYTE* m = maskPixels.Row(y);
        // The luminosity weights add up to 256, so white gives (255 * 256 + 128) >> 8 = 255 and
        // keeps the pixel. All four bytes are scaled because the colours are premultiplied.
        for (int x = 0; x < all.Width; x++, p += 4, m += 4) {
            // Luminosity of the (opaque) mask colour, or its alpha.
            int factor = luminosity ? (m[2] * 77 + m[1] * 151 + m[0] * 28 + 128) >> 8 : m[3];
            for (int i = 0; i < 4; i++)
                p[i] = static_cast<BYTE>((p[i] * factor + 127) / 255);
        }
    }
}

}  // namespace gdipdev
