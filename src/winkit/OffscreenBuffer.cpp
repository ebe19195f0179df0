#include "winkit/OffscreenBuffer.h"

OffscreenBuffer::OffscreenBuffer(HWND hwnd, RectI rect) : hwnd(hwnd), hdc(::GetDC(hwnd)), rect(rect) {
    if (!hdc || rect.IsEmpty())
        return;
    bitmap = CreateCompatibleBitmap(hdc, rect.dx, rect.dy);
    hdcBuffer = bitmap ? CreateCompatibleDC(hdc) : nullptr;
    if (!hdcBuffer) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
        return;
    }
    if (rect.x != 0 || rect.y != 0) {
        // Callers draw in window coordinates; the buffer starts at (x, y).
        SetGraphicsMode(hdcBuffer, GM_ADVANCED);
        XFORM shift = {1, 0, 0, 1, static_cast<FLOAT>(-rect.x), static_cast<FLOAT>(-rect.y)};
        SetWorldTransform(hdcBuffer, &shift);
    }
    SelectObject(hdcBuffer, bitmap);
}

OffscreenBuffer::~OffscreenBuffer() {
    // The DC goes first: a bitmap still selected into a DC cannot be deleted.
    if (hdcBuffer)
        DeleteDC(hdcBuffer);
    if (bitmap)
        DeleteObject(bitmap);
    if (hdc)
        ReleaseDC(hwnd, hdc);
}

void OffscreenBuffer::Flush(HDC target) {
    if (!hdcBuffer || target == hdcBuffer)
        return;
    // The copy reads device pixels, so the world transform is left out of it.
    XFORM saved;
    bool shifted = rect.x != 0 || rect.y != 0;
    if (shifted) {
        GetWorldTransform(hdcBuffer, &saved);
        ModifyWorldTransform(hdcBuffer, nullptr, MWT_IDENTITY);
    }
    BitBlt(target, rect.x, rect.y, rect.dx, rect.dy, hdcBuffer, 0, 0, SRCCOPY);
    if (shifted)
        SetWorldTransform(hdcBuffer, &saved);
}
