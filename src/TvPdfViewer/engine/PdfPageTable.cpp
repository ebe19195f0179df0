// The page table: every page's box and rotation, as the page tree gives
// them. Loading reads the first page's only; the others are measured by a
// thread of the engine in short steps under docLock (so that a render waits
// for one step at most), and the finished table is published at once. Any
// thread reads it without a lock: painting never waits for the parser.
#include "TvPdfViewer/engine/EngineLock.h"
#include <new>

#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfPageTreeWalk.h"
#include "TvPdfViewer/engine/PdfVisitedObjects.h"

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

PdfPageGeometry GeometryOf(fz_context* ctx, const PdfInheritedAttrs& attrs) {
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

// A page dictionary's geometry with what it inherits, the way MuPDF reads it.
PdfPageGeometry GeometryOfPageObject(fz_context* ctx, pdf_obj* pageObj) {
    PdfInheritedAttrs attrs;
    attrs.mediaBox = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(MediaBox));
    attrs.cropBox = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(CropBox));
    attrs.rotate = pdf_dict_get_inheritable(ctx, pageObj, PDF_NAME(Rotate));
    return GeometryOf(ctx, attrs);
}

// A page of a damaged tree, found the way MuPDF finds it to load it.
PdfPageGeometry LookedUpGeometry(fz_context* ctx, pdf_document* doc, int index) {
    PdfPageGeometry page;
    fz_try(ctx) {
        if (pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, index))
            page = GeometryOfPageObject(ctx, pageObj);
    }
    fz_catch(ctx) { page = PdfPageGeometry(); }
    return page;
}

}  // namespace

PdfInheritedAttrs PdfInheritedAttrs::Below(fz_context* ctx, pdf_obj* node) const {
    PdfInheritedAttrs next = *this;
    if (pdf_obj* v = pdf_dict_get(ctx, node, PDF_NAME(MediaBox)))
        next.mediaBox = v;
    if (pdf_obj* v = pdf_dict_get(ctx, node, PDF_NAME(CropBox)))
        next.cropBox = v;
    if (pdf_obj* v = pdf_dict_get(ctx, node, PDF_NAME(Rotate)))
        next.rotate = v;
    return next;
}

PdfPageTreeWalk::PdfPageTreeWalk(PdfPageGeometry* table, int count) : table(table), count(count) {
    visited = new (std::nothrow) VisitedObjects();
}

PdfPageTreeWalk::~PdfPageTreeWalk() { delete visited; }

// docLock held.
void PdfPageTreeWalk::Start(fz_context* ctx, pdf_obj* root) {
    if (!visited || !pdf_is_dict(ctx, root)) {
        damaged = true;
        return;
    }
    visited->FirstVisit(ctx, root);
    stack[0] = Frame{pdf_keep_obj(ctx, root), PdfInheritedAttrs().Below(ctx, root), 0, 0};
    depth = 1;
}

// docLock held. A well-formed tree has every node typed Pages or Page and
// every subtree's /Count right: then MuPDF's numbering (which skips subtrees
// by their counts) and its page map (a plain walk) agree with this one.
bool PdfPageTreeWalk::Step(fz_context* ctx, int budget) {
    fz_var(budget);
    fz_try(ctx) {
        while (depth > 0 && !damaged && budget > 0) {
            Frame& top = stack[depth - 1];
            pdf_obj* kids = pdf_dict_get(ctx, top.node, PDF_NAME(Kids));
            if (top.next >= pdf_array_len(ctx, kids)) {
                if (depth > 1 && found - top.foundBefore != pdf_dict_get_int(ctx, top.node, PDF_NAME(Count)))
                    damaged = true;
                pdf_drop_obj(ctx, top.node);
                top.node = nullptr;
                depth--;
                continue;
            }
            pdf_obj* kid = pdf_array_get(ctx, kids, top.next++);
            pdf_obj* type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
            if (!visited->FirstVisit(ctx, kid)) {
                damaged = true;
            } else if (pdf_name_eq(ctx, type, PDF_NAME(Pages)) && depth < MAX_DEPTH) {
                stack[depth] = Frame{pdf_keep_obj(ctx, kid), top.attrs.Below(ctx, kid), 0, found};
                depth++;
            } else if (pdf_name_eq(ctx, type, PDF_NAME(Page)) && found < count) {
                table[found++] = GeometryOf(ctx, top.attrs.Below(ctx, kid));
                budget--;
            } else {
                damaged = true;
            }
        }
    }
    fz_catch(ctx) { damaged = true; }
    if (damaged)
        Abandon(ctx);
    return depth == 0;
}

