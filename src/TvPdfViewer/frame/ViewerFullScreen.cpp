#include "TvPdfViewer/frame/ViewerFullScreen.h"

#include "TvPdfViewer/canvas/CanvasInput.h"
#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

namespace {

constexpr UINT HIDE_CURSOR_MS = 3000;

// A screen rectangle in the coordinates the frame is placed in.
RectI ScreenToFrameParent(WindowInfo* win, RectI rect) {
    HWND parent = GetParent(win->hwndFrame);
    bool child = (GetWindowLongPtrW(win->hwndFrame, GWL_STYLE) & WS_CHILD) != 0;
    return child && parent ? MapRectToWindow(rect, HWND_DESKTOP, parent) : rect;
}

void MoveFrame(WindowInfo* win, RectI screenRect, UINT flags) {
    RectI r = ScreenToFrameParent(win, screenRect);
    SetWindowPos(win->hwndFrame, nullptr, r.x, r.y, r.dx, r.dy, flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without a host that owns full screen the viewer is its own owner: the
// toggle of one mode leaves the other first.
void ToggleAlone(WindowInfo* win, bool presentation) {
    bool enter = presentation ? !win->presentation : !win->fullScreen;
    ExitFullScreen(win);
    if (enter && (!presentation || win->dm))
        EnterFullScreen(win, presentation);
}

}  // namespace

void RequestFullScreen(WindowInfo* win, viewer::FullScreenRequest request) {
    HWND parent = GetParent(win->hwndFrame);
    if (parent && SendMessageW(parent, WM_VIEWER_FULLSCREEN_REQUEST, static_cast<WPARAM>(request), 0))
        return;
    if (request == viewer::FullScreenRequest::Leave)
        ExitFullScreen(win);
    else
        ToggleAlone(win, request == viewer::FullScreenRequest::TogglePresentation);
}

void EnterFullScreen(WindowInfo* win, bool presentation) {
    if ((presentation ? win->presentation : win->fullScreen) || !IsWindowVisible(win->hwndFrame))
        return;
    if (presentation && !win->dm)
        return;
    if (win->fullScreen || win->presentation)
        ExitFullScreen(win);
    else if (win->hwndTocBox)
        gViewerSettings.sidebarDx = WindowRect(win->hwndTocBox).dx;
    win->nonFullScreenStyle = GetWindowLongPtrW(win->hwndFrame, GWL_STYLE);
    win->frameRc = WindowRect(win->hwndFrame);
    if (presentation) {
        win->presentation = true;
        win->tocBeforeFullScreen = win->tocVisible;
        SetTimer(win->hwndCanvas, HIDE_CURSOR_TIMER_ID, HIDE_CURSOR_MS, nullptr);
    } else {
        win->fullScreen = true;
        win->tocBeforeFullScreen = win->dm ? win->tocVisible : false;
    }
    if (win->tocVisible)
        ShowToc(win, false);
    ResetCanvasInput(win);

    RectI rect = FullscreenRect(win->hwndFrame);
    if (!(win->nonFullScreenStyle & WS_CHILD))
        SetMenu(win->hwndFrame, nullptr);
    if (win->hwndReBar)
        ShowWindow(win->hwndReBar, SW_HIDE);
    LONG_PTR style = (win->nonFullScreenStyle & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME)) | WS_MAXIMIZE;
    SetWindowLongPtrW(win->hwndFrame, GWL_STYLE, style);
    MoveFrame(win, rect, SWP_FRAMECHANGED);
    MoveWindow(win->hwndCanvas, 0, 0, rect.dx, rect.dy, TRUE);
    if (presentation)
        win->dm->SetPresenting(true);
    SetFocus(win->hwndFrame);
}

void ExitFullScreen(WindowInfo* win) {
    if (!win->fullScreen && !win->presentation)
        return;
    ResetCanvasInput(win);
    if (win->presentation) {
        if (win->dm)
            win->dm->SetPresenting(false);
        win->presentation = false;
        KillTimer(win->hwndCanvas, HIDE_CURSOR_TIMER_ID);
        SetCursor(gViewerRes.cursorArrow);
    } else {
        win->fullScreen = false;
    }
    if (win->dm && win->tocBeforeFullScreen)
        ShowToc(win, true);
    if (gViewerSettings.toolbarVisible && win->hwndReBar)
        ShowWindow(win->hwndReBar, SW_SHOW);
    SetWindowLongPtrW(win->hwndFrame, GWL_STYLE, win->nonFullScreenStyle);
    SetWindowPos(win->hwndFrame, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveFrame(win, win->frameRc, 0);
}

void KeepFrameFullScreen(WindowInfo* win) {
    if (!win->fullScreen && !win->presentation)
        return;
    RectI rect = FullscreenRect(win->hwndFrame);
    if (WindowRect(win->hwndFrame) != rect)
        MoveFrame(win, rect, 0);
}
