// Drawing pages (into bitmaps, through a pixmap or through GDI+ at large
// zooms, and onto device contexts), their recordings, coordinates and text:
// the same for every format over MuPDF.
#include "TvPdfViewer/engine/MuPdfEngine.h"

#include <cstddef>
#include <cstdlib>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PagePlacement.h"
#include "TvPdfViewer/engine/PageRunning.h"
#include "TvPdfViewer/engine/PdfEngine.h"
#include "TvPdfViewer/engine/PdfSource.h"
#include "TvPdfViewer/engine/ScreenBitmap.h"
#include "TvPdfViewer/engine/WebLinkDetector.h"
#include "TvPdfViewer/engine/XpsEngine.h"

// AsCookie only casts the pointer, so size and both field offsets must match; a MuPDF whose cookie
// differs in these stops the build here.
static_assert(sizeof(RenderCookie) == sizeof(fz_cookie) && offsetof(RenderCookie, abort) == offsetof(fz_cookie, abort) &&
                  offsetof(RenderCookie, incomplete) == offsetof(fz_cookie, incomplete),
              "RenderCookie is handed to MuPDF as its cookie");

namespace {

fz_cookie* AsCookie(RenderCookie* cookie) { return reinterpret_cast<fz_cookie*>(cookie); }

}  // namespace

// --- running pages ---

template <class I>
PageRun* MuPdfEngine<I>::GetPageRun(int pageNo, bool tryOnly, fz_cookie* cookie) {
    // With `true` PageFor gives only a page that is loaded already, so asking for a run by number
    // does not load one.
    MuPdfPage page = PageFor(pageNo, true);
    return page.page ? GetPageRun(page, tryOnly, cookie) : nullptr;
}

// Recordings are made for viewing, in page space.
template <class I>
PageRun* MuPdfEngine<I>::GetPageRun(const MuPdfPage& page, bool tryOnly, fz_cookie* cookie) {
    // fz_concat applies its left matrix first: contents go to page space through runToPage, then
    // through the `ctm` of whoever runs them. The context is a parameter because the caller of
    // this lambda chooses it.
    auto run = [&](fz_context* runCtx, fz_device* dev, fz_matrix ctm, fz_cookie* stop) {
        RunContents(runCtx, page.page, dev, fz_concat(page.runToPage, ctm), RenderPurpose::View, stop);
    };
    return runCache.Get(ctx, page.page, tryOnly, [&] {
        // A recording that fails gives no list; it is not noted, and the null goes back to the run
        // cache.
        fz_display_list* list = RecordDrawing(ctx, run, cookie);
        if (list)
            NoteRecording(page, list);
        return list;
    });
}

template <class I>
bool MuPdfEngine<I>::HasPageRun(int pageNo) {
    MuPdfPage page = PageFor(pageNo, true);
    return page.page && runCache.Has(page.page);
}

template <class I>
bool MuPdfEngine<I>::PlayPage(const MuPdfPage& page, fz_device* dev, fz_matrix ctm, RenderPurpose purpose,
                              fz_rect clip, bool cacheRun, fz_cookie* cookie) {
    // `cacheRun` false becomes `tryOnly` true. A purpose that ReplaysFor rejects gets no run at
    // all, and DrawInto then has no list and only `parserRun`, which draws the contents for the
    // actual purpose rather than for viewing.
    PageRun* run = ReplaysFor(purpose) ? GetPageRun(page, !cacheRun, cookie) : nullptr;
    auto parserRun = [&](fz_context* runCtx, fz_device* to, fz_matrix m, fz_cookie* stop) {
        RunContents(runCtx, page.page, to, fz_concat(page.runToPage, m), purpose, stop);
    };
    bool ok = DrawInto(Contexts(), run ? run->list : nullptr, dev, ctm, clip, cookie, parserRun);
    // Released with no other lock held (it takes pageLock, then docLock).
    if (run)
        ReleasePageRun(run);
    return ok;
}

template <class I>
void MuPdfEngine<I>::CompletePage(int pageNo, RenderCookie* cookie) {
    // Catches up on what a quick first view leaves out: the recording, then the links. A page that
    // is not loaded is left alone.
    MuPdfPage page = PageFor(pageNo, true);
    if (!page.page)
        return;
    fz_cookie* stop = AsCookie(cookie);
    if (PageRun* run = GetPageRun(page, false, stop))
        ReleasePageRun(run);
    // FirstViewDone now reports true, so the next view passes `cacheRun` as true even if this page
    // was never drawn before.
    page.slot->viewedOnce = true;
    // An abort during the recording skips the links too. Without a cookie there is nothing to stop
    // the work, so they are completed.
    if (!stop || !stop->abort)
        CompleteLinksOf(pageNo, stop);
}

// --- placing and drawing ---

