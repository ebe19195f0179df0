// A memory DC over a 32-bit bitmap whose pixels a test paints into or copies
// a window into, and then reads.
#pragma once
#include <windows.h>

#include <string>

#include "base/BaseUtil.h"

class PixelBuffer {
public:
    PixelBuffer(int width, int height);
    // A copy of the window's client pixels as they are on screen.
    static PixelBuffer OfClientArea(HWND hwnd);
    ~PixelBuffer();
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    HDC Dc() const { return dc; }
    int Width() const { return width; }
    int Height() const { return height; }
    // CLR_INVALID outside the buffer.
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle (the whole buffer when empty) have
    // exactly this colour.
    int CountColour(COLORREF colour, RectI rect = RectI()) const;
    void Fill(COLORREF colour);
    // Writes a 24-bit BMP file.
    bool Save(const std::wstring& path) const;

private:
    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    const DWORD* bits = nullptr;
};
