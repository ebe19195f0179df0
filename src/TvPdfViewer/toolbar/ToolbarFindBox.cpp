// The find box of the toolbar: Return searches forward, Escape stops a
// running search, and the find buttons follow what the box holds.

#include "TvPdfViewer/find/Search.h"
#include "TvPdfViewer/toolbar/ToolbarEditBox.h"
#include "TvPdfViewer/toolbar/ViewerToolbar.h"
#include "TvPdfViewer/frame/WindowInfo.h"

namespace {

class ToolbarFindBox : public ToolbarEditBox {
protected:
    void OnReturn(WindowInfo* win) override { StartFind(win, 1); }

    // A running search stops and keeps its message; otherwise the document
    // takes the keys again.
    void OnEscape(WindowInfo* win) override {
        if (FindInProgress(win))
            AbortFind(win, false);
        else
            SetFocus(win->hwndFrame);
    }

    bool OnOtherMessage(WindowInfo* win, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        result = DefaultProc(msg, wParam, lParam);
        if (msg == WM_CHAR || msg == WM_CUT || msg == WM_PASTE || msg == WM_CLEAR || msg == WM_UNDO ||
            msg == WM_SETTEXT)
            UpdateToolbarState(win);
        return true;
    }
};

}  // namespace

bool SubclassFindBox(HWND box) { return winkit::SubclassWithNew<ToolbarFindBox>(box); }
