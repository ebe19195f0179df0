#include <windowsx.h>

#include <algorithm>

#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/toc/TocSplitterWindow.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

namespace {

// A drag to x: box, splitter and canvas move when x is within the limits
// (at least 150 pixels, or the current width when narrower; at most half the
// frame, or the current width when wider). Whether it moved.
bool DragSplitterTo(WindowInfo* win, int x) {
    RectI box = ClientRect(win->hwndTocBox);
    RectI frame = ClientRect(win->hwndFrame);
    if (x < std::min(TOC_MIN_DX, box.dx) || x > std::max(box.dx, frame.dx / 2)) {
        SetCursor(gViewerRes.cursorNo);
        return false;
    }
    SetCursor(gViewerRes.cursorSizeWE);
    int y = TocAreaTop(win);
    MoveWindow(win->hwndTocBox, 0, y, x, box.dy, TRUE);
    MoveWindow(win->hwndSplitter, x, y, SPLITTER_DX, frame.dy - y, TRUE);
    MoveWindow(win->hwndCanvas, x + SPLITTER_DX, y, frame.dx - x - SPLITTER_DX, frame.dy - y, TRUE);
    return true;
}

}  // namespace

const wchar_t* TocSplitterWindow::ClassName() const { return VIEWER_SPLITTER_CLASS; }

void TocSplitterWindow::AdjustClass(WNDCLASSEXW& wc) const {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hCursor = LoadCursorW(nullptr, IDC_SIZEWE);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
}

// The viewer may be gone while its windows still get messages.
WindowInfo* TocSplitterWindow::Owner() const {
    return gWindow && gWindow->hwndSplitter == Hwnd() ? gWindow : nullptr;
}

bool TocSplitterWindow::OnMouseMove(WindowInfo* win, int x, int y) {
    if (!win->splitterDragging)
        return false;
    // While captured the position is in the splitter's client coordinates,
    // also outside it.
    POINT pt = {x, y};
    MapWindowPoints(Hwnd(), win->hwndFrame, &pt, 1);
    DragSplitterTo(win, pt.x);
    return true;
}

bool TocSplitterWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
    WindowInfo* win = Owner();
    if (!win)
        return false;
    switch (msg) {
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            win->splitterDragging = true;
            return true;
        case WM_LBUTTONUP:
            ReleaseCapture();
            win->splitterDragging = false;
            return true;
        case WM_CAPTURECHANGED:
            win->splitterDragging = false;
            return false;
        case WM_MOUSEMOVE:
            return OnMouseMove(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        default:
            return false;
    }
}
