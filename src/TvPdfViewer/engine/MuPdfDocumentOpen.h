// The one place our code asks MuPDF to open a document, PDF or XPS: every
// parse of a whole document goes through here, so that how often an open of
// the reader parses its document can be counted.
#pragma once
#include <mupdf/fitz.h>

enum class MuPdfFormat { Pdf, Xps };

// The document over `stm` (which it keeps a reference on). Throws as MuPDF
// functions do; the caller holds its docLock.
fz_document* OpenMuPdfDocument(fz_context* ctx, fz_stream* stm, MuPdfFormat format);

// How many documents OpenMuPdfDocument was asked to open since the process
// started, successful or not. Any thread.
long MuPdfDocumentsOpened();
