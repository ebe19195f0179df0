#include "TvPdfViewer/engine/ScreenBitmap.h"

#include <new>

PageBitmap* DrawIntoScreenBitmap(SizeI size, const std::function<bool(HDC)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.dx, size.dy);
    ReleaseDC(nullptr, screen);
    bool ok = false;
    if (dc && bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        ok = draw(dc);
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (!bitmap)
        return new (std::nothrow) PageBitmap(nullptr, size);
    PageBitmap* result = ok ? new (std::nothrow) PageBitmap(bitmap, size) : nullptr;
    if (!result)
        DeleteObject(bitmap);
    return result;
}
