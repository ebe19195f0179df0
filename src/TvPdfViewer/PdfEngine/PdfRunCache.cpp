// The run cache: a page's drawing is recorded once (for viewing) and the
// recording replayed for every zoom, scroll and tile. The first view of a
// page draws it straight away, without recording: a page looked at once
// costs no more than drawing it; the second view, or the render thread
// when idle, records it. The 8 most recently used recordings are kept,
// least recently used first.
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"

namespace {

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

// The page through the parser, from PDF user space (the engine's page space).
ParserRun ParserRunOf(pdf_page* page, fz_matrix runToUser, const char* usage) {
    return [=](fz_context* ctx, fz_device* dev, fz_matrix ctm, fz_cookie* cookie) {
        pdf_run_page_with_usage(ctx, page, dev, fz_concat(runToUser, ctm), usage, cookie);
    };
}

}  // namespace

int CPdfEngine::LiveRecordings() { return PageRunCache::LiveRecordings(); }

// Recordings are made for viewing, in page space; whether the page is one
// image is noted then (painting asks, and must not interpret the page).
PdfPageRun* CPdfEngine::GetPageRun(PdfPageSlot* slot, pdf_page* page, bool tryOnly, fz_cookie* cookie) {
    return runCache.Get(ctx, page, tryOnly, [&] {
        fz_display_list* list = RecordDrawing(ctx, ParserRunOf(page, slot->runToUser, "View"), cookie);
        if (list && slot->contentLength >= 0 && slot->contentLength <= MAX_SINGLE_IMAGE_CONTENT)
            slot->singleImage = RecordingIsSingleImage(ctx, list);
        return list;
    });
}

void CPdfEngine::ReleasePageRun(PdfPageRun* run, bool force) { runCache.Release(ctx, run, force); }

bool CPdfEngine::PlayPage(PdfPageSlot* slot, pdf_page* page, fz_device* dev, fz_matrix ctm, RenderPurpose purpose,
                          fz_rect clip, bool cacheRun, fz_cookie* cookie) {
    PdfPageRun* run = purpose == RenderPurpose::View ? GetPageRun(slot, page, !cacheRun, cookie) : nullptr;
    bool ok = DrawInto(Contexts(), run ? run->list : nullptr, dev, ctm, clip, cookie,
                       ParserRunOf(page, slot->runToUser, UsageName(purpose)));
    // Released with no other lock held (it takes pageLock, then docLock).
    if (run)
        ReleasePageRun(run);
    return ok;
}

bool CPdfEngine::HasPageRun(int pageNo) {
    pdf_page* page = LoadPage(pageNo, true);
    return page && runCache.Has(page);
}
