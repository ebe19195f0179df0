// The outline of an XPS document, read from the document structure parts of
// its fixed documents.
#pragma once
#include <mupdf/fitz.h>

// One outline entry: its description and target, both UTF-8 and owned.
struct XpsOutlineEntry {
    char* title;
    char* target;
    XpsOutlineEntry* child;
    XpsOutlineEntry* next;
};

// The outline entries of every fixed document in order, placed by their
// levels (an entry one level deeper than the one before it is its child),
// or none. Entries deeper than MAX_OUTLINE_DEPTH are left out. One pass over
// the entries, whatever their levels. The document lock is held; never throws.
XpsOutlineEntry* LoadXpsOutline(fz_context* ctx, fz_document* doc);
// Frees the entries with their children and siblings, without recursion.
void FreeXpsOutline(XpsOutlineEntry* outline);
