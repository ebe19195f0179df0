// Drawing pages: into bitmaps (through a pixmap, or through GDI+ at large
// zooms) and onto device contexts.
#include <cstddef>
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PagePlacement.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PageRunning.h"
#include "TvPdfViewer/PdfEngine/ScreenBitmap.h"

// The loaded page, its transform to screen space and the pixels the part
// pageRect (none: the page box) covers there; false when the page cannot load.
bool CPdfEngine::PlacePage(int pageNo, float zoom, int rotation, const RectD* pageRect, pdf_page** page,
                           fz_matrix* ctm, fz_irect* pixels) {
    *page = LoadPage(pageNo);
    if (!*page)
        return false;
    PdfPageGeometry g;
    {
        // LoadPage runs before this lock is taken because it locks pageLock and then docLock
        // itself; calling it with docLock held would reverse that order. The transform is worked
        // out from the copy in g after the lock is released.
        ScopedLock lock(&docLock);
        g = RenderGeometry(pageNo, *page);
    }
    *ctm = PdfPageTransform(g.box, g.rotation, zoom, rotation);
    *pixels = PixelBox(pageRect ? *pageRect : g.box, *ctm);
    return true;
}

// The casts in RenderPageBitmap and DrawPage pass on the caller's own object, not a copy, so an
// abort set during drawing reaches MuPDF and incomplete comes back to the caller. A difference in
// size or in either offset stops the build here.
static_assert(sizeof(RenderCookie) == sizeof(fz_cookie) && offsetof(RenderCookie, abort) == offsetof(fz_cookie, abort) &&
                  offsetof(RenderCookie, incomplete) == offsetof(fz_cookie, incomplete),
              "RenderCookie is handed to MuPDF as its cookie");

PageBitmap* CPdfEngine::RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect,
                                         RenderPurpose purpose, RenderCookie* cookie) {
    pdf_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    // The order of the tests matters: pixels is set only when PlacePage succeeds. An empty area,
    // such as x0 = x1 = 40, ends here, so neither path below gets a width or height of zero or
    // less.
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels) || pixels.x1 <= pixels.x0 ||
        pixels.y1 <= pixels.y0)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    auto* stop = reinterpret_cast<fz_cookie*>(cookie);
    if (zoom > MAX_PIXMAP_ZOOM)
        return RenderThroughDC(slot, page, ctm, pixels, purpose, stop);
    return RenderThroughPixmap(slot, page, ctm, pixels, purpose, stop);
}

PageBitmap* CPdfEngine::RenderThroughDC(PdfPageSlot* slot, pdf_page* page, fz_matrix ctm, fz_irect pixels,
                                        RenderPurpose purpose, fz_cookie* cookie) {
    int w = pixels.x1 - pixels.x0, h = pixels.y1 - pixels.y0;
    // The bitmap starts at (0, 0), so the part's top left pixel has to move there: with x0 = 100
    // and y0 = 200, what ctm put at (100, 200) lands at (0, 0).
    ctm = fz_concat(ctm, fz_translate(float(-pixels.x0), float(-pixels.y0)));
    return DrawIntoScreenBitmap(SizeI(w, h), [&](HDC dc) {
        return DrawOnDC(dc, RectI(0, 0, w, h), slot, page, ctm, purpose, cookie);
    });
}

// The first view of a page draws it without recording it.
PageBitmap* CPdfEngine::RenderThroughPixmap(PdfPageSlot* slot, pdf_page* page, fz_matrix ctm, fz_irect pixels,
                                            RenderPurpose purpose, fz_cookie* cookie) {
    return RenderIntoDib(ctx, &docLock, pixels, purpose != RenderPurpose::View, [&](fz_device* dev) {
        // The flag is read before it is set, so the first draw passes false and PlayPage only asks
        // for an existing recording; the next one passes true. DrawOnDC uses the same flag, so a
        // first view on either path counts for both.
        bool record = slot->viewedOnce;
        slot->viewedOnce = true;
        return PlayPage(slot, page, dev, ctm, purpose, fz_rect_from_irect(pixels), record, cookie);
    });
}

bool CPdfEngine::DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation, RectD* pageRect,
                          RenderPurpose purpose, RenderCookie* cookie) {
    pdf_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels))
        return false;
    // Shifts without scaling: with screenRect.x = 50 and pixels.x0 = 20 everything moves right by
    // 30, and pixel column 20 lands on 50.
    ctm = fz_concat(ctm, fz_translate(float(screenRect.x - pixels.x0), float(screenRect.y - pixels.y0)));
    return DrawOnDC(hdc, screenRect, &pages[pageNo - 1], page, ctm, purpose, reinterpret_cast<fz_cookie*>(cookie));
}

// Fills the rectangle white and draws the page through the GDI+ device.
bool CPdfEngine::DrawOnDC(HDC hdc, RectI screenRect, PdfPageSlot* slot, pdf_page* page, fz_matrix ctm,
                          RenderPurpose purpose, fz_cookie* cookie) {
    return DrawOntoDC(ctx, &docLock, hdc, screenRect, [&](fz_device* dev, fz_rect clip) {
        bool record = slot->viewedOnce;
        slot->viewedOnce = true;
        return PlayPage(slot, page, dev, ctm, purpose, clip, record, cookie);
    });
}
