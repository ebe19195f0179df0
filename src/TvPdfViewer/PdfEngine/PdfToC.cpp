// The table of contents: the outline followed by the embedded files.
#include <new>

#include "TvPdfViewer/PdfEngine/PdfEngineImpl.h"
#include "TvPdfViewer/PdfEngine/PdfLinkTargets.h"
#include "TvPdfViewer/PdfEngine/PdfOutline.h"

namespace {

// Items in document order; `counter` numbers them depth first.
DocToCItem* BuildItems(CPdfEngine* engine, PdfOutlineEntry* entry, int* counter) {
    DocToCItem* first = nullptr;
    for (; entry; entry = entry->next) {
        auto* item = new (std::nothrow) PdfToCItem(str::Dup(entry->title), engine, entry->link);
        if (!item)
            break;
        item->open = entry->count >= 0;
        item->id = ++*counter;
        if (entry->link && AsLinkTarget(entry->link)->kind == PdfLinkKind::GoTo)
            item->pageNo = item->link.DestinationPage();
        item->child = BuildItems(engine, entry->child, counter);
        if (first)
            DocToCItem::AddSibling(first, item);
        else
            first = item;
    }
    return first;
}

}  // namespace

// A /First item always gives at least one entry, so the outline needs no
// reading here.
bool CPdfEngine::HasOutline() {
    if (outlineFirst)
        return true;
    EnsureAttachments();
    return attachments != nullptr;
}

DocToCItem* CPdfEngine::BuildOutline() {
    EnsureOutline();
    EnsureAttachments();
    int counter = 0;
    DocToCItem* toc = BuildItems(this, outline, &counter);
    DocToCItem* files = BuildItems(this, attachments, &counter);
    if (!toc)
        return files;
    if (files)
        DocToCItem::AddSibling(toc, files);
    return toc;
}
