// Drawing pages: into bitmaps (through a pixmap, or through GDI+ at large
// zooms) and onto device contexts.
#include <cmath>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PixmapToBitmap.h"
#include "TvPdfViewer/device/GdiplusDevice.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace {

// Above this zoom a page is drawn with GDI+ rather than into a pixmap of its
// full pixel size.
constexpr float MAX_PIXMAP_ZOOM = 40.0f;

fz_rect ToFzRect(RectD r) {
    return fz_make_rect(float(r.x), float(r.y), float(r.x + r.dx), float(r.y + r.dy));
}

int RoundDown(float v) { return static_cast<int>(std::floor(fz_clamp(v + 0.001f, -1e9f, 1e9f))); }
int RoundUp(float v) { return static_cast<int>(std::ceil(fz_clamp(v - 0.001f, -1e9f, 1e9f))); }

// The pixels the area covers under ctm, rounded outward.
fz_irect PixelBox(RectD area, fz_matrix ctm) {
    fz_rect r = fz_transform_rect(ToFzRect(area), ctm);
    return fz_make_irect(RoundDown(r.x0), RoundDown(r.y0), RoundUp(r.x1), RoundUp(r.y1));
}

}  // namespace

// The loaded page, its transform to screen space and the pixels the part
// pageRect (none: the page box) covers there; false when the page cannot load.
bool CPdfEngine::PlacePage(int pageNo, float zoom, int rotation, const RectD* pageRect, pdf_page** page,
                           fz_matrix* ctm, fz_irect* pixels) {
    *page = LoadPage(pageNo);
    if (!*page)
        return false;
    RectD box = PageBounds(pageNo);
    *ctm = PdfPageTransform(box, PageRotation(pageNo), zoom, rotation);
    *pixels = PixelBox(pageRect ? *pageRect : box, *ctm);
    return true;
}

PageBitmap* CPdfEngine::RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect,
                                         RenderPurpose purpose) {
    pdf_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels) || pixels.x1 <= pixels.x0 ||
        pixels.y1 <= pixels.y0)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    if (zoom > MAX_PIXMAP_ZOOM)
        return RenderThroughDC(slot, page, ctm, pixels, purpose);
    return RenderThroughPixmap(slot, page, ctm, pixels, purpose);
}

PageBitmap* CPdfEngine::RenderThroughDC(PdfPageSlot* slot, pdf_page* page, fz_matrix ctm, fz_irect pixels,
                                        RenderPurpose purpose) {
    int w = pixels.x1 - pixels.x0, h = pixels.y1 - pixels.y0;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    bool ok = false;
    if (dc && bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        ctm = fz_concat(ctm, fz_translate(float(-pixels.x0), float(-pixels.y0)));
        ok = DrawOnDC(dc, RectI(0, 0, w, h), slot, page, ctm, purpose);
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    PageBitmap* result = ok ? new (std::nothrow) PageBitmap(bitmap, SizeI(w, h)) : nullptr;
    if (!result && bitmap)
        DeleteObject(bitmap);
    return result;
}

PageBitmap* CPdfEngine::RenderThroughPixmap(PdfPageSlot* slot, pdf_page* page, fz_matrix ctm, fz_irect pixels,
                                            RenderPurpose purpose) {
    fz_pixmap* pix;
    fz_device* dev = nullptr;
    {
        ScopedLock lock(&docLock);
        // Drawn in the bitmap's own channel order: no conversion afterwards.
        pix = NewCountedPixmap(ctx, fz_device_bgr(ctx), pixels, false);
        if (!pix)
            return nullptr;
        fz_clear_pixmap_with_value(ctx, pix, 255);
        fz_var(dev);
        fz_try(ctx) { dev = fz_new_draw_device(ctx, fz_identity, pix); }
        fz_catch(ctx) { dev = nullptr; }
        if (!dev) {
            DropCountedPixmap(ctx, pix);
            return nullptr;
        }
    }
    bool ok = PlayPage(slot, page, dev, ctm, purpose, fz_rect_from_irect(pixels), true);
    ScopedLock lock(&docLock);
    PageBitmap* bitmap = ok ? PixmapToBitmap(ctx, pix) : nullptr;
    DropCountedPixmap(ctx, pix);
    return bitmap;
}

bool CPdfEngine::DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation, RectD* pageRect,
                          RenderPurpose purpose) {
    pdf_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels))
        return false;
    ctm = fz_concat(ctm, fz_translate(float(screenRect.x - pixels.x0), float(screenRect.y - pixels.y0)));
    return DrawOnDC(hdc, screenRect, &pages[pageNo - 1], page, ctm, purpose);
}

// Fills the rectangle white and draws the page through the GDI+ device.
bool CPdfEngine::DrawOnDC(HDC hdc, RectI screenRect, PdfPageSlot* slot, pdf_page* page, fz_matrix ctm,
                          RenderPurpose purpose) {
    RECT rc = screenRect.ToRECT();
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    fz_rect clip = fz_make_rect(float(rc.left), float(rc.top), float(rc.right), float(rc.bottom));
    fz_device* dev = nullptr;
    {
        ScopedLock lock(&docLock);
        fz_var(dev);
        fz_try(ctx) { dev = NewGdiplusDevice(ctx, hdc, clip); }
        fz_catch(ctx) {
            fz_warn(ctx, "cannot draw with GDI+: %s", fz_caught_message(ctx));
            dev = nullptr;
        }
    }
    return dev && PlayPage(slot, page, dev, ctm, purpose, clip, true);
}
