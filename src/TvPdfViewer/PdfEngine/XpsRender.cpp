// Drawing XPS pages (into bitmaps, through a pixmap or through GDI+ at large
// zooms, and onto device contexts), their coordinates, and their text.
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PagePlacement.h"
#include "TvPdfViewer/PdfEngine/PageRunning.h"
#include "TvPdfViewer/PdfEngine/PdfSource.h"
#include "TvPdfViewer/PdfEngine/ScreenBitmap.h"
#include "TvPdfViewer/PdfEngine/XpsEngineImpl.h"

namespace {

// MuPDF runs XPS pages in its own units of 1/72 inch; the engine's page space
// is in 1/96 inch.
const fz_matrix RUN_TO_PAGE = fz_scale(96.0f / 72.0f, 96.0f / 72.0f);

ParserRun ParserRunOf(fz_page* page) {
    return [page](fz_context* ctx, fz_device* dev, fz_matrix ctm, fz_cookie* cookie) {
        fz_run_page(ctx, page, dev, fz_concat(RUN_TO_PAGE, ctm), cookie);
    };
}

}  // namespace

// The page's origin is its top-left corner and y grows downwards: a
// rotation only needs the corner that ends up top-left moved to the origin.
fz_matrix CXpsEngine::ViewTransform(RectD box, float zoom, int rotation) {
    if (box.x != 0 || box.y != 0)
        return fz_identity;
    rotation %= 360;
    if (rotation < 0)
        rotation += 360;
    float w = float(box.dx), h = float(box.dy);
    fz_matrix m = fz_identity;
    if (rotation == 90)
        m = fz_translate(0, -h);
    else if (rotation == 180)
        m = fz_translate(-w, -h);
    else if (rotation == 270)
        m = fz_translate(-w, 0);
    m = fz_concat(m, fz_scale(zoom, zoom));
    m = fz_concat(m, fz_rotate(float(rotation)));
    return fz_matrix_expansion(m) > 0 ? m : fz_identity;
}

PointD CXpsEngine::TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse) {
    fz_matrix m = ViewTransform(PageBounds(pageNo), zoom, rotation);
    return TransformedPoint(pt, inverse ? fz_invert_matrix(m) : m);
}

RectD CXpsEngine::TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse) {
    fz_matrix m = ViewTransform(PageBounds(pageNo), zoom, rotation);
    return TransformedBounds(rect, inverse ? fz_invert_matrix(m) : m);
}

// --- running pages ---

PageRun* CXpsEngine::GetPageRun(fz_page* page, bool tryOnly, fz_cookie* cookie) {
    return runCache.Get(ctx, page, tryOnly, [&] { return RecordDrawing(ctx, ParserRunOf(page), cookie); });
}

// Recordings are in page space; replays need no parser.
bool CXpsEngine::PlayPage(fz_page* page, fz_device* dev, fz_matrix ctm, fz_rect clip, bool cacheRun,
                          fz_cookie* cookie) {
    PageRun* run = GetPageRun(page, !cacheRun, cookie);
    bool ok = DrawInto(Contexts(), run ? run->list : nullptr, dev, ctm, clip, cookie, ParserRunOf(page));
    if (run)
        runCache.Release(ctx, run);
    return ok;
}

// --- drawing ---

bool CXpsEngine::PlacePage(int pageNo, float zoom, int rotation, const RectD* pageRect, fz_page** page,
                           fz_matrix* ctm, fz_irect* pixels) {
    *page = LoadPage(pageNo);
    RectD box = PageBounds(pageNo);
    if (!*page || box.IsEmpty())
        return false;
    *ctm = ViewTransform(box, zoom, rotation);
    *pixels = PixelBox(pageRect ? *pageRect : box, *ctm);
    return true;
}

PageBitmap* CXpsEngine::RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect,
                                         RenderPurpose purpose, RenderCookie* cookie) {
    fz_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels) || pixels.x1 <= pixels.x0 ||
        pixels.y1 <= pixels.y0)
        return nullptr;
    auto* stop = reinterpret_cast<fz_cookie*>(cookie);
    if (zoom > MAX_PIXMAP_ZOOM) {
        int w = pixels.x1 - pixels.x0, h = pixels.y1 - pixels.y0;
        ctm = fz_concat(ctm, fz_translate(float(-pixels.x0), float(-pixels.y0)));
        return DrawIntoScreenBitmap(SizeI(w, h),
                                    [&](HDC dc) { return DrawOnDC(dc, RectI(0, 0, w, h), pageNo, page, ctm, stop); });
    }
    return RenderThroughPixmap(pageNo, page, ctm, pixels, purpose != RenderPurpose::View, stop);
}

