// Painting helpers declared in WinUtil.h.
#include "winkit/WinUtil.h"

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
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (rightToLeft)
        format |= DT_RTLREADING;
    DrawTextW(hdc, text, -1, &r, format);
}

HFONT CreateDialogFont(HDC hdc) {
    int height = -MulDiv(14, GetDeviceCaps(hdc, LOGPIXELSY), 96);
    return CreateFontW(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
}
