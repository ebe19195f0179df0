#include "TvPdfViewer/engine/PageDib.h"

#include <cstring>
#include <new>

#include "TvPdfViewer/engine/DibPool.h"
#include "TvPdfViewer/device/PixmapBudget.h"

namespace {

// Rows of a 24-bit DIB are padded to whole DWORDs.
size_t RowBytes(int w) { return (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3); }

HBITMAP NewDibSection(SizeI size, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.dx;
    info.bmiHeader.biHeight = -size.dy;  // top-down, like a pixmap
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    if (bitmap && !*bits) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

}  // namespace

size_t PageDibBytes(SizeI size) {
    if (size.dx <= 0 || size.dy <= 0)
        return 0;
    return RowBytes(size.dx) * static_cast<size_t>(size.dy);
}

PageDib::~PageDib() {
    // A bitmap never handed over (Finish/Discard were not reached).
    if (bitmap)
        DeleteObject(bitmap);
    if (reserved)
        ReleasePixmapMemory(reserved);
}

bool PageDib::Create(fz_context* ctx, fz_irect pixels, bool exactSize) {
    int w = pixels.x1 - pixels.x0, h = pixels.y1 - pixels.y0;
    size = SizeI(w, h);
    if (w <= 0 || h <= 0)
        return false;
    uint64_t bytes = uint64_t(RowBytes(w)) * uint64_t(h);
    if (!ReservePixmapMemory(ctx, bytes))
        return false;
    reserved = bytes;
    // A DIB section's size is a DWORD.
    if (bytes > 0xFFFFFFFFu)
        return false;
    PooledDib dib = TakePooledDib(size, exactSize);
    if (!dib.bitmap) {
        dib.size = size;
        dib.bitmap = NewDibSection(size, &dib.bits);
    }
    if (!dib.bitmap && DibPoolBytes() > 0) {
        // Short of memory: the kept bitmaps go first.
        ReleaseDibPool();
        dib.bitmap = NewDibSection(size, &dib.bits);
    }
    bitmap = dib.bitmap;
    if (!bitmap)
        return false;
    fz_try(ctx) {
        // Blue, green, red: the DIB's own byte order; the top-left part of a
        // larger kept bitmap is drawn into (its rows are longer).
        pix = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), w, h, nullptr, 0, static_cast<int>(RowBytes(dib.size.dx)),
                                      static_cast<unsigned char*>(dib.bits));
        pix->x = pixels.x0;
        pix->y = pixels.y0;
        fz_clear_pixmap_with_value(ctx, pix, 0xFF);
    }
    fz_catch(ctx) { pix = nullptr; }
    return pix != nullptr;
}

void PageDib::DropPixmap(fz_context* ctx) {
    fz_drop_pixmap(ctx, pix);
    pix = nullptr;
    if (reserved)
        ReleasePixmapMemory(reserved);
    reserved = 0;
}

PageBitmap* PageDib::Finish(fz_context* ctx) {
    DropPixmap(ctx);
    auto* result = bitmap ? new (std::nothrow) PageBitmap(bitmap, size, true) : nullptr;
    if (!result)
        RecycleDib(bitmap);
    bitmap = nullptr;
    return result;
}

void PageDib::Discard(fz_context* ctx) {
    DropPixmap(ctx);
    RecycleDib(bitmap);
    bitmap = nullptr;
}

PageBitmap* PageDib::OutOfMemory() const { return new (std::nothrow) PageBitmap(nullptr, size); }
