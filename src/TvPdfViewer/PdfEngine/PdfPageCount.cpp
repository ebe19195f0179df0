#include "TvPdfViewer/PdfEngine/PdfPageCount.h"

#include "TvPdfViewer/PdfEngine/PdfVisitedObjects.h"

namespace {

// Deeper page trees are damaged (or hostile): counting stops there.
constexpr int MAX_TREE_DEPTH = 64;

// Counts the leaves below `node` into `found`, stopping at `limit`. Inner
// nodes are entered once (a loop in a damaged tree ends); a page listed twice
// counts twice, as MuPDF shows it twice.
void CountLeaves(fz_context* ctx, pdf_obj* node, int depth, int limit, VisitedObjects& visited, int& found) {
    if (found >= limit || depth > MAX_TREE_DEPTH || !pdf_is_dict(ctx, node))
        return;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids)) {
        found++;
        return;
    }
    if (!visited.FirstVisit(ctx, node))
        return;
    int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n && found < limit; i++)
        CountLeaves(ctx, pdf_array_get(ctx, kids, i), depth + 1, limit, visited, found);
}

}  // namespace

int PlausiblePageCount(fz_context* ctx, pdf_document* doc) {
    int claimed = pdf_count_pages(ctx, doc);
    if (claimed <= 0)
        return claimed;
    // One leaf past the maximum tells a document too large.
    int limit = claimed <= MAX_PAGE_COUNT ? claimed : MAX_PAGE_COUNT + 1;
    VisitedObjects visited;
    int found = 0;
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    fz_try(ctx) { CountLeaves(ctx, root, 0, limit, visited, found); }
    fz_catch(ctx) { fz_warn(ctx, "cannot count the pages of the damaged page tree: %s", fz_caught_message(ctx)); }
    if (found > MAX_PAGE_COUNT) {
        fz_warn(ctx, "the document has more than %d pages", MAX_PAGE_COUNT);
        return 0;
    }
    if (found < claimed) {
        fz_warn(ctx, "the page tree claims %d pages and holds %d", claimed, found);
        // MuPDF sizes its own page maps (for links and the outline) by the
        // root's /Count too: the document in memory gets the true one.
        if (found > 0)
            pdf_dict_put_int(ctx, root, PDF_NAME(Count), found);
    }
    return found;
}
