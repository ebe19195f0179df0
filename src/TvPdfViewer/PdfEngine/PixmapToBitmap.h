// Rendered pixmaps as GDI bitmaps.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

#include "TvPdfViewer/PdfEngine/PageBitmap.h"

// A device-dependent bitmap for the screen with the pixels of an RGB pixmap:
// with 8 bits per pixel and a palette when the pixmap has fewer than 256
// colours (which saves memory), otherwise with 32 bits. None on failure.
// Uses ctx (the caller serialises it).
PageBitmap* PixmapToBitmap(fz_context* ctx, fz_pixmap* pix);
