// A top-level frame: a rebar along the top, a status bar along the bottom
// while it is shown, and one client window filling the rest; focus passes to the client window; toolbar tooltips come from the
// string table (the text after the line break of the command's string).
#pragma once
#include "winkit/Window.h"

namespace winkit {

class FrameWindowImpl : public WindowImpl {
public:
    // Recomputes the rebar and the client window's rectangle.
    void UpdateLayout();
    HWND ClientWindow() const { return m_hWndClient; }
    HWND ReBar() const { return m_hWndToolBar; }
    HWND StatusBar() const { return m_hWndStatusBar; }

    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

protected:
    HWND m_hWndToolBar = nullptr;  // the rebar
    HWND m_hWndStatusBar = nullptr;
    HWND m_hWndClient = nullptr;

private:
    bool OnToolTipText(NMHDR* header);
};

}  // namespace winkit
