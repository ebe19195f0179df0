// The page table: every page's box and rotation, read from the page tree
// once while the document loads. Afterwards the table never changes, so any
// thread reads it without a lock (painting never waits for a render).
#include "TvPdfViewer/PdfEngine/EngineLock.h"
#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfVisitedObjects.h"

namespace {

// The box MuPDF assumes for a page without a usable MediaBox (US Letter).
const RectD FALLBACK_BOX(0, 0, 612, 792);

// Coordinates of damaged files can be anything; this keeps integer
// arithmetic on page boxes far from overflowing.
constexpr double MAX_COORD = 1e9;

// Deeper page trees are damaged (or hostile): the walk stops there.
constexpr int MAX_TREE_DEPTH = 64;

double Clamped(float v) { return ClampValue<double>(v, -MAX_COORD, MAX_COORD); }

// A PDF rectangle (an array of four numbers) rounded outward to whole units;
// all zero when it is no array.
RectD WholeUnits(fz_context* ctx, pdf_obj* array) {
    if (!pdf_is_array(ctx, array))
        return RectD();
    fz_rect r = pdf_to_rect(ctx, array);
    return RectD::FromCorners(Clamped(r.x0), Clamped(r.y0), Clamped(r.x1), Clamped(r.y1)).Enclosing().Convert<double>();
}

// The attributes a page inherits from the nodes above it.
struct Inherited {
    pdf_obj* mediaBox = nullptr;
    pdf_obj* cropBox = nullptr;
    pdf_obj* rotate = nullptr;

    Inherited Below(fz_context* ctx, pdf_obj* node) const {
        Inherited next = *this;
        if (pdf_obj* v = pdf_dict_get(ctx, node, PDF_NAME(MediaBox)))
            next.mediaBox = v;
        if (pdf_obj* v = pdf_dict_get(ctx, node, PDF_NAME(CropBox)))
            next.cropBox = v;
        if (pdf_obj* v = pdf_dict_get(ctx, node, PDF_NAME(Rotate)))
            next.rotate = v;
        return next;
    }
};

PdfPageGeometry GeometryOf(fz_context* ctx, const Inherited& attrs) {
    PdfPageGeometry page;
    RectD box = WholeUnits(ctx, attrs.mediaBox);
    if (box.IsEmpty()) {
        fz_warn(ctx, "cannot find page bounds, guessing page bounds.");
        box = FALLBACK_BOX;
    }
    if (pdf_is_array(ctx, attrs.cropBox))
        box = box.Intersect(WholeUnits(ctx, attrs.cropBox));
    page.box = box.IsEmpty() ? RectD() : box;
    int rotation = pdf_to_int(ctx, attrs.rotate);
    page.rotation = rotation % 90 == 0 ? rotation : 0;
    return page;
}

// Walks a well-formed tree: every node typed Pages or Page, every subtree's
// /Count right. Then MuPDF's numbering (which skips subtrees by their counts)
// and its page map (a plain walk) agree with this one.
class PageTreeWalk {
public:
    PageTreeWalk(fz_context* ctx, PdfPageGeometry* table, int count) : ctx(ctx), table(table), count(count) {}

    // False when the tree is not well formed or has not `count` pages.
    bool Run(pdf_obj* root) {
        visited.FirstVisit(ctx, root);
        Walk(root, Inherited().Below(ctx, root), 0);
        return found == count && !damaged;
    }

private:
    void Walk(pdf_obj* node, const Inherited& attrs, int depth) {
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        int n = pdf_array_len(ctx, kids);
        for (int i = 0; i < n && !damaged; i++) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
            if (!visited.FirstVisit(ctx, kid)) {
                damaged = true;
            } else if (pdf_name_eq(ctx, type, PDF_NAME(Pages)) && depth + 1 < MAX_TREE_DEPTH) {
                int before = found;
                Walk(kid, attrs.Below(ctx, kid), depth + 1);
                if (found - before != pdf_dict_get_int(ctx, kid, PDF_NAME(Count)))
                    damaged = true;
            } else if (pdf_name_eq(ctx, type, PDF_NAME(Page)) && found < count) {
                table[found++] = GeometryOf(ctx, attrs.Below(ctx, kid));
            } else {
                damaged = true;
            }
        }
    }

    fz_context* ctx;
    PdfPageGeometry* table;
    int count;
    int found = 0;
    bool damaged = false;
    VisitedObjects visited;
};

// A page of a damaged tree, found the way MuPDF finds it to load it.
PdfPageGeometry LookedUpGeometry(fz_context* ctx, pdf_document* doc, int index) {
    PdfPageGeometry page;
    fz_try(ctx) {
        pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, index);
        Inherited attrs;
        attrs.mediaBox = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(MediaBox));
        attrs.cropBox = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(CropBox));
        attrs.rotate = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(Rotate));
        if (pageObj)
            page = GeometryOf(ctx, attrs);
    }
    fz_catch(ctx) { page = PdfPageGeometry(); }
    return page;
}

}  // namespace

// docLock held. A well-formed tree is walked once, and MuPDF builds its
// page map (so that loading a page needs no search through the tree either).
// A damaged tree is looked up page by page, the way MuPDF loads its pages.
void CPdfEngine::LoadPageTable() {
    bool walked = false;
    // Made outside fz_try: a longjmp out of it skips destructors.
    PageTreeWalk walk(ctx, geometry, pageCount);
    fz_var(walked);
    fz_try(ctx) {
        walked = walk.Run(pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"));
        if (walked)
            pdf_load_page_tree(ctx, doc);
    }
    fz_catch(ctx) { walked = false; }
    if (walked)
        return;
    for (int i = 0; i < pageCount; i++)
        geometry[i] = LookedUpGeometry(ctx, doc, i);
}

RectD CPdfEngine::PageBounds(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount)
        return RectD();
    return geometry[pageNo - 1].box;
}

int CPdfEngine::PageRotation(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount)
        return 0;
    return geometry[pageNo - 1].rotation;
}
