#include "winkit/FrameWindow.h"

#include <commctrl.h>

#include "winkit/AppModule.h"

namespace winkit {

void FrameWindowImpl::UpdateLayout() {
    HWND hwnd = Hwnd();
    if (!hwnd)
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (m_hWndToolBar && (GetWindowLongW(m_hWndToolBar, GWL_STYLE) & WS_VISIBLE)) {
        // A rebar with automatic size lays itself out along the top on WM_SIZE.
        SendMessageW(m_hWndToolBar, WM_SIZE, 0, 0);
        RECT bar;
        GetWindowRect(m_hWndToolBar, &bar);
        rc.top += bar.bottom - bar.top;
    }
    if (m_hWndStatusBar && (GetWindowLongW(m_hWndStatusBar, GWL_STYLE) & WS_VISIBLE)) {
        // A status bar places itself along the bottom on WM_SIZE.
        SendMessageW(m_hWndStatusBar, WM_SIZE, 0, 0);
        RECT bar;
        GetWindowRect(m_hWndStatusBar, &bar);
        rc.bottom -= bar.bottom - bar.top;
    }
    if (m_hWndClient) {
        SetWindowPos(m_hWndClient, nullptr, rc.left, rc.top, rc.right - rc.left,
                     rc.bottom > rc.top ? rc.bottom - rc.top : 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool FrameWindowImpl::OnToolTipText(NMHDR* header) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // With this flag idFrom is a window handle, not a command to look up.
    if (info->uFlags & TTF_IDISHWND)
        return false;
    // The command's string reads "prompt\ntooltip".
    wchar_t text[256] = {};
    int length = LoadStringW(Module().Instance(), static_cast<UINT>(header->idFrom), text, 256);
    if (length <= 0)
        return false;
    const wchar_t* tip = wcschr(text, L'\n');
    tip = tip ? tip + 1 : text;
    // szText belongs to the caller's structure and outlives the local buffer; longer tips are cut
    // to fit.
    lstrcpynW(info->szText, tip, ARRAYSIZE(info->szText));
    info->lpszText = info->szText;
    return true;
}

bool FrameWindowImpl::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM lParam,
                                           LRESULT& result) {
    switch (msg) {
    case WM_SIZE:
        UpdateLayout();
        result = 0;
        return true;
    case WM_SETFOCUS:
        if (m_hWndClient && IsWindowVisible(m_hWndClient))
            SetFocus(m_hWndClient);
        result = 0;
        return true;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TTN_GETDISPINFOW)
            return OnToolTipText(header);
        if (header->code == RBN_HEIGHTCHANGE && header->hwndFrom == m_hWndToolBar) {
            UpdateLayout();
            return true;
        }
        return false;
    }
    case WM_DESTROY:
        // The frame is the application's main window: its end ends the loop.
        PostQuitMessage(1);
        (void)hwnd;
        result = 0;
        return true;
    default:
        return false;
    }
}

}  // namespace winkit
