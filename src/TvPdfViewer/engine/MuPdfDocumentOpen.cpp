/*
 * Counts each request to open a document, then hands the stream to MuPDF's XPS or PDF opener.
 */
#include "TvPdfViewer/engine/MuPdfDocumentOpen.h"

#include <windows.h>

#include <mupdf/pdf.h>

// MuPDF's XPS layer declares its opener in a private header only.
extern "C" fz_document* xps_open_document_with_stream(fz_context* ctx, fz_stream* file);

namespace {
volatile LONG documentsOpened = 0;
}  // namespace

fz_document* OpenMuPdfDocument(fz_context* ctx, fz_stream* stm, MuPdfFormat format) {
    // Counted first, because a MuPDF throw jumps past whatever follows.
    InterlockedIncrement(&documentsOpened);
    if (format == MuPdfFormat::Xps)
        return xps_open_document_with_stream(ctx, stm);
    return &pdf_open_document_with_stream(ctx, stm)->super;
}

// Swapping 0 for 0 is an atomic read.
long MuPdfDocumentsOpened() { return InterlockedCompareExchange(&documentsOpened, 0, 0); }
