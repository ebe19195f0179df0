// The run cache: a page's drawing is recorded once (for viewing) and the
// recording replayed for every zoom, scroll and tile. The first view of a
// page draws it straight away, without recording: a page looked at once
// costs no more than drawing it; the second view, or the render thread
// when idle, records it. The 8 most recently used recordings are kept,
// least recently used first.
#include <atomic>
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"

namespace {

std::atomic<int> gLiveRecordings{0};

const char* UsageName(RenderPurpose purpose) {
    switch (purpose) {
    case RenderPurpose::Print:
        return "Print";
    case RenderPurpose::Export:
        return "Export";
    default:
        return "View";
    }
}

fz_display_list* RecordPage(fz_context* ctx, pdf_page* page, fz_matrix runToUser, fz_cookie* cookie) {
    fz_display_list* list = nullptr;
    fz_device* dev = nullptr;
    fz_var(list);
    fz_var(dev);
    fz_try(ctx) {
        list = fz_new_display_list(ctx, fz_infinite_rect);
        dev = fz_new_list_device(ctx, list);
        pdf_run_page_with_usage(ctx, page, dev, runToUser, "View", cookie);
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

}  // namespace

int CPdfEngine::LiveRecordings() { return gLiveRecordings; }

PdfPageRun* CPdfEngine::GetPageRun(PdfPageSlot* slot, pdf_page* page, bool tryOnly, fz_cookie* cookie) {
    ScopedLock lock(&pageLock);
    int used = 0;
    while (used < MAX_PAGE_RUNS && runCache[used])
        used++;
    for (int i = 0; i < used; i++) {
        PdfPageRun* run = runCache[i];
        if (run->page != page)
            continue;
        // Most recently used last.
        for (int j = i; j + 1 < used; j++)
            runCache[j] = runCache[j + 1];
        runCache[used - 1] = run;
        run->refs++;
        return run;
    }
    if (tryOnly)
        return nullptr;
    if (used == MAX_PAGE_RUNS) {
        ReleasePageRun(runCache[0], true);
        used--;
    }
    fz_display_list* list;
    {
        ScopedLock docs(&docLock);
        list = RecordPage(ctx, page, slot->runToUser, cookie);
    }
    PdfPageRun* run = list ? new (std::nothrow) PdfPageRun{page, list, 1} : nullptr;
    if (!run) {
        ScopedLock docs(&docLock);
        fz_drop_display_list(ctx, list);
        return nullptr;
    }
    gLiveRecordings++;
    runCache[used] = run;
    run->refs++;
    return run;
}

void CPdfEngine::ReleasePageRun(PdfPageRun* run, bool force) {
    ScopedLock lock(&pageLock);
    run->refs--;
    if (run->refs == 0 || force) {
        for (int i = 0; i < MAX_PAGE_RUNS; i++) {
            if (runCache[i] != run)
                continue;
            for (int j = i; j + 1 < MAX_PAGE_RUNS; j++)
                runCache[j] = runCache[j + 1];
            runCache[MAX_PAGE_RUNS - 1] = nullptr;
            break;
        }
    }
    // An evicted recording still replayed by another thread goes with that
    // thread's release.
    if (run->refs == 0) {
        ScopedLock docs(&docLock);
        fz_drop_display_list(ctx, run->list);
        delete run;
        gLiveRecordings--;
    }
}

// Objects made in one of the engine's contexts may be used and freed in the
// other: both are clones of one context and share its allocator, store and
// glyph cache (behind MuPDF's own locks).
bool CPdfEngine::PlayPage(PdfPageSlot* slot, pdf_page* page, fz_device* dev, fz_matrix ctm, RenderPurpose purpose,
                          fz_rect clip, bool cacheRun, fz_cookie* cookie) {
    PdfPageRun* run = purpose == RenderPurpose::View ? GetPageRun(slot, page, !cacheRun, cookie) : nullptr;
    // Replays need no parser: they run under renderLock, in renderCtx.
    fz_context* runCtx = run ? renderCtx : ctx;
    bool ok = true;
    {
        ScopedLock lock(run ? &renderLock : &docLock);
        fz_try(runCtx) {
            if (run)
                fz_run_display_list(runCtx, run->list, dev, ctm, clip, cookie);
            else
                pdf_run_page_with_usage(runCtx, page, dev, fz_concat(slot->runToUser, ctm), UsageName(purpose),
                                        cookie);
            fz_close_device(runCtx, dev);
        }
        fz_always(runCtx) { fz_drop_device(runCtx, dev); }
        fz_catch(runCtx) {
            if (fz_caught(runCtx) != FZ_ERROR_ABORT)
                fz_warn(runCtx, "cannot draw page: %s", fz_caught_message(runCtx));
            ok = false;
        }
    }
    if (cookie && cookie->abort)
        ok = false;
    // Released with no other lock held (it takes pageLock, then docLock).
    if (run)
        ReleasePageRun(run);
    return ok;
}

bool CPdfEngine::HasPageRun(int pageNo) {
    pdf_page* page = LoadPage(pageNo, true);
    ScopedLock lock(&pageLock);
    for (PdfPageRun* run : runCache) {
        if (run && page && run->page == page)
            return true;
    }
    return false;
}
