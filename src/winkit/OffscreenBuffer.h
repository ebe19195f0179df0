// Double buffer for painting a window: callers draw into GetDC() in window
// coordinates, then Flush() copies the buffered rectangle to the target DC.
#pragma once
#include <windows.h>

#include "base/Geometry.h"

class OffscreenBuffer {
public:
    // With an empty rectangle, or when no buffer can be created, there is no
    // buffer and drawing goes straight to the window's DC.
    OffscreenBuffer(HWND hwnd, RectI rect);
    ~OffscreenBuffer();
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    HDC GetDC() const { return hdcBuffer ? hdcBuffer : hdc; }
    bool HasBuffer() const { return hdcBuffer != nullptr; }
    // Copies the buffer to (x, y, dx, dy) of `target` (not the buffer itself).
    void Flush(HDC target);

private:
    HWND hwnd;
    HDC hdc;
    HDC hdcBuffer = nullptr;
    HBITMAP bitmap = nullptr;
    RectI rect;
};
