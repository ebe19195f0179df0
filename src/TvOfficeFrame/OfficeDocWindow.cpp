#include "TvOfficeFrame/OfficeDocWindow.h"

#include "TvOfficeFrame/OfficeDocObject.h"

// The document's keys, posted (never sent) to where the server takes them.
bool OfficeDocWindow::OnKey(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND server = m_owner->ActiveWindow() ? m_owner->ActiveWindow() : m_owner->InPlaceWindow();
    if (!server)
        return false;
    PostMessageW(server, msg, wParam, lParam);
    return true;
}

// The server paints its own window.
void OfficeDocWindow::OnPaint() { ValidateRect(Hwnd(), nullptr); }

bool OfficeDocWindow::OnSysCommand(WPARAM wParam, LPARAM lParam) {
    return (wParam & 0xFFF0) == SC_KEYMENU && m_owner->SystemMenuKey(lParam);
}

void OfficeDocWindow::OnFinalMessage(HWND) {
    if (m_owner)
        m_owner->DocumentWindowGone();
    delete this;
}

bool OfficeDocWindow::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (!m_owner)
        return false;
    switch (msg) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            return OnKey(msg, wParam, lParam);
        case WM_PAINT:
            OnPaint();
            return true;
        case WM_SYSCOMMAND:
            return OnSysCommand(wParam, lParam);
        default:
            return false;
    }
}
