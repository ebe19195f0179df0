// PDF pages as the shared drawing code runs them: from PDF user space (the
// engine's page space) through MuPDF's page transform, with the optional
// content of the purpose.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"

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

}  // namespace

// Text is gathered where MuPDF expects it (its own page space) and the boxes
// are mapped back afterwards.
MuPdfPage CPdfEngine::RunnablePage(PdfPageSlot* slot, pdf_page* page) {
    MuPdfPage runnable;
    runnable.page = page ? &page->super : nullptr;
    runnable.slot = slot;
    runnable.runToPage = slot->runToUser;
    runnable.pageToText = slot->userToRun;
    return runnable;
}

MuPdfPage CPdfEngine::PageFor(int pageNo, bool loadedOnly) {
    pdf_page* page = LoadPage(pageNo, loadedOnly);
    return page ? RunnablePage(&pages[pageNo - 1], page) : MuPdfPage();
}

bool CPdfEngine::LoadPageForOneCall(int pageNo, MuPdfPage* runnable) {
    pdf_page* page = nullptr;
    fz_matrix userToRun = fz_identity;
    ScopedLock lock(&docLock);
    fz_var(page);
    fz_try(ctx) {
        page = pdf_load_page(ctx, doc, pageNo - 1);
        fz_rect mediabox;
        pdf_page_transform(ctx, page, &mediabox, &userToRun);
    }
    fz_catch(ctx) {
        if (page)
            fz_drop_page(ctx, &page->super);
        return false;
    }
    runnable->page = &page->super;
    runnable->slot = nullptr;
    runnable->runToPage = fz_invert_matrix(userToRun);
    runnable->pageToText = userToRun;
    return true;
}

bool CPdfEngine::PlaceLoadedPage(int pageNo, const MuPdfPage& runnable, float zoom, int rotation, fz_matrix* ctm,
                                 RectD* box) {
    PdfPageGeometry g;
    {
        ScopedLock lock(&docLock);
        g = RenderGeometry(pageNo, reinterpret_cast<pdf_page*>(runnable.page));
    }
    *ctm = PdfPageTransform(g.box, g.rotation, zoom, rotation);
    *box = g.box;
    return true;
}

void CPdfEngine::RunContents(fz_context* runCtx, fz_page* page, fz_device* dev, fz_matrix ctm,
                             RenderPurpose purpose, fz_cookie* cookie) {
    pdf_run_page_with_usage(runCtx, reinterpret_cast<pdf_page*>(page), dev, ctm, UsageName(purpose), cookie);
}

// Whether the page is one image is noted when it is recorded: painting asks,
// and must not interpret the page.
void CPdfEngine::NoteRecording(const MuPdfPage& runnable, fz_display_list* list) {
    auto* slot = static_cast<PdfPageSlot*>(runnable.slot);
    if (slot && slot->contentLength >= 0 && slot->contentLength <= MAX_SINGLE_IMAGE_CONTENT)
        slot->singleImage = RecordingIsSingleImage(ctx, list);
}
