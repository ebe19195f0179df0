#include "TvPdfViewer/engine/PdfPageCount.h"

#include <cstdint>

#include "TvPdfViewer/engine/PdfVisitedObjects.h"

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

// The objects the cross-reference sections list as in use (an object listed
// by several sections counts for each). Each page is an object of its own,
// so a tree claiming more pages is damaged; one claiming fewer is trusted,
// since counting the pages of every document at load costs a walk over all
// of them.
int64_t ListedObjects(pdf_document* doc) {
    int64_t listed = 0;
    for (int i = 0; i < doc->num_xref_sections; i++) {
        for (pdf_xref_subsec* sub = doc->xref_sections[i].subsec; sub; sub = sub->next) {
            for (int k = 0; k < sub->len; k++)
                listed += sub->table[k].type == 'n' || sub->table[k].type == 'o';
        }
    }
    return listed;
}

}  // namespace

int PlausiblePageCount(fz_context* ctx, pdf_document* doc) {
    int claimed = pdf_count_pages(ctx, doc);
    if (claimed <= 0 || (claimed <= MAX_PAGE_COUNT && claimed <= ListedObjects(doc)))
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
    // The document is left as it is: changing an object makes MuPDF copy
    // the whole cross-reference table, which a far section makes millions
    // of entries long (hundreds of megabytes).
    if (found < claimed)
        fz_warn(ctx, "the page tree claims %d pages and holds %d", claimed, found);
    return found;
}
