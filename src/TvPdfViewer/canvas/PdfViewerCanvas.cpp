/*
 * Sorts the canvas window's messages and passes them on to the viewer. ProcessWindowMessage is the
 * one entry: it unpacks the parameters and calls a private handler, which mostly forwards to free
 * functions or to WindowInfo. Returning true ends the message with the value in result, while
 * false leaves it to the default handling. The handlers use windowInfo unchecked, so the test for
 * null belongs in ProcessWindowMessage, before each call. OnSize prepares the off-screen buffer
 * that a later WM_PAINT draws through.
 */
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
    // CS_DBLCLKS is what makes Windows send WM_RBUTTONDBLCLK, and the two redraw flags invalidate
    // the whole client area whenever its width or height changes.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.hbrBackground = nullptr;
}

void ViewerCanvasWindow::OnSize() {
    WindowInfo* win = windowInfo;
    // Minimising the reader shrinks nothing worth laying out again.
    if (IsIconic(GetAncestor(Hwnd(), GA_ROOT)))
        return;
    RectI client = ClientRect(Hwnd());
    // An unchanged client area keeps its buffer and layout.
    if (client == win->canvasRc)
        return;
    // Stored before the layout below, because a scroll bar shown or hidden there sends WM_SIZE
    // again, and that nested call has to compare with the new area.
    win->canvasRc = client;
    delete win->buffer;
    // A failed allocation leaves buffer null, and PaintCanvas then draws straight to the window.
    win->buffer = new (std::nothrow) OffscreenBuffer(Hwnd(), client);
    if (!win->dm)
        return;
    // Showing or hiding a scroll bar changes the client area but not the
    // size the model lays out for.
    SizeI size = win->CanvasSizeWithoutScrollbars();
    if (size != win->dm->WindowSize())
        win->dm->SetWindowSize(size);
}

void ViewerCanvasWindow::OnPaint() { windowInfo->PaintCanvas(); }

bool ViewerCanvasWindow::OnTimer(UINT_PTR id) {
    if (id == REPAINT_TIMER_ID) {
        windowInfo->OnRepaintTimer();
        return true;
    }
    if (id == SMOOTH_SCROLL_TIMER_ID || id == HIDE_CURSOR_TIMER_ID) {
        OnCanvasTimer(windowInfo, id);
        return true;
    }
    // Timers with other ids go on to the default handling.
    return false;
}

void ViewerCanvasWindow::OnMouseMessage(UINT msg, WPARAM keys, int x, int y) {
    switch (msg) {
        case WM_MOUSEMOVE:
            ::OnMouseMove(windowInfo, x, y);
            break;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(windowInfo, x, y, keys);
            break;
        case WM_LBUTTONUP:
            OnLeftButtonUp(windowInfo, x, y, keys);
            break;
        case WM_RBUTTONDOWN:
            OnRightButtonDown(windowInfo, x, y);
            break;
        case WM_RBUTTONDBLCLK:
            OnRightButtonDoubleClick(windowInfo, x, y, keys);
            break;
        case WM_RBUTTONUP:
            OnRightButtonUp(windowInfo, x, y, keys);
            break;
        case WM_MBUTTONDOWN:
            OnMiddleButtonDown(windowInfo, x, y);
            break;
        default:
            break;
    }
}

// Over the scroll bars the system's cursor stands.
bool ViewerCanvasWindow::OnSetCursor(UINT hitTest) {
    if (hitTest == HTCLIENT)
        return ::OnSetCursor(windowInfo);
    // Outside the client area the tip would no longer belong to what is under the cursor, and
    // false lets the system choose the cursor.
    DeleteInfotip(windowInfo);
    return false;
}

// The low word is the scroll code. The 16-bit thumb position in the high word is dropped, since
// OnCanvasScroll reads the full 32-bit one from the bar.
void ViewerCanvasWindow::OnScroll(int bar, WPARAM wParam) { OnCanvasScroll(windowInfo, bar, LOWORD(wParam)); }

LRESULT ViewerCanvasWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    return OnCanvasMouseWheel(windowInfo, wParam, lParam);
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
            if (windowInfo)
                OnSize();
            return true;
        case WM_PAINT:
            // The default handling validates the window. Returning true without painting would
            // bring WM_PAINT back endlessly.
            if (!windowInfo)
                return false;
            OnPaint();
            return true;
        case WM_TIMER:
            return windowInfo && OnTimer(wParam);
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
            // The signed macros matter while the mouse is captured: one pixel left of the canvas
            // is -1, which LOWORD would turn into 65535.
            if (windowInfo)
                OnMouseMessage(msg, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return true;
        case WM_CAPTURECHANGED:
            // lParam names the window gaining the capture, so the canvas taking it again does not
            // count as losing it.
            if (windowInfo && reinterpret_cast<HWND>(lParam) != hwnd)
                OnCaptureChanged(windowInfo);
            return true;
        case WM_SETCURSOR:
            result = TRUE;
            return windowInfo && OnSetCursor(LOWORD(lParam));
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (windowInfo)
                OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
            return true;
        case WM_MOUSEWHEEL:
            if (!windowInfo)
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
