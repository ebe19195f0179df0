#include "TvPdfViewer/toolbar/ToolbarEditBox.h"

#include <commctrl.h>

#include "TvPdfViewer/frame/PdfViewer.h"
#include "TvPdfViewer/canvas/ViewerKeyboard.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

// A small inner margin, set once: the edit control resets its formatting
// rectangle to (0, 0) whenever it is resized.
void ToolbarEditBox::KeepTextMargin() {
    RECT rc;
    SendMessageW(Hwnd(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
    if (rc.left != 0 || rc.top != 0)
        return;
    rc.left = 4;
    rc.right -= 2;
    SendMessageW(Hwnd(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rc));
}

// Without a document the boxes are grey, with an arrow and no caret; they
// keep their text.
bool ToolbarEditBox::OnInertMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_SETCURSOR) {
        SetCursor(gViewerRes.cursorArrow ? gViewerRes.cursorArrow : LoadCursorW(nullptr, IDC_ARROW));
        result = TRUE;
        return true;
    }
    if (msg == WM_SETFOCUS) {
        result = DefaultProc(msg, wParam, lParam);
        HideCaret(Hwnd());
        return true;
    }
    return false;
}

// What the two boxes share: Tab, the margin, the viewer's keys.
bool ToolbarEditBox::OnSharedMessage(WindowInfo* win, UINT msg, WPARAM wParam, LRESULT& result) {
    result = 0;
    switch (msg) {
        case WM_CHAR:
            if (wParam == VK_TAB) {
                CycleFocus(win);
                return true;
            }
            return false;
        case WM_ERASEBKGND:
            KeepTextMargin();
            return false;
        case WM_KEYDOWN:
            return OnViewerKeyDown(win, wParam, true);
        default:
            return false;
    }
}

bool ToolbarEditBox::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    WindowInfo* win = gWindow;
    if (win && !win->dm && OnInertMessage(msg, wParam, lParam, result))
        return true;
    if (EditBoxFilter(hwnd, msg, wParam) || !win || !win->dm)
        return false;
    if (OnSharedMessage(win, msg, wParam, result))
        return true;
    if (msg == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        if (wParam == VK_RETURN)
            OnReturn(win);
        else
            OnEscape(win);
        result = 0;
        return true;
    }
    return OnOtherMessage(win, msg, wParam, lParam, result);
}
