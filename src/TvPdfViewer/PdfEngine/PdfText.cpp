// Page text with one box per character.
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PageRunning.h"

// Text is gathered where MuPDF expects it (its own page space) and the boxes
// are mapped back afterwards.
WCHAR* CPdfEngine::ExtractText(PdfPageSlot* slot, pdf_page* page, const WCHAR* lineSep, RectI** coordsOut,
                               RenderPurpose purpose, bool cacheRun, fz_cookie* cookie) {
    return ExtractDrawnText(ctx, &docLock, lineSep, slot->runToUser, coordsOut, [&](fz_device* dev) {
        return PlayPage(slot, page, dev, slot->userToRun, purpose, fz_infinite_rect, cacheRun, cookie);
    });
}

WCHAR* CPdfEngine::PageText(int pageNo, const WCHAR* lineSep, RectI** coordsOut, RenderPurpose purpose,
                            RenderCookie* renderCookie) {
    auto* cookie = reinterpret_cast<fz_cookie*>(renderCookie);
    if (coordsOut)
        *coordsOut = nullptr;
    if (pageNo < 1 || pageNo > pageCount)
        return nullptr;
    pdf_page* page = LoadPage(pageNo, true);
    if (page)
        return ExtractText(&pages[pageNo - 1], page, lineSep, coordsOut, purpose, false, cookie);
    // A page not displayed yet is loaded for this call only: searching a long
    // document must not fill the page table.
    PdfPageSlot temporary;
    {
        ScopedLock lock(&docLock);
        fz_var(page);
        fz_try(ctx) {
            page = pdf_load_page(ctx, doc, pageNo - 1);
            fz_rect mediabox;
            pdf_page_transform(ctx, page, &mediabox, &temporary.userToRun);
            temporary.runToUser = fz_invert_matrix(temporary.userToRun);
        }
        fz_catch(ctx) {
            if (page)
                fz_drop_page(ctx, &page->super);
            return nullptr;
        }
    }
    WCHAR* text = ExtractText(&temporary, page, lineSep, coordsOut, purpose, false, cookie);
    ScopedLock lock(&docLock);
    fz_drop_page(ctx, &page->super);
    return text;
}
