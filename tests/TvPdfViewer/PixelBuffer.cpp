/*
 * Keeps a device context and a 32-bit bitmap together, so that GDI calls paint into memory that
 * can then be read directly as pixels. The constructor selects the bitmap into the context, and
 * drawing goes through that context while At reads the bits behind it. CountColour and Save take
 * their pixels from At, which flushes GDI first, so they also see drawing that was still batched.
 * One object owns both handles, and a move hands them over.
 */
#include "PixelBuffer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// Sizes below 1 are raised to 1, so the client area of a minimised window (0 x 0) still gives a
// one-pixel buffer.
PixelBuffer::PixelBuffer(int width, int height) : width(std::max(width, 1)), height(std::max(height, 1)) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = this->width;
    info.bmiHeader.biHeight = -this->height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<const DWORD*>(pixels);
    dc = CreateCompatibleDC(nullptr);
    oldBitmap = SelectObject(dc, bitmap);
}

PixelBuffer PixelBuffer::OfClientArea(HWND hwnd) {
    RECT client = {};
    GetClientRect(hwnd, &client);
    PixelBuffer buffer(client.right, client.bottom);
    HDC windowDC = GetDC(hwnd);
    BitBlt(buffer.dc, 0, 0, buffer.width, buffer.height, windowDC, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, windowDC);
    GdiFlush();
    return buffer;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : width(other.width), height(other.height), dc(other.dc), bitmap(other.bitmap), oldBitmap(other.oldBitmap),
      bits(other.bits) {
    // With both handles cleared, the source's destructor releases nothing and the new object is
    // their only owner.
    other.dc = nullptr;
    other.bitmap = nullptr;
}

PixelBuffer::~PixelBuffer() {
    if (dc) {
        // GDI does not delete a bitmap that is selected into a context, so the old one goes back
        // in first.
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
    }
    if (bitmap)
        DeleteObject(bitmap);
}

COLORREF PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || !bits)
        return CLR_INVALID;
    GdiFlush();
    DWORD p = bits[static_cast<size_t>(y) * width + x];
    // The bitmap holds red in bits 16 to 23, while a COLORREF holds it in the low byte.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int PixelBuffer::CountColour(COLORREF colour, RectI rect) const {
    RectI all(0, 0, width, height);
    // Clipping keeps CLR_INVALID from being counted: in a 10 x 10 buffer, a 5 x 5 rectangle at (8,
    // 8) covers 4 pixels.
    RectI clipped = rect.IsEmpty() ? all : rect.Intersect(all);
    int count = 0;
    for (int y = clipped.y; y < clipped.y + clipped.dy; y++) {
        for (int x = clipped.x; x < clipped.x + clipped.dx; x++)
            count += At(x, y) == colour;
    }
    return count;
}

void PixelBuffer::Fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT rc = {0, 0, width, height};
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

bool PixelBuffer::Save(const std::wstring& path) const {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    int rowSize = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fileHeader = {};
    BITMAPINFOHEADER header = {};
    fileHeader.bfType = 0x4D42;  // "BM"
    fileHeader.bfOffBits = sizeof(fileHeader) + sizeof(header);
    fileHeader.bfSize = fileHeader.bfOffBits + rowSize * height;
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;  // bottom-up rows
    header.biPlanes = 1;
    header.biBitCount = 24;
    fwrite(&fileHeader, sizeof(fileHeader), 1, file);
    fwrite(&header, sizeof(header), 1, file);
    std::vector<BYTE> row(rowSize);
    // A positive height in the header means the bottom row comes first, so the rows are written
    // from the last to the first.
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            COLORREF c = At(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
        fwrite(row.data(), 1, row.size(), file);
    }
    fclose(file);
    return true;
}
