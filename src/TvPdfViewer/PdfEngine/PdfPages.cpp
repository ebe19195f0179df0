// Pages: loading (with link completion), boxes and rotation.
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfLinkTargets.h"
#include "TvPdfViewer/PdfEngine/WebLinkDetector.h"
#include "TvPdfViewer/utils/StrUtil.h"

namespace {

// The box MuPDF assumes for a page without a usable MediaBox (US Letter).
const RectD FALLBACK_BOX(0, 0, 612, 792);

// Coordinates of damaged files can be anything; this keeps integer
// arithmetic on page boxes far from overflowing.
constexpr double MAX_COORD = 1e9;

double Clamped(float v) { return ClampValue<double>(v, -MAX_COORD, MAX_COORD); }

// A PDF rectangle (an array of four numbers) rounded outward to whole units;
// all zero when it is no array.
RectD WholeUnits(fz_context* ctx, pdf_obj* array) {
    if (!pdf_is_array(ctx, array))
        return RectD();
    fz_rect r = pdf_to_rect(ctx, array);
    return RectD::FromCorners(Clamped(r.x0), Clamped(r.y0), Clamped(r.x1), Clamped(r.y1)).Enclosing().Convert<double>();
}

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
            // The engine's own link list, in page space, with every kind of target.
            fz_drop_link(ctx, page->links);
            page->links = nullptr;
            page->links = LoadLinkAnnotations(ctx, doc, page->obj);
        }
        fz_catch(ctx) {
            fz_warn(ctx, "cannot load page %d: %s", pageNo, fz_caught_message(ctx));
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

pdf_page* CPdfEngine::LinkedPage(int pageNo) {
    pdf_page* page = LoadPage(pageNo, true);
    if (!page)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    if (slot->linksComplete)
        return page;
    ScopedLock lock(&pageLock);
    if (!slot->linksComplete) {
        CompleteLinks(slot, page);
        // Readers without the lock walk the list only once it is complete.
        MemoryBarrier();
        slot->linksComplete = true;
    }
    return page;
}

// Web addresses written as plain text become links too.
void CPdfEngine::CompleteLinks(PdfPageSlot* slot, pdf_page* page) {
    RectI* boxes = nullptr;
    WCHAR* text = ExtractText(slot, page, L"\n", &boxes, RenderPurpose::View, true);
    DetectedLinks* detected = text ? DetectLinks(text, boxes) : nullptr;
    ScopedLock lock(&docLock);
    for (size_t i = 0; detected && i < detected->urls.Count(); i++)
        AddDetectedLink(ctx, page, detected->urls.At(i), detected->rects.At(i));
    ReverseLinks(page);
    delete detected;
    free(text);
    free(boxes);
}

fz_link* CPdfEngine::PageLinks(int pageNo) {
    if (!LoadPage(pageNo))
        return nullptr;
    pdf_page* page = LinkedPage(pageNo);
    return page ? page->links : nullptr;
}

RectD CPdfEngine::PageBounds(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount)
        return RectD();
    ScopedLock lock(&docLock);
    RectD& cached = pageBoxes[pageNo - 1];
    if (!cached.IsEmpty())
        return cached;
    RectD box;
    fz_var(box);
    fz_try(ctx) {
        pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, pageNo - 1);
        if (!pageObj)
            fz_throw(ctx, FZ_ERROR_GENERIC, "no page object");
        box = WholeUnits(ctx, pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(MediaBox)));
        if (box.IsEmpty()) {
            fz_warn(ctx, "cannot find page bounds, guessing page bounds.");
            box = FALLBACK_BOX;
        }
        pdf_obj* crop = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(CropBox));
        if (pdf_is_array(ctx, crop))
            box = box.Intersect(WholeUnits(ctx, crop));
    }
    fz_catch(ctx) { box = RectD(); }
    if (!box.IsEmpty())
        cached = box;
    return box;
}

int CPdfEngine::PageRotation(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount)
        return 0;
    ScopedLock lock(&docLock);
    int rotation = 0;
    fz_var(rotation);
    fz_try(ctx) {
        pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, pageNo - 1);
        rotation = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(Rotate)));
    }
    fz_catch(ctx) { rotation = 0; }
    return rotation % 90 == 0 ? rotation : 0;
}
