// The document's outline and its embedded files, read once at load into
// plain lists, and the table of contents built from them.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/DocToCItem.h"
#include "TvPdfViewer/engine/PdfLink.h"

// One outline item or embedded file.
struct PdfOutlineEntry {
    WCHAR* title = nullptr;   // none: untitled
    fz_link* link = nullptr;  // a PdfLinkTarget; none: leads nowhere
    int count = 0;            // the item's /Count: below 0 when it starts closed
    PdfOutlineEntry* child = nullptr;
    PdfOutlineEntry* next = nullptr;
};

// Both read into *list, linking every entry as soon as it exists, so that
// what was read before a parser error stays there. False after such an error.
// The outline items from `first` on (each item once, so cycles end).
bool LoadOutlineEntries(fz_context* ctx, pdf_document* doc, pdf_obj* first, PdfOutlineEntry** list);
// One entry per file of the EmbeddedFiles name tree, in the tree's order,
// titled with its name and with a launch link when the value is a /Filespec
// dictionary.
bool LoadAttachmentEntries(fz_context* ctx, pdf_obj* tree, PdfOutlineEntry** list);
void FreeOutlineEntries(fz_context* ctx, PdfOutlineEntry* list);

// A table-of-contents entry whose destination is an outline item's link.
class PdfToCItem : public DocToCItem {
public:
    PdfToCItem(WCHAR* title, CPdfEngine* engine, fz_link* link) : DocToCItem(title), link(engine, link, -1) {}
    PageDestination* Destination() override { return &link; }

    PdfLink link;
};