template <class I>
bool MuPdfEngine<I>::PlacePage(int pageNo, float zoom, int rotation, const RectD* pageRect, MuPdfPage* page,
                               fz_matrix* ctm, fz_irect* pixels) {
    *page = PageFor(pageNo, false);
    RectD box;
    // PlaceLoadedPage also fills `box`, the area used when the caller names no `pageRect`.
    if (!page->page || !PlaceLoadedPage(pageNo, *page, zoom, rotation, ctm, &box))
        return false;
    *pixels = PixelBox(pageRect ? *pageRect : box, *ctm);
    // Success means that the page was placed, not that the pixel box has any area;
    // RenderPageBitmap tests that itself.
    return true;
}

template <class I>
bool MuPdfEngine<I>::FirstViewDone(const MuPdfPage& page) {
    // Returns the old value and sets the flag, so the first call gives false and later ones true.
    // Passed on as `cacheRun`, this makes the second view the first that may record the page.
    bool viewed = page.slot->viewedOnce;
    page.slot->viewedOnce = true;
    return viewed;
}

template <class I>
PageBitmap* MuPdfEngine<I>::RenderPageBitmap(int pageNo, float zoom, int rotation, RectD* pageRect,
                                             RenderPurpose purpose, RenderCookie* cookie) {
    MuPdfPage page;
    fz_matrix ctm;
    fz_irect pixels;
    // PlacePage must stay first in the condition: `pixels` is not set when it fails.
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels) || pixels.x1 <= pixels.x0 ||
        pixels.y1 <= pixels.y0)
        return nullptr;
    // A zoom of exactly MAX_PIXMAP_ZOOM still goes through the pixmap.
    if (zoom > MAX_PIXMAP_ZOOM)
        return RenderThroughDC(page, ctm, pixels, purpose, AsCookie(cookie));
    return RenderThroughPixmap(page, ctm, pixels, purpose, AsCookie(cookie));
}

template <class I>
PageBitmap* MuPdfEngine<I>::RenderThroughDC(const MuPdfPage& page, fz_matrix ctm, fz_irect pixels,
                                            RenderPurpose purpose, fz_cookie* cookie) {
    int w = pixels.x1 - pixels.x0, h = pixels.y1 - pixels.y0;
    // Moves the box's corner to the bitmap's origin. A pixel box from (300, 100) to (500, 400)
    // gives a 200 x 300 bitmap and a shift of (-300, -100).
    ctm = fz_concat(ctm, fz_translate(float(-pixels.x0), float(-pixels.y0)));
    return DrawIntoScreenBitmap(SizeI(w, h),
                                [&](HDC dc) { return DrawOnDC(dc, RectI(0, 0, w, h), page, ctm, purpose, cookie); });
}

// The first view of a page draws it without recording it.
template <class I>
PageBitmap* MuPdfEngine<I>::RenderThroughPixmap(const MuPdfPage& page, fz_matrix ctm, fz_irect pixels,
                                                RenderPurpose purpose, fz_cookie* cookie) {
    // Unlike in RenderThroughDC, `ctm` is not shifted here: the pixel box is passed along and also
    // serves as the clip, in the same coordinates.
    return RenderIntoDib(ctx, &docLock, pixels, purpose != RenderPurpose::View, [&](fz_device* dev) {
        return PlayPage(page, dev, ctm, purpose, fz_rect_from_irect(pixels), FirstViewDone(page), cookie);
    });
}

template <class I>
bool MuPdfEngine<I>::DrawPage(HDC hdc, RectI screenRect, int pageNo, float zoom, int rotation, RectD* pageRect,
                              RenderPurpose purpose, RenderCookie* cookie) {
    MuPdfPage page;
    fz_matrix ctm;
    fz_irect pixels;
    if (!PlacePage(pageNo, zoom, rotation, pageRect, &page, &ctm, &pixels))
        return false;
    // Puts the pixel box's corner on that of `screenRect`: a box starting at (40, 60) drawn at
    // (10, 20) is shifted by (-30, -40). Only the position is adapted; the scale stays that of
    // `zoom`.
    ctm = fz_concat(ctm, fz_translate(float(screenRect.x - pixels.x0), float(screenRect.y - pixels.y0)));
    return DrawOnDC(hdc, screenRect, page, ctm, purpose, AsCookie(cookie));
}

// Fills the rectangle white and draws the page through the GDI+ device.
template <class I>
bool MuPdfEngine<I>::DrawOnDC(HDC hdc, RectI screenRect, const MuPdfPage& page, fz_matrix ctm,
                              RenderPurpose purpose, fz_cookie* cookie) {
    // The first-view flag is shared with the pixmap path and set whatever the purpose, so a page
    // printed first counts as viewed.
    return DrawOntoDC(ctx, &docLock, hdc, screenRect, [&](fz_device* dev, fz_rect clip) {
        return PlayPage(page, dev, ctm, purpose, clip, FirstViewDone(page), cookie);
    });
}

