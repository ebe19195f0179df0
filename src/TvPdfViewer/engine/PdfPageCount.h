// The number of pages of a PDF document, as far as the file can hold it.
#pragma once
#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/BaseEngine.h"

// The pages the page tree really holds: its /Count, unless it claims more
// pages than the cross-reference sections list objects, or more than
// MAX_PAGE_COUNT: then the leaves reachable from the root are counted. A
// damaged or hostile /Count (trillions, or millions over a file of a few
// objects, whose far cross-reference section makes it seem to hold millions)
// would otherwise size the per-page tables. MuPDF's page maps are sized by
// the /Count too: they are built only when it is true. The work is bounded by
// the objects of the file and the claimed count. Above MAX_PAGE_COUNT pages
// the result is 0: the document cannot be loaded. docLock held; throws as
// MuPDF does.
int PlausiblePageCount(fz_context* ctx, pdf_document* doc);
