/*
 * Turns a pixmap into a GDI bitmap, trying the compact form first. PixmapToBitmap brings the
 * pixels to BGR, then ToPaletteImage replaces each one by an index into a Palette that it fills on
 * the way. When that yields nothing, ToTrueColorImage copies the pixels at 32 bits instead. The
 * header must describe whichever buffer was made, and both are needed only until CreateDIBitmap
 * returns.
 */
#include "TvPdfViewer/PdfEngine/PixmapToBitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "TvPdfViewer/device/PixmapBudget.h"

namespace {

constexpr int MAX_PALETTE = 256;

// Colours found so far, with an open-addressing index (a colour is looked up
// for every pixel).
class Palette {
public:
    // Sets every int to -1, the mark of an empty slot.
    Palette() { memset(slots, 0xff, sizeof(slots)); }

    // The colour's index, adding it when new; -1 when the palette is full.
    int IndexOf(DWORD bgr) {
        // The top 10 bits of the product give a slot from 0 to 1023; colour 1 gives 2654435761 >>
        // 22 = 632. A slot taken by another colour leads on to the next, wrapping at the end. At
        // most 256 of the 1024 slots fill up, so the search always meets the colour or an empty
        // slot.
        unsigned h = (bgr * 2654435761u) >> 22;  // 10 bits
        for (;; h = (h + 1) & (SLOTS - 1)) {
            if (slots[h] < 0) {
                if (count == MAX_PALETTE)
                    return -1;
                colors[count] = bgr;
                slots[h] = count;
                return count++;
            }
            if (colors[slots[h]] == bgr)
                return slots[h];
        }
    }

    int Count() const { return count; }
    DWORD At(int i) const { return colors[i]; }

private:
    static constexpr unsigned SLOTS = 1024;
    int slots[SLOTS];
    DWORD colors[MAX_PALETTE];
    int count = 0;
};

DWORD PixelAt(const unsigned char* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16; }

// The pixels as palette indices, rows padded to 4 bytes; none when the
// pixmap has 256 colours or more.
unsigned char* ToPaletteImage(fz_pixmap* bgr, Palette* palette, size_t rowSize) {
    auto* bits = static_cast<unsigned char*>(malloc(rowSize * bgr->h));
    if (!bits)
        return nullptr;
    // Pages are mostly runs of one colour: the previous pixel's index is
    // reused without a look-up.
    DWORD last = palette->Count() ? palette->At(0) : 0xFFFFFFFF;
    // PixelAt leaves the top byte 0, so 0xFFFFFFFF equals no pixel and the first one is looked up
    // when the palette is empty.
    int lastIndex = palette->Count() ? 0 : -1;
    for (int y = 0; y < bgr->h; y++) {
        // Rows are found by stride, which can be larger than w * n bytes.
        const unsigned char* s = bgr->samples + static_cast<size_t>(y) * bgr->stride;
        unsigned char* d = bits + rowSize * y;
        for (int x = 0; x < bgr->w; x++, s += bgr->n) {
            DWORD pixel = PixelAt(s);
            if (pixel != last) {
                lastIndex = palette->IndexOf(pixel);
                last = pixel;
                // The 256th colour already ends the attempt, so a finished image uses at most
                // indices 0 to 254.
                if (lastIndex < 0 || palette->Count() == MAX_PALETTE) {
                    free(bits);
                    return nullptr;
                }
            }
            d[x] = static_cast<unsigned char>(lastIndex);
        }
    }
    return bits;
}

unsigned char* ToTrueColorImage(fz_pixmap* bgr) {
    size_t rowSize = static_cast<size_t>(bgr->w) * 4;
    auto* bits = static_cast<unsigned char*>(malloc(rowSize * bgr->h));
    if (!bits)
        return nullptr;
    for (int y = 0; y < bgr->h; y++) {
        const unsigned char* s = bgr->samples + static_cast<size_t>(y) * bgr->stride;
        unsigned char* d = bits + rowSize * y;
        for (int x = 0; x < bgr->w; x++, s += bgr->n, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 0;
        }
    }
    return bits;
}

// The colour table directly follows the header, as CreateDIBitmap expects behind a BITMAPINFO
// pointer; BITMAPINFO itself declares just one colour.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[MAX_PALETTE];
};

}  // namespace

PageBitmap* PixmapToBitmap(fz_context* ctx, fz_pixmap* pix) {
    // A pixmap drawn in BGR without alpha is used as it is.
    bool converted = fz_pixmap_colorspace(ctx, pix) != fz_device_bgr(ctx) || pix->alpha;
    fz_pixmap* bgr = converted ? ConvertCountedPixmap(ctx, pix, fz_device_bgr(ctx), false) : pix;
    if (!bgr)
        return nullptr;
    int w = bgr->w, h = bgr->h;
    auto* palette = new (std::nothrow) Palette();
    // DIB rows are multiples of 4 bytes: a width of 5 takes 8.
    size_t paletteRow = (static_cast<size_t>(w) + 3) / 4 * 4;
    unsigned char* bits = palette ? ToPaletteImage(bgr, palette, paletteRow) : nullptr;
    bool usePalette = bits != nullptr;
    // Too many colours and a failed allocation both lead here.
    if (!bits)
        bits = ToTrueColorImage(bgr);
    // Only the converted copy is dropped; pix stays with the caller.
    if (converted)
        DropCountedPixmap(ctx, bgr);
    if (!bits) {
        delete palette;
        return nullptr;
    }
    BitmapInfo256 info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = w;
    info.header.biHeight = -h;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = usePalette ? 8 : 32;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = static_cast<DWORD>((usePalette ? paletteRow : static_cast<size_t>(w) * 4) * h);
    if (usePalette) {
        info.header.biClrUsed = static_cast<DWORD>(palette->Count());
        for (int i = 0; i < palette->Count(); i++) {
            DWORD c = palette->At(i);
            // PixelAt put blue in the lowest byte, and RGBQUAD starts with blue.
            info.colors[i] = RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
        }
    }
    delete palette;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // CBM_INIT made GDI copy the pixels, so the buffer can go whether or not the call succeeded.
    free(bits);
    if (!bitmap)
        return nullptr;
    auto* result = new (std::nothrow) PageBitmap(bitmap, SizeI(w, h));
    if (!result)
        DeleteObject(bitmap);
    return result;
}
