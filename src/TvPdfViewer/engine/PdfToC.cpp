// The table of contents: the outline followed by the embedded files.
#include <new>

#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfLinkTargets.h"
#include "TvPdfViewer/engine/PdfOutline.h"

namespace {

// Items in document order.
DocToCItem* BuildItems(CPdfEngine* engine, PdfOutlineEntry* entries, int* counter) {
    auto make = [engine](PdfOutlineEntry* entry) -> DocToCItem* {
        auto* item = new (std::nothrow) PdfToCItem(str::Dup(entry->title), engine, entry->link);
        if (!item)
            return nullptr;
        item->open = entry->count >= 0;
        if (entry->link && AsLinkTarget(entry->link)->kind == PdfLinkKind::GoTo)
            item->pageNo = item->link.DestinationPage();
        return item;
    };
    return BuildToCTree(entries, counter, make, [](PdfOutlineEntry* entry) { return entry->child; });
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
