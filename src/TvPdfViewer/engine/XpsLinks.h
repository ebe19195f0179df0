// The links and named elements of an XPS page, found in its markup.
#pragma once
#include <mupdf/fitz.h>

// One entry of a page's link list: a link (an element with a
// "FixedPage.NavigateUri") or a named target (an element with a "Name").
struct XpsLinkEntry {
    char* target;  // owned: the address, or the element's name
    float x0, y0, x1, y1;  // the element's bounds in page space (1/96 inch)
    bool isTarget;
    XpsLinkEntry* next;
};

// A new entry; none when memory runs out.
XpsLinkEntry* NewXpsLinkEntry(const char* target, fz_rect rect, bool isTarget);
void FreeXpsLinks(XpsLinkEntry* list);

// The page's entries in markup order, each with the bounds of what its
// element draws; a link address without a scheme is resolved against the
// page's folder. The document lock is held. An element that cannot be
// measured has all-zero bounds. Never throws.
XpsLinkEntry* CollectXpsLinks(fz_context* ctx, fz_document* doc, fz_page* page);

// Whether the address leaves the document: "http:", "https:" or "mailto:",
// in any case.
bool IsUriTarget(const char* target);
