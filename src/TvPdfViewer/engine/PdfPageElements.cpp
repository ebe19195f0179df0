// The links and comments of a page, and named destinations.
#include <cstring>
#include <new>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfDestinations.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfLink.h"
#include "TvPdfViewer/engine/PdfStringText.h"

// Works in two passes: the first counts all annotations to size the array, the second fills it
// with those that have text. With 5 annotations of which 2 have text, the array has 5 places and
// commentCount is 2. Old comments are freed first, so a page can be read again.
void ReadPageComments(fz_context* ctx, pdf_page* page, PdfPageSlot* slot) {
    FreePageComments(slot);
    int count = 0;
    fz_try(ctx) {
        for (pdf_annot* annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot))
            count++;
    }
    fz_catch(ctx) { count = 0; }
    if (count == 0)
        return;
    auto* comments = new (std::nothrow) PdfPageComment[static_cast<size_t>(count)]();
    if (!comments)
        return;
    int found = 0;
    // Changed inside the try block and read after it, so it must be protected from the jump an
    // error makes.
    fz_var(found);
    fz_try(ctx) {
        for (pdf_annot* annot = pdf_first_annot(ctx, page); annot && found < count;
             annot = pdf_next_annot(ctx, annot)) {
            pdf_obj* obj = pdf_annot_obj(ctx, annot);
            WCHAR* text = PdfObjToText(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Contents)));
            if (!text || !*text) {
                free(text);
                continue;
            }
            fz_rect r = pdf_to_rect(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Rect)));
            // The text now belongs to the array and is freed by FreePageComments.
            comments[found++] = PdfPageComment{RectD::FromCorners(r.x0, r.y0, r.x1, r.y1), text};
        }
    }
    fz_catch(ctx) { fz_warn(ctx, "cannot read the comments of a page: %s", fz_caught_message(ctx)); }
    // Reached after an error too: the comments read before it are kept, and found covers just
    // those.
    slot->comments = comments;
    slot->commentCount = found;
}

// Frees only the first commentCount texts, then clears the fields, so a second call finds nothing
// to free.
void FreePageComments(PdfPageSlot* slot) {
    for (int i = 0; i < slot->commentCount; i++)
        free(slot->comments[i].text);
    delete[] slot->comments;
    slot->comments = nullptr;
    slot->commentCount = 0;
}

namespace {

// The comment gets its own copy of the text, so it does not depend on the slot's array. When the
// object cannot be made, the copy is freed here.
PdfComment* NewComment(const PdfPageComment& c, int pageNo) {
    WCHAR* text = str::Dup(c.text);
    auto* comment = text ? new (std::nothrow) PdfComment(text, c.rect, pageNo) : nullptr;
    if (!comment)
        free(text);
    return comment;
}

}  // namespace

// Null means the list itself could not be allocated; a page that cannot be had gives an empty
// list. Links come before comments, and an element that cannot be made or appended is left out.
Vec<PageElement*>* CPdfEngine::PageElements(int pageNo) {
    auto* elements = new (std::nothrow) Vec<PageElement*>();
    pdf_page* page = elements ? LinkedPage(pageNo) : nullptr;
    if (!page)
        return elements;
    for (fz_link* link = page->links; link; link = link->next) {
        auto* element = new (std::nothrow) PdfLink(this, link, pageNo);
        if (element && !elements->Append(element))
            delete element;
    }
    const PdfPageSlot& slot = pages[pageNo - 1];
    for (int i = 0; i < slot.commentCount; i++) {
        PdfComment* comment = NewComment(slot.comments[i], pageNo);
        if (comment && !elements->Append(comment))
            delete comment;
    }
    return elements;
}

namespace {

bool LinkContains(const fz_link* link, PointD pt) {
    return RectD::FromCorners(link->rect.x0, link->rect.y0, link->rect.x1, link->rect.y1).Contains(pt);
}

}  // namespace

// Asked on every mouse move (UI thread): never extracts text and never waits
// for the document lock. Addresses written in the text are found by
// CompletePage (render thread, idle) or PageElements; until then the
// parser's links are tested, in the order completion gives them (reversed),
// under docLock since completion may be rewriting the list — unless another
// thread holds it, and then only the comments are looked at this time.
PageElement* CPdfEngine::ElementAt(int pageNo, PointD pt) {
    pdf_page* page = LoadPage(pageNo, true);
    if (!page)
        return nullptr;
    PdfPageSlot* slot = &pages[pageNo - 1];
    // With the links complete, the list is walked without the lock and the first hit wins.
    if (slot->linksComplete) {
        for (fz_link* link = page->links; link; link = link->next) {
            if (LinkContains(link, pt))
                return new (std::nothrow) PdfLink(this, link, pageNo);
        }
    } else if (TryEnterCriticalSection(&docLock)) {
        // Completed meanwhile (under docLock): the first hit; else the last.
        bool complete = slot->linksComplete;
        fz_link* hit = nullptr;
        // If links A and B, in that order, both contain the point, a completed list stops at A. An
        // incomplete one runs on to B, which will come first once completion has reversed the
        // list, so the answer stays the same.
        for (fz_link* link = page->links; link && !(complete && hit); link = link->next) {
            if (LinkContains(link, pt))
                hit = link;
        }
        // Made before the lock is released, because hit points into a list that completion may
        // rewrite.
        PdfLink* found = hit ? new (std::nothrow) PdfLink(this, hit, pageNo) : nullptr;
        LeaveCriticalSection(&docLock);
        if (found)
            return found;
    }
    // Comments are tried only when no link was returned, so a link lying over a comment wins.
    for (int i = 0; i < slot->commentCount; i++) {
        if (slot->comments[i].rect.Contains(pt))
            return NewComment(slot->comments[i], pageNo);
    }
    return nullptr;
}

PageDestination* CPdfEngine::FindNamedDestination(const WCHAR* name) {
    char* key = str::ToCodePage(name, CP_UTF8);
    if (!key)
        return nullptr;
    // Taken outside the try block, so an error jumps back into this frame and the lock is still
    // released on return.
    ScopedLock lock(&docLock);
    PageDestination* result = nullptr;
    fz_var(result);
    fz_try(ctx) {
        pdf_obj* dest = LookupNamedDest(ctx, doc, key, strlen(key));
        // A name may lead to the destination array itself or to a dictionary that holds it under
        // /D. Anything else leaves the result null.
        if (pdf_is_dict(ctx, dest))
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        if (pdf_is_array(ctx, dest)) {
            int target = DestinationPageNumber(ctx, doc, dest, pageCount);
            result = new (std::nothrow) SimpleDest(target, DestinationPlace(ctx, dest));
        }
    }
    fz_catch(ctx) { result = nullptr; }
    // Runs after success and after a caught error alike, so the converted name is freed on both
    // paths.
    free(key);
    return result;
}
