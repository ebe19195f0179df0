// The viewer's canvas window: its messages and size changes.
#include <windowsx.h>

#include <new>

#include "TvPdfViewer/CanvasInput.h"
#include "TvPdfViewer/PdfViewer.h"
#include "TvPdfViewer/UIWorkQueue.h"
#include "TvPdfViewer/ViewerScrollbars.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

// Turns the canvas window's messages into calls on the WindowInfo that owns it. The pointer comes
// in as the window's creation parameter, is kept in its user data from WM_NCCREATE on and is read
// back for every message; until then it is null, which is why the cases test it. A new size
// replaces the off-screen buffer first and then reaches the display model, if there is one.
WindowInfo* CanvasOwner(HWND hwnd) { return reinterpret_cast<WindowInfo*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

void OnCanvasSize(WindowInfo* win) {
    // Minimising the reader shrinks nothing worth laying out again.
    if (IsIconic(GetAncestor(win->hwndCanvas, GA_ROOT)))
        return;
    RectI client = ClientRect(win->hwndCanvas);
    if (client == win->canvasRc)
        return;
    win->canvasRc = client;
    delete win->buffer;
    // The buffer has to match the client area, so it is replaced even without a model. A failed
    // allocation leaves it null instead of throwing out of the window procedure.
    win->buffer = new (std::nothrow) OffscreenBuffer(win->hwndCanvas, client);
    if (!win->dm)
        return;
    // Showing or hiding a scroll bar changes the client area but not the
    // size the model lays out for.
    SizeI size = win->CanvasSizeWithoutScrollbars();
    // If a 17 pixel scroll bar narrows the client area from 800 to 783, the buffer is remade for
    // 783, but the size compared here stays 800 and the model is left alone.
    if (size != win->dm->WindowSize())
        win->dm->SetWindowSize(size);
}

}  // namespace

LRESULT CALLBACK ViewerCanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Stored before the lookup below, so this message already finds its owner. It still goes on to
    // DefWindowProcW, whose result lets the creation proceed.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    WindowInfo* win = CanvasOwner(hwnd);
    switch (msg) {
        case WM_ERASEBKGND:
            // Painting covers everything, through the off-screen buffer.
            return 1;
        case WM_SIZE:
            if (win)
                OnCanvasSize(win);
            return 0;
        case WM_PAINT:
            if (win) {
                win->PaintCanvas();
                return 0;
            }
            // Without an owner DefWindowProcW must get the message: it validates the window, which
            // would otherwise be sent WM_PAINT again and again.
            break;
        case WM_TIMER:
            if (win && wParam == kRepaintTimerId) {
                win->OnRepaintTimer();
                return 0;
            }
            if (win && (wParam == kSmoothScrollTimerId || wParam == kHideCursorTimerId)) {
                OnCanvasTimer(win, wParam);
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            // The macros keep the sign. With the mouse captured, a point 5 pixels left of the
            // canvas has x = -5, which LOWORD would give as 65531.
            if (win)
                OnMouseMove(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            if (win)
                OnLeftButtonDown(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_LBUTTONUP:
            if (win)
                OnLeftButtonUp(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_RBUTTONDOWN:
            if (win)
                OnRightButtonDown(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONDBLCLK:
            if (win)
                OnRightButtonDoubleClick(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_RBUTTONUP:
            if (win)
                OnRightButtonUp(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_MBUTTONDOWN:
            if (win)
                OnMiddleButtonDown(win, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining the capture; the canvas capturing again is no loss.
            if (win && reinterpret_cast<HWND>(lParam) != hwnd)
                OnCaptureChanged(win);
            return 0;
        case WM_SETCURSOR:
            // Over the scroll bars the system's cursor stands.
            if (win && LOWORD(lParam) == HTCLIENT && OnSetCursor(win))
                return TRUE;
            if (win && LOWORD(lParam) != HTCLIENT)
                DeleteInfotip(win);
            break;
        case WM_VSCROLL:
        case WM_HSCROLL:
            // Only the request code is passed on, not the thumb position in the high word, which
            // has just 16 bits.
            if (win)
                OnCanvasScroll(win, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            if (win)
                return OnCanvasMouseWheel(win, wParam, lParam);
            break;
        // Messages with a case of their own do not run the queue.
        default:
            // Work queued by other threads runs here; they post WM_NULL to
            // have it run soon.
            ExecuteQueuedWorkItems();
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
