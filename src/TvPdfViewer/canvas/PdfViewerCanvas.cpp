#include <windowsx.h>

#include <new>

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/document/UIWorkQueue.h"
#include "TvPdfViewer/canvas/ViewerCanvasWindow.h"
#include "TvPdfViewer/canvas/ViewerScrollbars.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

const wchar_t* ViewerCanvasWindow::ClassName() const { return VIEWER_CANVAS_CLASS; }

void ViewerCanvasWindow::AdjustClass(WNDCLASSEXW& wc) const {
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.hbrBackground = nullptr;
}

void ViewerCanvasWindow::OnSize() {
    WindowInfo* win = win_;
    // Minimising the reader shrinks nothing worth laying out again.
    if (IsIconic(GetAncestor(Hwnd(), GA_ROOT)))
        return;
    RectI client = ClientRect(Hwnd());
    if (client == win->canvasRc)
        return;
    win->canvasRc = client;
    delete win->buffer;
    win->buffer = new (std::nothrow) OffscreenBuffer(Hwnd(), client);
    if (!win->dm)
        return;
    // Showing or hiding a scroll bar changes the client area but not the
    // size the model lays out for.
    SizeI size = win->CanvasSizeWithoutScrollbars();
    if (size != win->dm->WindowSize())
        win->dm->SetWindowSize(size);
}

void ViewerCanvasWindow::OnPaint() { win_->PaintCanvas(); }

bool ViewerCanvasWindow::OnTimer(UINT_PTR id) {
    if (id == REPAINT_TIMER_ID) {
        win_->OnRepaintTimer();
        return true;
    }
    if (id == SMOOTH_SCROLL_TIMER_ID || id == HIDE_CURSOR_TIMER_ID) {
        OnCanvasTimer(win_, id);
        return true;
    }
    return false;
}

void ViewerCanvasWindow::OnMouseMessage(UINT msg, WPARAM keys, int x, int y) {
    switch (msg) {
        case WM_MOUSEMOVE:
            ::OnMouseMove(win_, x, y);
            break;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(win_, x, y, keys);
            break;
        case WM_LBUTTONUP:
            OnLeftButtonUp(win_, x, y, keys);
            break;
        case WM_RBUTTONDOWN:
            OnRightButtonDown(win_, x, y);
            break;
        case WM_RBUTTONDBLCLK:
            OnRightButtonDoubleClick(win_, x, y, keys);
            break;
        case WM_RBUTTONUP:
            OnRightButtonUp(win_, x, y, keys);
            break;
        case WM_MBUTTONDOWN:
            OnMiddleButtonDown(win_, x, y);
            break;
        default:
            break;
    }
}

// Over the scroll bars the system's cursor stands.
bool ViewerCanvasWindow::OnSetCursor(UINT hitTest) {
    if (hitTest == HTCLIENT)
        return ::OnSetCursor(win_);
    DeleteInfotip(win_);
    return false;
}

void ViewerCanvasWindow::OnScroll(int bar, WPARAM wParam) { OnCanvasScroll(win_, bar, LOWORD(wParam)); }

LRESULT ViewerCanvasWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    return OnCanvasMouseWheel(win_, wParam, lParam);
}

// Without a viewer (being made, or gone) the canvas takes its input and
// paints through the default handling.
bool ViewerCanvasWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_ERASEBKGND:
            // Painting covers everything, through the off-screen buffer.
            result = 1;
            return true;
        case WM_SIZE:
            if (win_)
                OnSize();
            return true;
        case WM_PAINT:
            if (!win_)
                return false;
            OnPaint();
            return true;
        case WM_TIMER:
            return win_ && OnTimer(wParam);
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
            if (win_)
                OnMouseMessage(msg, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_CAPTURECHANGED:
            if (win_ && reinterpret_cast<HWND>(lParam) != hwnd)
                OnCaptureChanged(win_);
            return true;
        case WM_SETCURSOR:
            result = TRUE;
            return win_ && OnSetCursor(LOWORD(lParam));
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (win_)
                OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
            return true;
        case WM_MOUSEWHEEL:
            if (!win_)
                return false;
            result = OnMouseWheel(wParam, lParam);
            return true;
        default:
            // Work queued by other threads runs here; they post WM_NULL to
            // have it run soon.
            ExecuteQueuedWorkItems();
            return false;
    }
}
