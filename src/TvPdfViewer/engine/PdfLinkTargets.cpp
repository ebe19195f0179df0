/*
 * Reads PDF destinations and actions into a kind and an object, and wraps these in link nodes that
 * MuPDF can hold in its own lists. A holder dictionary is classified first, and only a usable
 * target is made into a link. The object found while classifying is not an owned reference: the
 * link takes its own when it is built and gives it back through its drop callback. Errors from the
 * parser are passed on after local resources have been released.
 */
#include "TvPdfViewer/engine/PdfLinkTargets.h"

#include <cstdlib>

#include "TvPdfViewer/engine/PdfDestinations.h"
#include "TvPdfViewer/engine/PdfStringText.h"
#include "base/StrUtil.h"

namespace {

// MuPDF calls this when the link is freed. It releases the reference NewPdfLink took; the cast
// holds because super is the first member of PdfLinkTarget.
void DropLinkTarget(fz_context* ctx, fz_link* link) { pdf_drop_obj(ctx, AsLinkTarget(link)->dest); }

// The address of a URI link as UTF-8; none for the other kinds.
char* AddressOf(fz_context* ctx, PdfLinkKind kind, pdf_obj* dest) {
    if (kind != PdfLinkKind::Uri)
        return nullptr;
    WCHAR* text = PdfObjToText(ctx, dest);
    char* address = str::ToCodePage(text, CP_UTF8);
    free(text);
    return address;
}

// The kind and dest may already be written when this returns false, so callers must use them only
// after true.
bool ReadAction(fz_context* ctx, pdf_document* doc, pdf_obj* action, PdfLinkKind* kind, pdf_obj** dest) {
    pdf_obj* type = pdf_dict_get(ctx, action, PDF_NAME(S));
    if (pdf_name_eq(ctx, type, PDF_NAME(GoTo))) {
        *kind = PdfLinkKind::GoTo;
        *dest = ResolveDestination(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)));
    } else if (pdf_name_eq(ctx, type, PDF_NAME(URI))) {
        *kind = PdfLinkKind::Uri;
        *dest = pdf_dict_get(ctx, action, PDF_NAME(URI));
        // This also turns away an action with no /URI entry, since null is not a string.
        if (!pdf_is_string(ctx, *dest))
            return false;
    } else if (pdf_name_eq(ctx, type, PDF_NAME(Launch))) {
        *kind = PdfLinkKind::Launch;
        *dest = pdf_dict_get(ctx, action, PDF_NAME(F));
    } else if (pdf_name_eq(ctx, type, PDF_NAME(Named))) {
        *kind = PdfLinkKind::Named;
        *dest = pdf_dict_get(ctx, action, PDF_NAME(N));
        if (!pdf_is_name(ctx, *dest))
            return false;
    } else {
        *kind = PdfLinkKind::Action;
        *dest = action;
    }
    // Null here means a go-to whose destination did not resolve or a launch action without /F.
    return *dest != nullptr;
}

}  // namespace

bool ReadLinkTarget(fz_context* ctx, pdf_document* doc, pdf_obj* holder, PdfLinkKind* kind, pdf_obj** dest) {
    *dest = nullptr;
    // /Dest wins over /A: when it is present but does not resolve, the holder leads nowhere and
    // its action is not tried.
    if (pdf_obj* explicitDest = pdf_dict_get(ctx, holder, PDF_NAME(Dest))) {
        *kind = PdfLinkKind::GoTo;
        *dest = ResolveDestination(ctx, doc, explicitDest);
        return *dest != nullptr;
    }
    pdf_obj* action = pdf_dict_get(ctx, holder, PDF_NAME(A));
    return pdf_is_dict(ctx, action) && ReadAction(ctx, doc, action, kind, dest);
}

fz_link* NewPdfLink(fz_context* ctx, fz_rect rect, PdfLinkKind kind, pdf_obj* dest) {
    char* address = AddressOf(ctx, kind, dest);
    fz_link* link = nullptr;
    fz_var(link);
    // The link gets its own copy of the address, so the local one is freed whether or not the
    // allocation throws.
    fz_try(ctx) { link = fz_new_link_of_size(ctx, sizeof(PdfLinkTarget), rect, address ? address : ""); }
    fz_always(ctx) { free(address); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    PdfLinkTarget* target = AsLinkTarget(link);
    target->kind = kind;
    // The drop callback is set right after the reference is taken, so that each kept object is
    // released with its link.
    target->dest = pdf_keep_obj(ctx, dest);
    link->drop = DropLinkTarget;
    return link;
}

fz_link* NewUriLink(fz_context* ctx, fz_rect rect, const char* address) {
    pdf_obj* dest = pdf_new_text_string(ctx, address);
    fz_link* link = nullptr;
    fz_var(link);
    fz_try(ctx) { link = NewPdfLink(ctx, rect, PdfLinkKind::Uri, dest); }
    // NewPdfLink keeps a reference of its own, so the one from creating the string is dropped on
    // success and on error alike.
    fz_always(ctx) { pdf_drop_obj(ctx, dest); }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return link;
}

fz_link* LoadLinkAnnotations(fz_context* ctx, pdf_document* doc, pdf_obj* pageObj) {
    pdf_obj* annots = pdf_dict_get(ctx, pageObj, PDF_NAME(Annots));
    int count = pdf_array_len(ctx, annots);
    fz_link* head = nullptr;
    // Points at the field that receives the next link: head at first, then the next field of the
    // last link. This appends without a walk and keeps the page's order.
    fz_link** tail = &head;
    fz_var(head);
    fz_var(tail);
    fz_try(ctx) {
        for (int i = 0; i < count; i++) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            pdf_obj* rect = pdf_dict_get(ctx, annot, PDF_NAME(Rect));
            PdfLinkKind kind;
            pdf_obj* dest;
            // ReadLinkTarget comes last because kind and dest are uninitialised until it returns
            // true; the earlier tests skip other annotations and those without a rectangle array.
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link)) ||
                !pdf_is_array(ctx, rect) || !ReadLinkTarget(ctx, doc, annot, &kind, &dest))
                continue;
            *tail = NewPdfLink(ctx, pdf_to_rect(ctx, rect), kind, dest);
            tail = &(*tail)->next;
        }
    }
    fz_catch(ctx) {
        // The caller receives no pointer after an error, so the links built so far must be
        // released here.
        fz_drop_link(ctx, head);
        fz_rethrow(ctx);
    }
    return head;
}
