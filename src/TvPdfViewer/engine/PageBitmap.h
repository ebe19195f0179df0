// A rendered page, or part of one.
#pragma once
#include <windows.h>

#include "TvPdfViewer/engine/DibPool.h"
#include "base/BaseUtil.h"

// Whoever receives a PageBitmap owns it; deleting the object deletes the
// bitmap. GDI bitmaps belong to the process, so one rendered on the render
// thread may be drawn on the UI thread.
class PageBitmap {
public:
    // `pooled`: a page DIB, handed back to the DIB pool when deleted.
    PageBitmap(HBITMAP bitmap, SizeI size, bool pooled = false) : bitmap(bitmap), size(size), pooled(pooled) {}
    ~PageBitmap() {
        if (pooled)
            RecycleDib(bitmap);
        else if (bitmap)
            DeleteObject(bitmap);
    }
    PageBitmap(const PageBitmap&) = delete;
    PageBitmap& operator=(const PageBitmap&) = delete;

    HBITMAP bitmap;
    // Width and height in pixels: the bitmap's top-left part that holds the
    // rendering (a view render may get a larger bitmap than it needs).
    SizeI size;

private:
    bool pooled;
};
