// Painting helpers declared in WinUtil.h.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "TvPdfViewer/utils/WinUtil.h"

// The last column and row lie inside the rectangle: x 10 with width 5 draws columns 10 to 14.
// Polyline needs the first corner again at the end to close the outline.
void OutlineRect(HDC hdc, RectI rect) {
    int right = rect.x + rect.dx - 1, bottom = rect.y + rect.dy - 1;
    POINT points[] = {{rect.x, rect.y}, {right, rect.y}, {right, bottom}, {rect.x, bottom}, {rect.x, rect.y}};
    Polyline(hdc, points, 5);
}

void DrawCenteredText(HDC hdc, RectI rect, const WCHAR* text, bool rightToLeft) {
    if (!text)
        return;
    RECT r = rect.ToRECT();
    SetBkMode(hdc, TRANSPARENT);
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX draws "&" as it is instead of
    // underlining the next letter.
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (rightToLeft)
        format |= DT_RTLREADING;
    DrawTextW(hdc, text, -1, &r, format);
}

HFONT CreateDialogFont(HDC hdc) {
    // A negative height asks for character height without internal leading. 14 pixels at 96 dpi
    // become 21 at 144. The caller must delete the font.
    int height = -MulDiv(14, GetDeviceCaps(hdc, LOGPIXELSY), 96);
    return CreateFontW(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
}

namespace {

// A DIB section of 24 or 32 bits: changed in place, its top-left part only.
bool ScaleDibSectionColors(HBITMAP bitmap, int width, int height, const BYTE* table) {
    DIBSECTION section;
    // For a bitmap that is not a DIB section GetObjectW fills in only the smaller BITMAP, so the
    // returned size tells them apart.
    if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits)
        return false;
    int bpp = section.dsBmih.biBitCount;
    int rows = abs(section.dsBmih.biHeight);
    if ((bpp != 24 && bpp != 32) || width > section.dsBm.bmWidth || height > rows)
        return false;
    // Drawing that GDI still holds in its batch must reach the bits before they are changed
    // directly.
    GdiFlush();
    auto* bits = static_cast<BYTE*>(section.dsBm.bmBits);
    size_t stride = static_cast<size_t>(section.dsBm.bmWidthBytes);
    bool topDown = section.dsBmih.biHeight < 0;
    int step = bpp / 8;
    for (int y = 0; y < height; y++) {
        // Bottom-up bitmaps store the lowest row first: with 100 rows, the top row is at index 99.
        BYTE* row = bits + stride * static_cast<size_t>(topDown ? y : rows - 1 - y);
        for (int x = 0; x < width; x++, row += step) {
            // Only the three colour bytes change; a fourth byte in 32-bit pixels stays as it was.
            row[0] = table[row[0]];
            row[1] = table[row[1]];
            row[2] = table[row[2]];
        }
    }
    return true;
}

}  // namespace

// Maps each colour value through factor, changing the bits in place where possible and otherwise
// through a 32-bit copy. A positive factor scales from black: 0.5 turns 200 into 100. Zero or
// below starts from white: -1 turns 0 into 255 and 255 into 0.
bool ScaleBitmapColors(HBITMAP bitmap, int width, int height, float factor) {
    if (!bitmap || width <= 0 || height <= 0)
        return false;
    float offset = factor > 0 ? 0.0f : 255.0f;
    // Each colour value maps to the same result: one table serves all.
    BYTE table[256];
    for (int v = 0; v < 256; v++)
        table[v] = static_cast<BYTE>(ClampValue(factor * v + offset, 0.0f, 255.0f));
    if (ScaleDibSectionColors(bitmap, width, height, table))
        return true;
    uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    if (bytes > 0x7FFFFFFF)
        return false;
    BYTE* pixels = static_cast<BYTE*>(malloc(static_cast<size_t>(bytes)));
    if (!pixels)
        return false;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(bytes);

    HDC hdc = GetDC(nullptr);
    // GetDIBits and SetDIBits need a bitmap that is not selected into a device context. Both
    // return the number of rows handled, so anything but the full height counts as failure.
    bool ok = GetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS) == height;
    if (ok) {
        for (uint64_t i = 0; i < bytes; i += 4) {
            pixels[i] = table[pixels[i]];
            pixels[i + 1] = table[pixels[i + 1]];
            pixels[i + 2] = table[pixels[i + 2]];
        }
        ok = SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS) == height;
    }
    ReleaseDC(nullptr, hdc);
    free(pixels);
    return ok;
}
