// The splitter between the table of contents and the canvas: dragging it
// changes the box's width within limits.
#include <windowsx.h>

#include <algorithm>

#include "TvPdfViewer/PdfViewer.h"
#include "TvPdfViewer/TocBox.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

// A drag to x: box, splitter and canvas move when x is within the limits
// (at least 150 pixels, or the current width when narrower; at most half the
// frame, or the current width when wider). Whether it moved.
bool DragSplitterTo(WindowInfo* win, int x) {
    RectI box = ClientRect(win->hwndTocBox);
    RectI frame = ClientRect(win->hwndFrame);
    if (x < std::min(kTocMinDx, box.dx) || x > std::max(box.dx, frame.dx / 2)) {
        SetCursor(gViewerRes.cursorNo);
        return false;
    }
    SetCursor(gViewerRes.cursorSizeWE);
    int y = TocAreaTop(win);
    MoveWindow(win->hwndTocBox, 0, y, x, box.dy, TRUE);
    MoveWindow(win->hwndSplitter, x, y, kSplitterDx, frame.dy - y, TRUE);
    MoveWindow(win->hwndCanvas, x + kSplitterDx, y, frame.dx - x - kSplitterDx, frame.dy - y, TRUE);
    return true;
}

}  // namespace

LRESULT CALLBACK TocSplitterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowInfo* win = gWindow && gWindow->hwndSplitter == hwnd ? gWindow : nullptr;
    if (!win)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            win->splitterDragging = true;
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            win->splitterDragging = false;
            return 0;
        case WM_CAPTURECHANGED:
            win->splitterDragging = false;
            break;
        case WM_MOUSEMOVE:
            if (win->splitterDragging) {
                // While captured the position is in the splitter's client
                // coordinates, also outside it.
                POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                MapWindowPoints(hwnd, win->hwndFrame, &pt, 1);
                DragSplitterTo(win, pt.x);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
