// Text strings of PDF documents (titles, comments, names, properties), as
// MuPDF decodes them: UTF-16 or UTF-8 after their byte order marks, with
// language marks left out; PDFDocEncoding otherwise.
#pragma once
#include <windows.h>

#include <cstddef>

#include <mupdf/pdf.h>

// New wide string with the decoded text; it ends at the first NUL character.
// An unmarked string is PDFDocEncoding even where its bytes would also read
// as UTF-8 (MuPDF would guess UTF-8), and codes PDFDocEncoding leaves
// undefined become U+FFFD: documents read as they always were. None when
// memory runs out. Never throws.
WCHAR* DecodePdfText(fz_context* ctx, const char* bytes, size_t len);
// The text of a string object (references are followed); none when it is no
// string.
WCHAR* PdfObjToText(fz_context* ctx, pdf_obj* obj);
