// Drawing pages: into bitmaps (through a pixmap, or through GDI+ at large
// zooms) and onto device contexts.
#include <cmath>
#include <cstddef>
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PageDib.h"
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
    PdfPageGeometry g;
    {
        ScopedLock lock(&docLock);
        g = RenderGeometry(pageNo, *page);
    }
    *ctm = PdfPageTransform(g.box, g.rotation, zoom, rotation);
    *pixels = PixelBox(pageRect ? *pageRect : g.box, *ctm);
    return true;
}

static_assert(sizeof(RenderCookie) == sizeof(fz_cookie) && offsetof(RenderCookie, abort) == offsetof(fz_cookie, abort) &&
                  offsetof(RenderCookie, incomplete) == offsetof(fz_cookie, incomplete),
              "RenderCookie is handed to MuPDF as its cookie");

PageBitmap* CPdfEngine::RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect,
                                         RenderPurpose purpose, RenderCookie* cookie) {
    pdf_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels) || pixels.x1 <= pixels.x0 ||
        pixels.y1 <= pixels.y0)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    if (zoom > MAX_PIXMAP_ZOOM)
        return RenderThroughDC(slot, page, ctm, pixels, purpose);
    return RenderThroughPixmap(slot, page, ctm, pixels, purpose, reinterpret_cast<fz_cookie*>(cookie));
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
    // No bitmap of that size: out of memory, smaller tiles may still work.
    if (!bitmap)
        return new (std::nothrow) PageBitmap(nullptr, SizeI(w, h));
    PageBitmap* result = ok ? new (std::nothrow) PageBitmap(bitmap, SizeI(w, h)) : nullptr;
    if (!result)
        DeleteObject(bitmap);
    return result;
}

// MuPDF draws straight into the bits of the bitmap: no copy, no conversion.
PageBitmap* CPdfEngine::RenderThroughPixmap(PdfPageSlot* slot, pdf_page* page, fz_matrix ctm, fz_irect pixels,
                                            RenderPurpose purpose, fz_cookie* cookie) {
    PageDib dib;
    fz_device* dev = nullptr;
    {
        ScopedLock lock(&docLock);
        if (!dib.Create(ctx, pixels, purpose != RenderPurpose::View)) {
            dib.Discard(ctx);
            return dib.OutOfMemory();
        }
        fz_var(dev);
        fz_try(ctx) { dev = fz_new_draw_device(ctx, fz_identity, dib.Pixmap()); }
        fz_catch(ctx) { dev = nullptr; }
        if (!dev) {
            dib.Discard(ctx);
            return dib.OutOfMemory();
        }
    }
    // The first view of a page draws it without recording it.
    bool record = slot->viewedOnce;
    slot->viewedOnce = true;
    bool ok = PlayPage(slot, page, dev, ctm, purpose, fz_rect_from_irect(pixels), record, cookie);
    ScopedLock lock(&docLock);
    if (!ok) {
        dib.Discard(ctx);
        return nullptr;
    }
    return dib.Finish(ctx);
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
    bool record = slot->viewedOnce;
    slot->viewedOnce = true;
    return dev && PlayPage(slot, page, dev, ctm, purpose, clip, record);
}
