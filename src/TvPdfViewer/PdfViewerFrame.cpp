// The viewer's frame window: layout of its children and its messages.
#include "TvPdfViewer/PdfViewer.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/TocBox.h"
#include "TvPdfViewer/ViewerCommands.h"
#include "TvPdfViewer/ViewerScrollbars.h"
#include "TvPdfViewer/ViewerSettings.h"
#include "TvPdfViewer/ViewerFullScreen.h"
#include "TvPdfViewer/ViewerKeyboard.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

WindowInfo* FrameOwner(HWND hwnd) { return reinterpret_cast<WindowInfo*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The sunken edge around the canvas, except when the frame fills the screen.
void UpdateCanvasEdge(WindowInfo* win) {
    if (!win->hwndCanvas)
        return;
    bool edge = !(IsZoomed(win->hwndFrame) || win->fullScreen || win->presentation);
    LONG_PTR exStyle = GetWindowLongPtrW(win->hwndCanvas, GWL_EXSTYLE);
    LONG_PTR wanted = edge ? (exStyle | WS_EX_STATICEDGE) : (exStyle & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
    if (wanted == exStyle)
        return;
    SetWindowLongPtrW(win->hwndCanvas, GWL_EXSTYLE, wanted);
    SetWindowPos(win->hwndCanvas, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Application commands (browser keys) as frame commands; 0 for the others.
int CommandForAppCommand(int appCommand) {
    switch (appCommand) {
        case APPCOMMAND_BROWSER_BACKWARD:
            return CmdHistoryBack;
        case APPCOMMAND_BROWSER_FORWARD:
            return CmdHistoryForward;
        case APPCOMMAND_BROWSER_SEARCH:
            return CmdFind;
        case APPCOMMAND_BROWSER_FAVORITES:
            return CmdToggleToc;
        default:
            return 0;
    }
}

}  // namespace

void LayoutViewerFrame(WindowInfo* win, bool sized) {
    if (win->hwndTocBox)
        gViewerSettings.sidebarDx = WindowRect(win->hwndTocBox).dx;
    UpdateCanvasEdge(win);
    // A host laying out its client window must not pull the frame out of
    // full screen.
    KeepFrameFullScreen(win);
    if (!sized)
        return;

    RectI client = ClientRect(win->hwndFrame);
    int y = 0;
    if (gViewerSettings.toolbarVisible && !win->fullScreen && !win->presentation && win->hwndReBar) {
        // The rebar sizes its own height.
        MoveWindow(win->hwndReBar, 0, 0, client.dx, 0, TRUE);
        y = WindowRect(win->hwndReBar).dy;
    }
    // With a table of contents shown, its box, the splitter and the canvas
    // share the rest; otherwise the canvas takes it all.
    if (win->tocLoaded && win->tocVisible)
        LayoutTocAndCanvas(win, ClientRect(win->hwndTocBox).dx, y);
    else if (win->hwndCanvas)
        MoveWindow(win->hwndCanvas, 0, y, client.dx, client.dy - y, TRUE);
}

LRESULT CALLBACK ViewerFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowInfo* win = FrameOwner(hwnd);
    switch (msg) {
        case WM_CREATE:
            ReadWheelSetting();
            break;
        case WM_WININICHANGE:
            ReadWheelSetting();
            break;
        case WM_INITMENUPOPUP:
            return 0;
        case WM_DESTROY:
            // The host destroyed the frame (or its own window) first.
            if (win)
                TearDownViewer(win);
            break;
        case WM_MOVE:
            if (win)
                LayoutViewerFrame(win, false);
            break;
        case WM_SIZE:
            if (win && wParam != SIZE_MINIMIZED) {
                LayoutViewerFrame(win, true);
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (win && OnViewerKeyDown(win, wParam, false))
                return 0;
            break;
        case WM_CHAR:
            if (win && OnViewerChar(win, wParam))
                return 0;
            break;
        case WM_COMMAND:
            if (win) {
                OnViewerCommand(win, LOWORD(wParam));
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            if (win && win->hwndCanvas)
                return SendMessageW(win->hwndCanvas, msg, wParam, lParam);
            break;
        case WM_APPCOMMAND:
            if (int command = CommandForAppCommand(GET_APPCOMMAND_LPARAM(lParam))) {
                SendMessageW(hwnd, WM_COMMAND, command, 0);
                return TRUE;
            }
            break;
        case WM_CONTEXTMENU:
            // The viewer has no context menu; a keyboard request for one
            // (at -1, -1) is dropped here rather than passed up and down.
            if (lParam == -1)
                return 0;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
