/*
 * Runs a page, from its recording or through the parser, into a MuPDF device and turns the outcome
 * into a bitmap, DC output, text or bounds. The functions that take `play` create their device
 * under docLock, let go of the lock, and call `play` once with the device. `play` has to close and
 * drop that device, as DrawInto does, because nothing here drops it afterwards. Results are
 * collected only after `play` returns.
 */
#include "TvPdfViewer/engine/PageRunning.h"

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PageDib.h"
#include "TvPdfViewer/engine/StextText.h"
#include "TvPdfViewer/device/GdiplusDevice.h"

// Inside fz_try regions only plain C: a longjmp must not skip destructors.
fz_display_list* RecordDrawing(fz_context* ctx, const ParserRun& run, fz_cookie* cookie) {
    fz_display_list* list = nullptr;
    fz_device* dev = nullptr;
    // Both are assigned inside fz_try and read after a possible longjmp; without fz_var their
    // values could be stale there.
    fz_var(list);
    fz_var(dev);
    fz_try(ctx) {
        list = fz_new_display_list(ctx, fz_infinite_rect);
        dev = fz_new_list_device(ctx, list);
        run(ctx, dev, fz_identity, cookie);
        fz_close_device(ctx, dev);
        // An aborted recording is incomplete: never kept.
        if (cookie && cookie->abort)
            fz_throw(ctx, FZ_ERROR_ABORT, "recording aborted");
    }
    fz_always(ctx) { fz_drop_device(ctx, dev); }
    fz_catch(ctx) {
        if (fz_caught(ctx) != FZ_ERROR_ABORT)
            fz_warn(ctx, "cannot record page: %s", fz_caught_message(ctx));
        fz_drop_display_list(ctx, list);
        list = nullptr;
    }
    return list;
}

// Objects made in one of the engine's contexts may be used and freed in the
// other: both are clones of one context and share its allocator, store and
// glyph cache (behind MuPDF's own locks).
bool DrawInto(const EngineContexts& c, fz_display_list* list, fz_device* dev, fz_matrix ctm, fz_rect clip,
              fz_cookie* cookie, const ParserRun& run) {
    // A replay needs only renderCtx and renderLock, so it does not wait for a parser holding
    // docLock. Without a list the parser itself runs, which needs the document's context and lock.
    fz_context* runCtx = list ? c.renderCtx : c.ctx;
    bool ok = true;
    fz_var(ok);
    {
        ScopedLock lock(list ? c.renderLock : c.docLock);
        fz_try(runCtx) {
            if (list)
                fz_run_display_list(runCtx, list, dev, ctm, clip, cookie);
            else
                run(runCtx, dev, ctm, cookie);
            fz_close_device(runCtx, dev);
        }
        // Dropped on success and on failure alike, so the caller must not touch dev after this
        // call.
        fz_always(runCtx) { fz_drop_device(runCtx, dev); }
        fz_catch(runCtx) {
            if (fz_caught(runCtx) != FZ_ERROR_ABORT)
                fz_warn(runCtx, "cannot draw page: %s", fz_caught_message(runCtx));
            ok = false;
        }
    }
    // An abort can end a run early without an exception, so the cookie is checked too; otherwise a
    // half-drawn page would count as complete.
    return ok && !(cookie && cookie->abort);
}

// MuPDF draws straight into the bits of the bitmap: no copy, no conversion.
PageBitmap* RenderIntoDib(fz_context* ctx, CRITICAL_SECTION* docLock, fz_irect pixels, bool exactSize,
                          const std::function<bool(fz_device*)>& play) {
    PageDib dib;
    fz_device* dev = nullptr;
    {
        ScopedLock lock(docLock);
        fz_var(dev);
        if (dib.Create(ctx, pixels, exactSize)) {
            // Identity, since the pixmap carries its own origin and the page's matrix is applied
            // when the page is played.
            fz_try(ctx) { dev = fz_new_draw_device(ctx, fz_identity, dib.Pixmap()); }
            fz_catch(ctx) { dev = nullptr; }
        }
        // Reached when either the bitmap or the device could not be made. The caller gets a
        // PageBitmap without a handle, which it can tell from the null returned when playing
        // fails.
        if (!dev) {
            dib.Discard(ctx);
            return dib.OutOfMemory();
        }
    }
    // Played without docLock, so that a long replay does not keep other threads from the document.
    bool ok = play(dev);
    ScopedLock lock(docLock);
    if (!ok) {
        dib.Discard(ctx);
        return nullptr;
    }
    return dib.Finish(ctx);
}

bool DrawOntoDC(fz_context* ctx, CRITICAL_SECTION* docLock, HDC hdc, RectI screenRect,
                const std::function<bool(fz_device*, fz_rect clip)>& play) {
    RECT rc = screenRect.ToRECT();
    // Painted before the device exists, so the area is left white even when this returns false.
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    fz_rect clip = fz_make_rect(float(rc.left), float(rc.top), float(rc.right), float(rc.bottom));
    fz_device* dev = nullptr;
    {
        ScopedLock lock(docLock);
        fz_var(dev);
        fz_try(ctx) { dev = NewGdiplusDevice(ctx, hdc, clip); }
        fz_catch(ctx) {
            fz_warn(ctx, "cannot draw with GDI+: %s", fz_caught_message(ctx));
            dev = nullptr;
        }
    }
    return dev && play(dev, clip);
}

WCHAR* ExtractDrawnText(fz_context* ctx, CRITICAL_SECTION* docLock, const WCHAR* lineSep, fz_matrix toPage,
                        RectI** coordsOut, const std::function<bool(fz_device*)>& play) {
    fz_stext_page* text = nullptr;
    fz_device* dev = nullptr;
    {
        ScopedLock lock(docLock);
        fz_var(text);
        fz_var(dev);
        fz_try(ctx) {
            text = fz_new_stext_page(ctx, fz_infinite_rect);
            dev = fz_new_stext_device(ctx, text, nullptr);
        }
        fz_catch(ctx) {
            fz_drop_stext_page(ctx, text);
            return nullptr;
        }
    }
    bool ok = play(dev);
    ScopedLock lock(docLock);
    // The text page is separate from the device, so it can still be read after `play` has dropped
    // the device. It is freed below whether or not text was extracted.
    WCHAR* result = ok ? StextPageText(text, lineSep ? lineSep : L"", toPage, coordsOut) : nullptr;
    fz_drop_stext_page(ctx, text);
    return result;
}

fz_rect MeasureDrawing(fz_context* ctx, CRITICAL_SECTION* docLock, const std::function<bool(fz_device*)>& play) {
    // The device keeps this variable's address and writes the bounds through it, so it must stay
    // alive until `play` returns. After a failed run a partial measurement is discarded for the
    // empty rectangle.
    fz_rect measured = fz_empty_rect;
    fz_device* dev = nullptr;
    {
        ScopedLock lock(docLock);
        fz_var(dev);
        fz_try(ctx) { dev = fz_new_bbox_device(ctx, &measured); }
        fz_catch(ctx) { return fz_empty_rect; }
    }
    return play(dev) ? measured : fz_empty_rect;
}
