#include "TvPdfViewer/toolbar/ViewerToolbarWindow.h"

#include <commctrl.h>

#include "TvPdfViewer/toolbar/ToolbarBoxes.h"
#include "TvPdfViewer/frame/WindowInfo.h"

// The toolbar clips its children (it would paint over the boxes otherwise),
// so it draws its background into the label itself.
LRESULT ViewerToolbarWindow::OnCtlColorStatic(HDC hdc, HWND control) {
    SetBkMode(hdc, TRANSPARENT);
    if (!(GetWindowLongPtrW(control, GWL_STYLE) & SS_WHITERECT)) {
        POINT origin = {0, 0};
        MapWindowPoints(control, Hwnd(), &origin, 1);
        POINT old;
        OffsetViewportOrgEx(hdc, -origin.x, -origin.y, &old);
        SendMessageW(Hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        SetViewportOrgEx(hdc, old.x, old.y, nullptr);
    }
    return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

bool ViewerToolbarWindow::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:
            result = OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            return true;
        case WM_CTLCOLOREDIT:
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            return true;
        case WM_COMMAND:
            result = 0;
            return lParam && gWindow && IsToolbarBox(gWindow, reinterpret_cast<HWND>(lParam));
        default:
            return false;
    }
}
