// XPS pages as the shared drawing code runs them: page space is 1/96 inch
// with the origin at the page's top-left corner, y down.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/XpsEngineImpl.h"

namespace {

// MuPDF runs XPS pages in its own units of 1/72 inch.
const fz_matrix RUN_TO_PAGE = fz_scale(96.0f / 72.0f, 96.0f / 72.0f);

// A rotation only needs the corner that ends up top-left moved to the origin.
fz_matrix XpsPageTransform(RectD box, float zoom, int rotation) {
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

}  // namespace

fz_matrix CXpsEngine::ViewTransform(int pageNo, float zoom, int rotation) {
    return XpsPageTransform(PageBounds(pageNo), zoom, rotation);
}

// Text is gathered in page space, which runs down the page already.
MuPdfPage CXpsEngine::RunnablePage(XpsPageSlot* slot, fz_page* page) {
    MuPdfPage runnable;
    runnable.page = page;
    runnable.slot = slot;
    runnable.runToPage = RUN_TO_PAGE;
    return runnable;
}

MuPdfPage CXpsEngine::PageFor(int pageNo, bool loadedOnly) {
    fz_page* page = LoadPage(pageNo, loadedOnly);
    return page ? RunnablePage(&pages[pageNo - 1], page) : MuPdfPage();
}

bool CXpsEngine::LoadPageForOneCall(int pageNo, MuPdfPage* runnable) {
    fz_page* page = nullptr;
    ScopedLock lock(&docLock);
    fz_var(page);
    fz_try(ctx) { page = fz_load_page(ctx, doc, pageNo - 1); }
    fz_catch(ctx) { return false; }
    *runnable = RunnablePage(nullptr, page);
    return true;
}

bool CXpsEngine::PlaceLoadedPage(int pageNo, const MuPdfPage&, float zoom, int rotation, fz_matrix* ctm,
                                 RectD* box) {
    *box = PageBounds(pageNo);
    if (box->IsEmpty())
        return false;
    *ctm = XpsPageTransform(*box, zoom, rotation);
    return true;
}

// The parser draws every purpose alike.
void CXpsEngine::RunContents(fz_context* runCtx, fz_page* page, fz_device* dev, fz_matrix ctm, RenderPurpose,
                             fz_cookie* cookie) {
    fz_run_page(runCtx, page, dev, ctm, cookie);
}