bool PdfPageTreeWalk::Succeeded() const { return depth == 0 && !damaged && found == count; }

void PdfPageTreeWalk::Abandon(fz_context* ctx) {
    damaged = true;
    for (; depth > 0; depth--) {
        pdf_drop_obj(ctx, stack[depth - 1].node);
        stack[depth - 1].node = nullptr;
    }
}

// docLock held. Page 1 is read at once: the first view needs it, and it
// stands for the others until they are measured.
void CPdfEngine::LoadFirstPageGeometry() {
    firstPage = LookedUpGeometry(ctx, doc, 0);
    if (pageCount == 1)
        return;
    walk = new (std::nothrow) PdfPageTreeWalk(geometry, pageCount);
    if (!walk) {
        fallbackNext = 0;
        return;
    }
    fz_try(ctx) { walk->Start(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages")); }
    fz_catch(ctx) { walk->Abandon(ctx); }
}

// docLock held. Measures up to `budget` pages; true when the table is
// complete. A well-formed tree is walked once (and MuPDF then builds its page
// map, so that loading a page needs no search through the tree either); a
// damaged one is looked up page by page, the way MuPDF loads its pages.
bool CPdfEngine::MeasureSomePages(int budget) {
    if (walk) {
        bool ended = walk->Step(ctx, budget);
        if (!ended)
            return false;
        bool walked = walk->Succeeded();
        delete walk;
        walk = nullptr;
        if (walked) {
            // MuPDF sizes its map by the root's /Count, which may lie.
            fz_try(ctx) {
                if (pdf_count_pages(ctx, doc) == pageCount)
                    pdf_load_page_tree(ctx, doc);
            }
            fz_catch(ctx) { fz_warn(ctx, "cannot map the page tree: %s", fz_caught_message(ctx)); }
            return true;
        }
        fallbackNext = 0;
        return false;
    }
    for (; fallbackNext < pageCount && budget > 0; fallbackNext++, budget--)
        geometry[fallbackNext] = LookedUpGeometry(ctx, doc, fallbackNext);
    return fallbackNext >= pageCount;
}

// docLock held: a walk stopped before its end.
void CPdfEngine::DropPageTreeWalk() {
    if (walk)
        walk->Abandon(ctx);
    delete walk;
    walk = nullptr;
}

// docLock held. The geometry a render uses: the table's, or the loaded
// page's own while the table is not complete.
PdfPageGeometry CPdfEngine::RenderGeometry(int pageNo, pdf_page* page) {
    if (const PdfPageGeometry* table = measured.load(std::memory_order_acquire))
        return table[pageNo - 1];
    PdfPageGeometry g;
    fz_try(ctx) { g = GeometryOfPageObject(ctx, page->obj); }
    fz_catch(ctx) { g = firstPage; }
    return g;
}

RectD CPdfEngine::PageBounds(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount)
        return RectD();
    const PdfPageGeometry* table = measured.load(std::memory_order_acquire);
    return table ? table[pageNo - 1].box : firstPage.box;
}

int CPdfEngine::PageRotation(int pageNo) {
    if (pageNo < 1 || pageNo > pageCount)
        return 0;
    const PdfPageGeometry* table = measured.load(std::memory_order_acquire);
    return table ? table[pageNo - 1].rotation : firstPage.rotation;
}
