// Destinations of PDF links and outline entries: named destinations, the
// page they lead to and the place on it.
#pragma once
#include <cstddef>

#include <mupdf/pdf.h>

#include "base/BaseUtil.h"

// The value of a named destination (its bytes): from the catalog's Dests
// dictionary or the Dests name tree. None when the document has no such name.
pdf_obj* LookupNamedDest(fz_context* ctx, pdf_document* doc, const char* name, size_t len);

// What a link's /Dest or a go-to action's /D leads to: names and strings are
// looked up as named destinations and dictionaries stand for their /D, a few
// times over; anything else (an explicit destination array, normally) is the
// result. None when a name is unknown.
pdf_obj* ResolveDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest);

// The 1-based page an explicit destination names: a dictionary stands for its
// /D array, an array for its first element; an integer is a 0-based page
// index, anything else a page object looked up in the page tree. 0 when
// there is none, or when the number is above `pageCount`; a pageCount of 0
// leaves the number unchecked (a remote destination names a page of another
// document).
int DestinationPageNumber(fz_context* ctx, pdf_document* doc, pdf_obj* dest, int pageCount);

// The place an explicit destination array names on its page, in PDF user
// space; coordinates it leaves open are DEST_UNSET (see PageDestination.h).
RectD DestinationPlace(fz_context* ctx, pdf_obj* dest);
