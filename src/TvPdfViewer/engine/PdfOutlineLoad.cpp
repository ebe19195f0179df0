// Reading the outline and the embedded files at load.
#include <new>

#include "TvPdfViewer/engine/PdfLinkDescription.h"
#include "TvPdfViewer/engine/PdfLinkTargets.h"
#include "TvPdfViewer/engine/PdfNameTree.h"
#include "TvPdfViewer/engine/PdfOutline.h"
#include "TvPdfViewer/engine/PdfStringText.h"
#include "TvPdfViewer/engine/PdfVisitedObjects.h"
#include "base/StrUtil.h"

namespace {

// Outline items and attachments occupy no place on a page, so their links get an empty rectangle.
const fz_rect NO_RECT = {0, 0, 0, 0};

// The visited set is shared by all levels of the recursion, so an item reachable by two paths is
// read only once.
struct OutlineReader {
    fz_context* ctx;
    pdf_document* doc;
    VisitedObjects visited;
};

// Siblings are followed in a loop and only children recurse, so a long flat outline does not
// deepen the stack.
void ReadItems(OutlineReader* reader, pdf_obj* item, int depth, PdfOutlineEntry** slot) {
    fz_context* ctx = reader->ctx;
    for (; pdf_is_dict(ctx, item) && reader->visited.FirstVisit(ctx, item);
         item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
        // The entry is put into the list before its fields are read, because each of those reads
        // may throw and what exists by then must stay reachable for freeing.
        auto* entry = new (std::nothrow) PdfOutlineEntry();
        if (!entry)
            return;
        *slot = entry;
        slot = &entry->next;
        entry->title = PdfObjToText(ctx, pdf_dict_get(ctx, item, PDF_NAME(Title)));
        entry->count = pdf_to_int(ctx, pdf_dict_get(ctx, item, PDF_NAME(Count)));
        PdfLinkKind kind;
        pdf_obj* dest;
        if (ReadLinkTarget(ctx, reader->doc, item, &kind, &dest))
            entry->link = NewPdfLink(ctx, NO_RECT, kind, dest);
        // The first level is 1. Items at MAX_OUTLINE_DEPTH are still kept, but their children are
        // not read.
        if (depth < MAX_OUTLINE_DEPTH)
            ReadItems(reader, pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1, &entry->child);
    }
}

// The text of a name tree key (a string, or a name in damaged files).
WCHAR* KeyText(fz_context* ctx, pdf_obj* key) {
    if (pdf_is_name(ctx, key))
        return str::FromUtf8(pdf_to_name(ctx, key));
    return PdfObjToText(ctx, key);
}

// The user pointer is the address of the caller's tail: writing through it twice fills the open
// slot, writing once moves the tail on to the new entry's next field.
void AddAttachment(fz_context* ctx, pdf_obj* key, pdf_obj* value, void* user) {
    auto** tail = static_cast<PdfOutlineEntry***>(user);
    auto* entry = new (std::nothrow) PdfOutlineEntry();
    if (!entry)
        return;
    **tail = entry;
    *tail = &entry->next;
    entry->title = KeyText(ctx, key);
    // Any other value leaves an entry with a title but no link.
    if (IsFileSpecDict(ctx, value))
        entry->link = NewPdfLink(ctx, NO_RECT, PdfLinkKind::Launch, value);
}

}  // namespace

bool LoadOutlineEntries(fz_context* ctx, pdf_document* doc, pdf_obj* first, PdfOutlineEntry** list) {
    // The reader lives in the frame that catches the error, so the destructor of its visited set
    // still runs after a throw.
    OutlineReader reader{ctx, doc, {}};
    bool ok = true;
    fz_var(ok);
    fz_try(ctx) { ReadItems(&reader, first, 1, list); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot read the whole outline: %s", fz_caught_message(ctx));
        ok = false;
    }
    return ok;
}

bool LoadAttachmentEntries(fz_context* ctx, pdf_obj* tree, PdfOutlineEntry** list) {
    // Entries already in the list stay in front; with an outline loaded first, the attachments
    // follow its last top-level item.
    PdfOutlineEntry** tail = list;
    while (*tail)
        tail = &(*tail)->next;
    return WalkTree(ctx, tree, PDF_NAME(Names), AddAttachment, &tail);
}

void FreeOutlineEntries(fz_context* ctx, PdfOutlineEntry* list) {
    while (list) {
        // Read before the entry is deleted, since the loop goes on from it.
        PdfOutlineEntry* next = list->next;
        FreeOutlineEntries(ctx, list->child);  // as deep as MAX_OUTLINE_DEPTH
        fz_drop_link(ctx, list->link);
        free(list->title);
        delete list;
        list = next;
    }
}
