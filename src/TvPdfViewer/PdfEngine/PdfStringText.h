// Text strings of PDF documents (titles, comments, names, properties):
// UTF-16 after a byte order mark, UTF-8 after its mark, PDFDocEncoding
// otherwise.
#pragma once
#include <windows.h>

#include <cstddef>

#include <mupdf/pdf.h>

// New wide string with the decoded text; it ends at the first NUL character.
// Language marks of UTF-16 text (ESC code ESC) are left out. None when memory
// runs out.
WCHAR* DecodePdfText(const char* bytes, size_t len);
// The text of a string object (references are followed); none when it is no
// string.
WCHAR* PdfObjToText(fz_context* ctx, pdf_obj* obj);
