// Pages: loading, and link completion.
#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfLinkTargets.h"
#include "TvPdfViewer/engine/WebLinkDetector.h"
#include "base/StrUtil.h"

namespace {

bool IsCovered(fz_link* links, fz_rect r) {
    CornerRect detected{r.x0, r.y0, r.x1, r.y1};
    for (fz_link* link = links; link; link = link->next) {
        CornerRect existing{link->rect.x0, link->rect.y0, link->rect.x1, link->rect.y1};
        if (Overlaps(existing, detected))
            return true;
    }
    return false;
}

// Puts a link for a detected address in front of the list (unless one of the
// links already there covers it).
void AddDetectedLink(fz_context* ctx, pdf_page* page, const WCHAR* url, const CornerRect& rect) {
    fz_rect r = {rect.x0, rect.y0, rect.x1, rect.y1};
    if (IsCovered(page->links, r))
        return;
    char* uri = str::ToCodePage(url, CP_UTF8);
    if (!uri)
        return;
    fz_try(ctx) {
        fz_link* link = NewUriLink(ctx, r, uri);
        link->next = page->links;
        page->links = link;
    }
    fz_catch(ctx) { fz_warn(ctx, "cannot add a link: %s", fz_caught_message(ctx)); }
    free(uri);
}

// The parser's links (already in page space, corners ordered) end up in
// reverse order, followed by the detected ones in the order found.
void ReverseLinks(pdf_page* page) {
    fz_link* reversed = nullptr;
    for (fz_link* link = page->links; link;) {
        fz_link* next = link->next;
        link->next = reversed;
        reversed = link;
        link = next;
    }
    page->links = reversed;
}

}  // namespace

pdf_page* CPdfEngine::LoadPage(int pageNo, bool loadedOnly) {
    if (pageNo < 1 || pageNo > pageCount)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    if (loadedOnly || slot->page)
        return slot->page;
    ScopedLock lock(&pageLock);
    if (slot->page)
        return slot->page;
    pdf_page* page = nullptr;
    {
        ScopedLock docs(&docLock);
        fz_var(page);
        fz_try(ctx) {
            page = pdf_load_page(ctx, doc, pageNo - 1);
            fz_rect mediabox;
            pdf_page_transform(ctx, page, &mediabox, &slot->userToRun);
            slot->runToUser = fz_invert_matrix(slot->userToRun);
            slot->contentLength = PdfContentLength(ctx, page);
            // The engine's own link list, in page space, with every kind of target.
            fz_drop_link(ctx, page->links);
            page->links = nullptr;
            page->links = LoadLinkAnnotations(ctx, doc, page->obj);
            ReadPageComments(ctx, page, slot);
        }
        fz_catch(ctx) {
            fz_warn(ctx, "cannot load page %d: %s", pageNo, fz_caught_message(ctx));
            FreePageComments(slot);
            if (page)
                fz_drop_page(ctx, &page->super);
            page = nullptr;
        }
    }
    if (!page)
        return nullptr;
    // Readers without the lock see the page only once it is complete.
    MemoryBarrier();
    slot->page = page;
    return page;
}

pdf_page* CPdfEngine::LinkedPage(int pageNo, fz_cookie* cookie) {
    pdf_page* page = LoadPage(pageNo, true);
    if (!page)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    if (!slot->linksComplete)
        CompleteLinks(slot, page, cookie);
    return page;
}

// Web addresses written as plain text become links too. The text is
// extracted without pageLock (it may take long, and the cookie may stop it:
// the links then stay incomplete); the list changes once, under pageLock and
// docLock, and is marked complete there (ElementAt reads it so).
void CPdfEngine::CompleteLinks(PdfPageSlot* slot, pdf_page* page, fz_cookie* cookie) {
    DetectedLinks* detected = FindAddressesInText(RunnablePage(slot, page), cookie);
    ScopedLock pagesHeld(&pageLock);
    ScopedLock lock(&docLock);
    if (!slot->linksComplete && !(cookie && cookie->abort)) {
        for (size_t i = 0; detected && i < detected->urls.Count(); i++)
            AddDetectedLink(ctx, page, detected->urls.At(i), detected->rects.At(i));
        ReverseLinks(page);
        // Readers without the lock walk the list only once it is complete.
        MemoryBarrier();
        slot->linksComplete = true;
    }
    delete detected;
}

fz_link* CPdfEngine::PageLinks(int pageNo) {
    if (!LoadPage(pageNo))
        return nullptr;
    pdf_page* page = LinkedPage(pageNo);
    return page ? page->links : nullptr;
}
