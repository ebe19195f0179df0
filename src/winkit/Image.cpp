#include "winkit/Image.h"

#include <climits>
#include <cstdint>

namespace winkit {

Image::~Image() {
    Destroy();
}

bool Image::Create(int width, int height, int bitsPerPixel, bool hasAlpha) {
    // The old image goes first, so each failure below leaves an empty image.
    Destroy();
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return false;
    // Rows are padded to whole 32-bit words; the whole block must stay addressable.
    int64_t pitch = ((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4;
    if (pitch > INT_MAX || static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height) > SIZE_MAX / 2)
        return false;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        return false;
    }
    bitmap_ = bitmap;
    bits_ = static_cast<BYTE*>(bits);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    pitch_ = static_cast<int>(pitch);
    // 24-bit pixels have no alpha byte, so the request is ignored for them.
    hasAlpha_ = hasAlpha && bitsPerPixel == 32;
    return true;
}

void Image::Destroy() {
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = bitsPerPixel_ = pitch_ = 0;
    hasAlpha_ = false;
}

void Image::DropAlphaIfOpaque() {
    if (!hasAlpha_)
        return;
    GdiFlush();
    for (int y = 0; y < height_; ++y) {
        const BYTE* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            // Alpha is the fourth byte of each pixel; a single value below 0xFF keeps the
            // blending.
            if (row[x * 4 + 3] != 0xFF)
                return;
        }
    }
    hasAlpha_ = false;
}

COLORREF Image::PixelAt(int x, int y) const {
    if (IsNull() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    GdiFlush();
    const BYTE* pixel = Row(y) + static_cast<size_t>(x) * (bitsPerPixel_ / 8);
    // The DIB stores blue, green, red, while RGB takes red first.
    return RGB(pixel[2], pixel[1], pixel[0]);
}

bool Image::Draw(HDC dc, const RECT& dest, const RECT& source) const {
    if (IsNull())
        return false;
    int destWidth = dest.right - dest.left, destHeight = dest.bottom - dest.top;
    int sourceWidth = source.right - source.left, sourceHeight = source.bottom - source.top;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return true;  // nothing to draw
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return false;
    HGDIOBJ old = SelectObject(memory, bitmap_);
    BOOL done;
    if (hasAlpha_) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // gdi32's own entry: AlphaBlend would tie the reader to msimg32.
        done = GdiAlphaBlend(dc, dest.left, dest.top, destWidth, destHeight, memory, source.left,
                             source.top, sourceWidth, sourceHeight, blend);
    } else {
        done = StretchBlt(dc, dest.left, dest.top, destWidth, destHeight, memory, source.left,
                          source.top, sourceWidth, sourceHeight, SRCCOPY);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    return done != FALSE;
}

bool Image::Draw(HDC dc, const RECT& dest) const {
    return Draw(dc, dest, RECT{0, 0, width_, height_});
}

}  // namespace winkit