// The first view of a page draws it without recording it.
PageBitmap* CXpsEngine::RenderThroughPixmap(int pageNo, fz_page* page, fz_matrix ctm, fz_irect pixels,
                                            bool exactSize, fz_cookie* cookie) {
    return RenderIntoDib(ctx, &docLock, pixels, exactSize, [&](fz_device* dev) {
        return PlayPage(page, dev, ctm, fz_rect_from_irect(pixels), FirstViewDone(pageNo), cookie);
    });
}

bool CXpsEngine::DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation, RectD* pageRect,
                          RenderPurpose, RenderCookie* cookie) {
    fz_page* page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels))
        return false;
    ctm = fz_concat(ctm, fz_translate(float(screenRect.x - pixels.x0), float(screenRect.y - pixels.y0)));
    return DrawOnDC(hdc, screenRect, pageNo, page, ctm, reinterpret_cast<fz_cookie*>(cookie));
}

bool CXpsEngine::DrawOnDC(HDC hdc, RectI screenRect, int pageNo, fz_page* page, fz_matrix ctm,
                          fz_cookie* cookie) {
    return DrawOntoDC(ctx, &docLock, hdc, screenRect, [&](fz_device* dev, fz_rect clip) {
        return PlayPage(page, dev, ctm, clip, FirstViewDone(pageNo), cookie);
    });
}

// Whether the page was viewed before (then its recording is worth making);
// marks it viewed.
bool CXpsEngine::FirstViewDone(int pageNo) {
    XpsPageSlot* slot = &pages[pageNo - 1];
    bool viewed = slot->viewedOnce;
    slot->viewedOnce = true;
    return viewed;
}

// Measured from the recording (made now when there is none).
RectD CXpsEngine::PageContentBounds(int pageNo, RenderPurpose, RenderCookie* cookie) {
    RectD box = PageBounds(pageNo);
    fz_page* page = LoadPage(pageNo);
    fz_rect measured = !page ? fz_empty_rect : MeasureDrawing(ctx, &docLock, [&](fz_device* dev) {
        return PlayPage(page, dev, fz_identity, fz_infinite_rect, true, reinterpret_cast<fz_cookie*>(cookie));
    });
    if (fz_is_empty_rect(measured))
        return box;
    return RectD::FromCorners(measured.x0, measured.y0, measured.x1, measured.y1).Intersect(box);
}

// --- text ---

WCHAR* CXpsEngine::ExtractText(fz_page* page, const WCHAR* lineSep, RectI** coordsOut, bool cacheRun,
                               fz_cookie* cookie) {
    return ExtractDrawnText(ctx, &docLock, lineSep, fz_identity, coordsOut, [&](fz_device* dev) {
        return PlayPage(page, dev, fz_identity, fz_infinite_rect, cacheRun, cookie);
    });
}

WCHAR* CXpsEngine::PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut, RenderPurpose,
                            RenderCookie* renderCookie) {
    auto* cookie = reinterpret_cast<fz_cookie*>(renderCookie);
    if (coordsOut)
        *coordsOut = nullptr;
    if (pageNo < 1 || pageNo > pageCount)
        return nullptr;
    if (fz_page* page = LoadPage(pageNo, true))
        return ExtractText(page, lineSep, coordsOut, false, cookie);
    // A page not displayed yet is loaded for this call only: searching a long
    // document must not fill the page table.
    fz_page* page = nullptr;
    {
        ScopedLock lock(&docLock);
        fz_var(page);
        fz_try(ctx) { page = fz_load_page(ctx, doc, pageNo - 1); }
        fz_catch(ctx) { return nullptr; }
    }
    WCHAR* text = ExtractText(page, lineSep, coordsOut, false, cookie);
    ScopedLock lock(&docLock);
    fz_drop_page(ctx, page);
    return text;
}

unsigned char* CXpsEngine::CopyFileData(size_t* cbCount) {
    return CopyDocumentBytes(source, ctx, &docLock, fileName, cbCount);
}
