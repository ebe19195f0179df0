// The bitmap a page is rendered into: a top-down 24-bit DIB section whose bits
// MuPDF draws into directly, through a pixmap over them; taken from the DIB
// pool when it has one of that size, and handed back there when freed. Shared by the
// engines over MuPDF.
//
// Every call that takes a context needs it serialised by the caller (the
// engine's document lock). While the render runs, the bitmap's bytes count
// against the pixmap memory limit; the finished bitmap belongs to the caller.
#pragma once
#include <windows.h>

#include <mupdf/fitz.h>

#include "TvPdfViewer/engine/PageBitmap.h"

// Bytes of the bits of a page bitmap of that size.
size_t PageDibBytes(SizeI size);

class PageDib {
public:
    PageDib() = default;
    ~PageDib();
    PageDib(const PageDib&) = delete;
    PageDib& operator=(const PageDib&) = delete;

    // A white bitmap covering `pixels`, with the pixmap over it; unless
    // exactSize, the top-left part of a larger kept bitmap may serve. False
    // when the memory limit refuses it or memory runs out (see OutOfMemory).
    bool Create(fz_context* ctx, fz_irect pixels, bool exactSize);
    // Positioned at the pixel box given to Create; owned by this object.
    fz_pixmap* Pixmap() const { return pix; }
    // The rendered bitmap, handed over; the pixmap is dropped.
    PageBitmap* Finish(fz_context* ctx);
    // Drops the pixmap and the bitmap.
    void Discard(fz_context* ctx);
    // The answer to a render that ran out of memory: a bitmap without a
    // handle, of the size asked for, so that smaller parts are asked next.
    PageBitmap* OutOfMemory() const;

private:
    void DropPixmap(fz_context* ctx);

    SizeI size;
    HBITMAP bitmap = nullptr;
    fz_pixmap* pix = nullptr;
    uint64_t reserved = 0;  // bytes counted against the limit
};
