#include "TvPdfViewer/engine/PdfDestinations.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "TvPdfViewer/engine/PageDestination.h"
#include "TvPdfViewer/engine/PdfNameTree.h"

namespace {

// Names that lead to names (or dictionaries) are followed this many times.
constexpr int MAX_DEST_INDIRECTIONS = 10;

// A dictionary's /D array, or the object itself.
pdf_obj* DestArray(fz_context* ctx, pdf_obj* dest) {
    if (pdf_is_dict(ctx, dest)) {
        pdf_obj* d = pdf_dict_get(ctx, dest, PDF_NAME(D));
        if (pdf_is_array(ctx, d))
            return d;
    }
    return dest;
}

bool NumberAt(fz_context* ctx, pdf_obj* array, int i, double* value) {
    pdf_obj* obj = pdf_array_get(ctx, array, i);
    if (!pdf_is_number(ctx, obj))
        return false;
    *value = pdf_to_real(ctx, obj);
    return true;
}

// The 0-based index of a page object in the page tree, or -1.
int PageIndexOf(fz_context* ctx, pdf_document* doc, pdf_obj* pageObj) {
    int index = -1;
    fz_var(index);
    fz_try(ctx) { index = pdf_lookup_page_number(ctx, doc, pageObj); }
    fz_catch(ctx) { index = -1; }
    return index;
}

int PageNumberOf(fz_context* ctx, pdf_document* doc, pdf_obj* dest) {
    dest = DestArray(ctx, dest);
    if (pdf_is_array(ctx, dest))
        dest = pdf_array_get(ctx, dest, 0);
    if (pdf_is_int(ctx, dest)) {
        int64_t index = pdf_to_int64(ctx, dest);
        return index >= 0 && index < INT_MAX ? static_cast<int>(index) + 1 : 0;
    }
    // Only page objects are looked up (an action dictionary or a string
    // names no page of this document).
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, dest, PDF_NAME(Type)), PDF_NAME(Page)))
        return 0;
    int index = PageIndexOf(ctx, doc, dest);
    return index >= 0 ? index + 1 : 0;
}

}  // namespace

pdf_obj* LookupNamedDest(fz_context* ctx, pdf_document* doc, const char* name, size_t len) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    // The older form: a dictionary keyed by names (which hold no NUL).
    pdf_obj* dests = pdf_dict_get(ctx, root, PDF_NAME(Dests));
    if (pdf_is_dict(ctx, dests) && strlen(name) == len) {
        if (pdf_obj* dest = pdf_dict_gets(ctx, dests, name))
            return dest;
    }
    pdf_obj* tree = pdf_dict_getl(ctx, root, PDF_NAME(Names), PDF_NAME(Dests), nullptr);
    return LookupNameTree(ctx, tree, name, len);
}

pdf_obj* ResolveDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest) {
    for (int i = 0; dest && i < MAX_DEST_INDIRECTIONS; i++) {
        if (pdf_is_name(ctx, dest)) {
            const char* name = pdf_to_name(ctx, dest);
            dest = LookupNamedDest(ctx, doc, name, strlen(name));
        } else if (pdf_is_string(ctx, dest)) {
            dest = LookupNamedDest(ctx, doc, pdf_to_str_buf(ctx, dest), pdf_to_str_len(ctx, dest));
        } else if (pdf_is_dict(ctx, dest)) {
            dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        } else {
            return dest;
        }
    }
    return nullptr;
}

int DestinationPageNumber(fz_context* ctx, pdf_document* doc, pdf_obj* dest, int pageCount) {
    int pageNo = PageNumberOf(ctx, doc, dest);
    return pageCount > 0 && pageNo > pageCount ? 0 : pageNo;
}

RectD DestinationPlace(fz_context* ctx, pdf_obj* dest) {
    RectD place(DEST_UNSET, DEST_UNSET, DEST_UNSET, DEST_UNSET);
    dest = DestArray(ctx, dest);
    pdf_obj* type = pdf_array_get(ctx, dest, 1);
    double a, b, c, d;
    if (pdf_name_eq(ctx, type, PDF_NAME(XYZ))) {
        if (NumberAt(ctx, dest, 2, &a))
            place.x = a;
        if (NumberAt(ctx, dest, 3, &b))
            place.y = b;
        place.dx = place.dy = 0;
    } else if (pdf_name_eq(ctx, type, PDF_NAME(FitR))) {
        // left, bottom, right, top
        if (NumberAt(ctx, dest, 2, &a) && NumberAt(ctx, dest, 3, &b) && NumberAt(ctx, dest, 4, &c) &&
            NumberAt(ctx, dest, 5, &d))
            place = RectD::FromCorners(a, d, c, b);
    } else if (pdf_name_eq(ctx, type, PDF_NAME(FitH)) || pdf_name_eq(ctx, type, PDF_NAME(FitBH))) {
        if (NumberAt(ctx, dest, 2, &b))
            place.y = b;
    }
    return place;
}
