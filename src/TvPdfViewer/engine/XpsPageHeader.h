// The size of an XPS page read from the start tag of its FixedPage part,
// without parsing (or even unpacking) the rest of the page.
#pragma once
#include <cstddef>

#include <mupdf/fitz.h>

// Width and Height (whole units of 1/96 inch) of the FixedPage start tag at
// the beginning of `data` (8-bit text, or UTF-16 after its byte-order mark);
// a missing attribute counts as 0. False when there is no such tag or it
// cannot be parsed. Never throws.
bool FixedPageSizeFromHeader(fz_context* ctx, const unsigned char* data, size_t len, int* width, int* height);

// The same for the part `partName` of the package (also one split into
// pieces), reading only its beginning. The document lock is held.
bool ReadFixedPageSize(fz_context* ctx, fz_archive* zip, const char* partName, int* width, int* height);
