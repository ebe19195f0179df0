// The links and comments of a page, and named destinations.
#include <cstring>
#include <new>

#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfDestinations.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfLink.h"
#include "TvPdfViewer/PdfEngine/PdfStringText.h"

namespace {

// A new comment for an annotation with text, or none.
PdfComment* CommentOf(fz_context* ctx, pdf_annot* annot, int pageNo) {
    pdf_obj* obj = pdf_annot_obj(ctx, annot);
    WCHAR* text = PdfObjToText(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Contents)));
    // A missing and an empty text both give no comment, but the empty one is still an allocated
    // string to free.
    if (!text || !*text) {
        free(text);
        return nullptr;
    }
    fz_rect r = pdf_to_rect(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Rect)));
    // The comment takes the text over; it is freed here only when no comment could be allocated.
    auto* comment = new (std::nothrow) PdfComment(text, RectD::FromCorners(r.x0, r.y0, r.x1, r.y1), pageNo);
    if (!comment)
        free(text);
    return comment;
}

}  // namespace

// Null means that the list itself could not be allocated; a page that cannot be loaded gives an
// empty list. Links come first, then comments.
Vec<PageElement*>* CPdfEngine::PageElements(int pageNo) {
    auto* elements = new (std::nothrow) Vec<PageElement*>();
    pdf_page* page = elements ? LinkedPage(pageNo) : nullptr;
    if (!page)
        return elements;
    for (fz_link* link = page->links; link; link = link->next) {
        auto* element = new (std::nothrow) PdfLink(this, link, pageNo);
        // The list owns an element only once it is appended. One that did not fit is deleted, and
        // the rest of the page is still collected.
        if (element && !elements->Append(element))
            delete element;
    }
    ScopedLock lock(&docLock);
    fz_try(ctx) {
        for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
            PdfComment* comment = CommentOf(ctx, annot, pageNo);
            if (comment && !elements->Append(comment))
                delete comment;
        }
    }
    // An error ends the comments only: the links and the comments appended before it are still
    // returned.
    fz_catch(ctx) { fz_warn(ctx, "cannot read the comments of page %d", pageNo); }
    return elements;
}

namespace {

bool LinkContains(const fz_link* link, PointD pt) {
    return RectD::FromCorners(link->rect.x0, link->rect.y0, link->rect.x1, link->rect.y1).Contains(pt);
}

}  // namespace

// Asked on every mouse move: never extracts text. Addresses written in the
// text are found by CompletePage (render thread, idle) or PageElements;
// until then the parser's links are tested, in the order completion gives
// them (reversed), under docLock since completion may be rewriting the list.
PageElement* CPdfEngine::ElementAt(int pageNo, PointD pt) {
    pdf_page* page = LoadPage(pageNo, true);
    if (!page)
        return nullptr;
    // Page numbers start at 1, slots at 0.
    PdfPageSlot* slot = &pages[pageNo - 1];
    if (slot->linksComplete) {
        for (fz_link* link = page->links; link; link = link->next) {
            if (LinkContains(link, pt))
                return new (std::nothrow) PdfLink(this, link, pageNo);
        }
    } else {
        ScopedLock lock(&docLock);
        // Completed meanwhile (under docLock): the first hit; else the last.
        bool complete = slot->linksComplete;
        // Example: the parser lists overlapping links A, B, and completion turns them into B, A.
        // The last hit in the first order and the first hit in the second are both B, so the
        // answer under the mouse does not change when the page is completed.
        fz_link* hit = nullptr;
        for (fz_link* link = page->links; link && !(complete && hit); link = link->next) {
            if (LinkContains(link, pt))
                hit = link;
        }
        // The hit points into the list, so its element is made before docLock is released.
        if (hit)
            return new (std::nothrow) PdfLink(this, hit, pageNo);
    }
    // Reached only when no link contains the point: a link wins over a comment at the same place.
    ScopedLock lock(&docLock);
    PdfComment* found = nullptr;
    fz_var(found);
    fz_try(ctx) {
        // Each annotation gets a temporary comment for the test. The first one containing the
        // point ends the loop and goes to the caller; the others are deleted at once.
        for (pdf_annot* annot = pdf_first_annot(ctx, page); annot && !found; annot = pdf_next_annot(ctx, annot)) {
            PdfComment* comment = CommentOf(ctx, annot, pageNo);
            if (comment && comment->Rect().Contains(pt))
                found = comment;
            else
                delete comment;
        }
    }
    fz_catch(ctx) { found = nullptr; }
    return found;
}

// Gives null when the name is unknown, when its entry holds no destination array, or when MuPDF
// throws.
PageDestination* CPdfEngine::FindNamedDestination(const WCHAR* name) {
    char* key = str::ToCodePage(name, CP_UTF8);
    if (!key)
        return nullptr;
    ScopedLock lock(&docLock);
    PageDestination* result = nullptr;
    fz_var(result);
    fz_try(ctx) {
        pdf_obj* dest = LookupNamedDest(ctx, doc, key, strlen(key));
        // A name may lead to the destination array itself or to a dictionary that holds the array
        // under D; both are reduced to the array here.
        if (pdf_is_dict(ctx, dest))
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        if (pdf_is_array(ctx, dest)) {
            int target = DestinationPageNumber(ctx, doc, dest, pageCount);
            result = new (std::nothrow) SimpleDest(target, DestinationPlace(ctx, dest));
        }
    }
    fz_catch(ctx) { result = nullptr; }
    // Placed after the catch block so that the key is freed on success and on error alike.
    free(key);
    return result;
}
