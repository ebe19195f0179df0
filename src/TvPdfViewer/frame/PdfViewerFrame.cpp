// The viewer's frame window: layout of its children and its messages.
#include <new>

#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/PdfXpsFrame.h"
#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/frame/ViewerCommands.h"
#include "TvPdfViewer/frame/ViewerFrameWindow.h"
#include "TvPdfViewer/canvas/ViewerScrollbars.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/frame/ViewerFullScreen.h"
#include "TvPdfViewer/canvas/ViewerKeyboard.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

namespace {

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

WindowInfo* CreateViewerWindows(HWND parent) {
    auto* frameWindow = new (std::nothrow) ViewerFrameWindow();
    if (!frameWindow)
        return nullptr;
    HWND frame = frameWindow->Create(parent, RECT{}, L"", WS_CHILD, 0);
    if (!frame) {
        // Never made, so it got no message to delete itself by.
        delete frameWindow;
        return nullptr;
    }
    WindowInfo* win = new (std::nothrow) WindowInfo(frame);
    if (win) {
        frameWindow->SetOwner(win);
        win->hwndCanvas = frameWindow->CreateCanvas();
    }
    if (!win || !win->hwndCanvas) {
        delete win;
        DestroyWindow(frame);
        return nullptr;
    }
    return win;
}

HWND ViewerFrameWindow::CreateCanvas() {
    return canvasWindow.Create(Hwnd(), RECT{}, nullptr, WS_CHILD | WS_VSCROLL | WS_HSCROLL, WS_EX_STATICEDGE);
}

const wchar_t* ViewerFrameWindow::ClassName() const { return VIEWER_FRAME_CLASS; }

void ViewerFrameWindow::AdjustClass(WNDCLASSEXW& wc) const {
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.hbrBackground = nullptr;
}

// The host destroyed the frame (or its own window) first.
void ViewerFrameWindow::OnDestroy() {
    if (WindowInfo* win = windowInfo)
        TearDownViewer(win);
}

bool ViewerFrameWindow::OnSize(WPARAM sizeType) {
    if (!windowInfo || sizeType == SIZE_MINIMIZED)
        return false;
    LayoutViewerFrame(windowInfo, true);
    return true;
}

bool ViewerFrameWindow::OnKeyDown(WPARAM key) { return windowInfo && OnViewerKeyDown(windowInfo, key, false); }

bool ViewerFrameWindow::OnChar(WPARAM ch) { return windowInfo && OnViewerChar(windowInfo, ch); }

bool ViewerFrameWindow::OnCommand(WPARAM wParam) {
    if (!windowInfo)
        return false;
    OnViewerCommand(windowInfo, LOWORD(wParam));
    return true;
}

// The wheel turns the canvas wherever the focus is in the frame.
bool ViewerFrameWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!windowInfo || !windowInfo->hwndCanvas)
        return false;
    result = SendMessageW(windowInfo->hwndCanvas, WM_MOUSEWHEEL, wParam, lParam);
    return true;
}

bool ViewerFrameWindow::OnAppCommand(LPARAM lParam, LRESULT& result) {
    int command = CommandForAppCommand(GET_APPCOMMAND_LPARAM(lParam));
    if (!command)
        return false;
    SendMessageW(Hwnd(), WM_COMMAND, command, 0);
    result = TRUE;
    return true;
}

bool ViewerFrameWindow::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_CREATE:
        case WM_WININICHANGE:
            ReadWheelSetting();
            return false;
        case WM_INITMENUPOPUP:
            return true;
        case WM_DESTROY:
            OnDestroy();
            return false;
        case WM_MOVE:
            if (windowInfo)
                LayoutViewerFrame(windowInfo, false);
            return false;
        case WM_SIZE:
            return OnSize(wParam);
        case WM_KEYDOWN:
            return OnKeyDown(wParam);
        case WM_CHAR:
            return OnChar(wParam);
        case WM_COMMAND:
            return OnCommand(wParam);
        case WM_MOUSEWHEEL:
            return OnMouseWheel(wParam, lParam, result);
        case WM_APPCOMMAND:
            return OnAppCommand(lParam, result);
        case WM_CONTEXTMENU:
            // The viewer has no context menu; a keyboard request for one
            // (at -1, -1) is dropped here rather than passed up and down.
            return lParam == -1;
        default:
            return false;
    }
}
