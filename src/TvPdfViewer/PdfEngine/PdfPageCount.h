// The number of pages of a PDF document, as far as the file can hold it.
#pragma once
#include <mupdf/pdf.h>

// The page tree's /Count, unless it claims more pages than the file has
// objects (each page is an object of its own): then the pages the tree
// really holds are counted. A damaged /Count of trillions would otherwise
// size the per-page tables at gigabytes. The document in memory then gets
// the true /Count. docLock held; throws as MuPDF does.
int PlausiblePageCount(fz_context* ctx, pdf_document* doc);
