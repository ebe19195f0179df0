// A decoded image held as a top-down DIB section: 24 bits per pixel for opaque
// pictures, 32 bits with premultiplied alpha for pictures with transparency.
#pragma once
#include <windows.h>

namespace winkit {

class Image {
public:
    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Replaces the image by a new one of that size, its pixels zero. `bitsPerPixel`
    // is 24 or 32; `hasAlpha` marks 32-bit pixels as premultiplied BGRA.
    // False (and an empty image) when the size is not positive or the system
    // cannot give the memory.
    bool Create(int width, int height, int bitsPerPixel, bool hasAlpha = false);
    void Destroy();

    bool IsNull() const { return bitmap_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    bool HasAlpha() const { return hasAlpha_; }
    // Bytes from the start of one row to the next; rows run top to bottom.
    int Pitch() const { return pitch_; }
    BYTE* Bits() const { return bits_; }
    BYTE* Row(int y) const { return bits_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_); }
    HBITMAP Handle() const { return bitmap_; }

    // A 32-bit image whose pixels are all fully opaque is drawn as opaque
    // (stretched with the DC's mode instead of blended).
    void DropAlphaIfOpaque();

    // Colour of one pixel (for checks and sampling); 0 outside the image.
    // Premultiplied pixels are returned as stored.
    COLORREF PixelAt(int x, int y) const;

    // Draws the part `source` of the image stretched into `dest` on `dc` with the
    // DC's stretch mode (set HALFTONE for quality). Pictures with transparency
    // are blended over what the DC already shows.
    bool Draw(HDC dc, const RECT& dest, const RECT& source) const;
    // Draws the whole image stretched into `dest`.
    bool Draw(HDC dc, const RECT& dest) const;

private:
    HBITMAP bitmap_ = nullptr;
    BYTE* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int pitch_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace winkit
