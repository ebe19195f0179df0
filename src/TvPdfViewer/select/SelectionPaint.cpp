// The selection drawn over the pages: translucent blue rectangles with a
// darker edge.
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/select/Selection.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

constexpr COLORREF SELECTION_FILL = RGB(101, 129, 255);
constexpr BYTE SELECTION_ALPHA = 95;

// The rectangle (canvas pixels) blended onto the canvas; the part far
// outside the canvas is left out so that the bitmap stays small.
void DrawSelectionRect(HDC hdc, RectI rect, RectI canvas) {
    RectI r = rect.Intersect(RectI(canvas.x - 1, canvas.y - 1, canvas.dx + 2, canvas.dy + 2));
    if (r.IsEmpty())
        return;
    HDC memDC = CreateCompatibleDC(hdc);
    HBITMAP bitmap = memDC ? CreateCompatibleBitmap(hdc, r.dx, r.dy) : nullptr;
    HBRUSH fill = bitmap ? CreateSolidBrush(SELECTION_FILL) : nullptr;
    if (fill) {
        HGDIOBJ old = SelectObject(memDC, bitmap);
        RECT all = {0, 0, r.dx, r.dy};
        FillRect(memDC, &all, gViewerRes.presentationBrush);
        RECT inside = {1, 1, r.dx - 1, r.dy - 1};
        if (inside.right > inside.left && inside.bottom > inside.top)
            FillRect(memDC, &inside, fill);
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, SELECTION_ALPHA, 0};
        GdiAlphaBlend(hdc, r.x, r.y, r.dx, r.dy, memDC, 0, 0, r.dx, r.dy, blend);
        SelectObject(memDC, old);
    }
    if (fill)
        DeleteObject(fill);
    if (bitmap)
        DeleteObject(bitmap);
    if (memDC)
        DeleteDC(memDC);
}

}  // namespace

void PaintSelection(WindowInfo* win, HDC hdc) {
    if (win->mouseAction == MA_SELECTING) {
        DrawSelectionRect(hdc, RectI::FromCorners(win->selectionRect.TL(), win->selectionRect.BR()), win->canvasRc);
        return;
    }
    // The text selection follows the mouse while it is dragged.
    if (win->mouseAction == MA_SELECTING_TEXT)
        UpdateTextSelection(win, true);
    if (!win->dm || !win->selectionOnPage)
        return;
    for (const PageSelection& sel : *win->selectionOnPage)
        DrawSelectionRect(hdc, ScreenRect(sel, win->dm), win->canvasRc);
}
