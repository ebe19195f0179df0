/*
 * Sorts the box's messages to the code that does the work. ProcessWindowMessage acts only for the
 * current viewer's box and picks a handler by message; the handler then checks the control or
 * timer id and returns false for what is not its own. The result matters only when true is
 * returned.
 */
#include "TvPdfViewer/toc/TocBoxWindow.h"

#include <commctrl.h>

#include "TvPdfViewer/toc/TocBox.h"
#include "TvPdfViewer/toc/TocCloseButton.h"
#include "TvPdfViewer/toc/TocTree.h"
#include "TvPdfViewer/frame/WindowInfo.h"

bool TocBoxWindow::OnDrawItem(WPARAM id, LPARAM lParam, LRESULT& result) {
    if (id != TOC_CLOSE_ID)
        return false;
    TocCloseButton::Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = 1;
    return true;
}

bool TocBoxWindow::OnNotify(WindowInfo* win, LPARAM lParam, LRESULT& result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->idFrom != TOC_TREE_ID)
        return false;
    // Needs no initial value: OnTocTreeNotify sets it before looking at the code, and only Tab
    // comes back true.
    bool handled;
    result = OnTocTreeNotify(win, hdr, &handled);
    return handled;
}

bool TocBoxWindow::OnCommand(WindowInfo* win, WPARAM wParam) {
    // The second press of a double click arrives as STN_DBLCLK, so it does not toggle again.
    if (LOWORD(wParam) != TOC_CLOSE_ID || HIWORD(wParam) != STN_CLICKED)
        return false;
    ToggleToc(win);
    return true;
}

bool TocBoxWindow::OnTimer(WindowInfo* win, WPARAM id) {
    if (id != TOC_FILL_TIMER_ID)
        return false;
    OnTocFillTimer(win);
    return true;
}

bool TocBoxWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The viewer whose box this is; none once the viewer is going.
    WindowInfo* win = gWindow && gWindow->hwndTocBox == hwnd ? gWindow : nullptr;
    if (!win)
        return false;
    switch (msg) {
        case WM_SIZE:
            LayoutTocBox(win);
            // Still false after the layout, so that the control handles its new size too.
            return false;
        case WM_DRAWITEM:
            return OnDrawItem(wParam, lParam, result);
        case WM_NOTIFY:
            return OnNotify(win, lParam, result);
        case WM_COMMAND:
            return OnCommand(win, wParam);
        case WM_TIMER:
            return OnTimer(win, wParam);
        default:
            return false;
    }
}