template <class I>
RectD MuPdfEngine<I>::PageContentBounds(int pageNo, RenderPurpose purpose, RenderCookie* cookie) {
    // The full page box is also the answer when the page cannot be loaded or nothing is measured
    // on it.
    RectD box = this->PageBounds(pageNo);
    MuPdfPage page = PageFor(pageNo, false);
    if (!page.page)
        return box;
    // Rounded outward to whole units, so a height of 791.5 is measured up to 792; the final
    // Intersect cuts the result back to the real box.
    fz_rect clip = fz_rect_from_irect(fz_round_rect(ToFzRect(box)));
    // The identity matrix keeps the measured box in page space, and `cacheRun` false avoids asking
    // for a new recording just to measure.
    fz_rect measured = MeasureDrawing(ctx, &docLock, [&](fz_device* dev) {
        return PlayPage(page, dev, fz_identity, purpose, clip, false, AsCookie(cookie));
    });
    if (fz_is_empty_rect(measured))
        return box;
    return RectD::FromCorners(measured.x0, measured.y0, measured.x1, measured.y1).Intersect(box);
}

// --- coordinates ---

template <class I>
PointD MuPdfEngine<I>::TransformPoint(PointD pt, int pageNo, float zoom, int rotation, bool inverse) {
    // The matrix leads from page to view; `inverse` takes a view position back to the page.
    fz_matrix m = ViewTransform(pageNo, zoom, rotation);
    return TransformedPoint(pt, inverse ? fz_invert_matrix(m) : m);
}

template <class I>
RectD MuPdfEngine<I>::TransformRect(RectD rect, int pageNo, float zoom, int rotation, bool inverse) {
    fz_matrix m = ViewTransform(pageNo, zoom, rotation);
    return TransformedBounds(rect, inverse ? fz_invert_matrix(m) : m);
}

// --- text ---

template <class I>
WCHAR* MuPdfEngine<I>::ExtractText(const MuPdfPage& page, const WCHAR* lineSep, RectI** coordsOut,
                                   RenderPurpose purpose, bool cacheRun, fz_cookie* cookie) {
    // The page is played through pageToText, so the inverse goes along to bring text positions
    // back to page space.
    fz_matrix textToPage = fz_invert_matrix(page.pageToText);
    return ExtractDrawnText(ctx, &docLock, lineSep, textToPage, coordsOut, [&](fz_device* dev) {
        // With an infinite clip no text is left out because of where it lies.
        return PlayPage(page, dev, page.pageToText, purpose, fz_infinite_rect, cacheRun, cookie);
    });
}

template <class I>
WCHAR* MuPdfEngine<I>::PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut, RenderPurpose purpose,
                                RenderCookie* cookie) {
    // Cleared before the first return, so the caller can free it whatever happens.
    if (coordsOut)
        *coordsOut = nullptr;
    if (pageNo < 1 || pageNo > pageCount)
        return nullptr;
    MuPdfPage page = PageFor(pageNo, true);
    if (page.page)
        return ExtractText(page, lineSep, coordsOut, purpose, false, AsCookie(cookie));
    // A page not displayed yet is loaded for this call only: searching a long
    // document must not fill the page table.
    if (!LoadPageForOneCall(pageNo, &page))
        return nullptr;
    // Runs before docLock is taken, since PlayPage may take pageLock, which has to come before
    // docLock.
    WCHAR* text = ExtractText(page, lineSep, coordsOut, purpose, false, AsCookie(cookie));
    // Dropping the page uses `ctx`, which needs docLock.
    ScopedLock lock(&docLock);
    fz_drop_page(ctx, page.page);
    return text;
}

template <class I>
DetectedLinks* MuPdfEngine<I>::FindAddressesInText(const MuPdfPage& page, fz_cookie* cookie) {
    RectI* boxes = nullptr;
    // `cacheRun` is true here, unlike in PageText, so the recording made for finding links can
    // serve later views.
    WCHAR* text = ExtractText(page, L"\n", &boxes, RenderPurpose::View, true, cookie);
    DetectedLinks* detected = text ? DetectLinks(text, boxes) : nullptr;
    // Text and boxes go away here, so the detected links must not point into them. Both may be
    // null, which free accepts.
    free(text);
    free(boxes);
    return detected;
}

template <class I>
unsigned char* MuPdfEngine<I>::CopyFileData(size_t* cbCount) {
    return CopyDocumentBytes(source, ctx, &docLock, fileName, cbCount);
}

// The member bodies exist only in this source, so an engine for a further format needs its own
// line here to link.
template class MuPdfEngine<PdfEngine>;
template class MuPdfEngine<XpsEngine>;
