// The page box of the toolbar: Return goes to the page it names.
#include <cstdlib>

#include "TvPdfViewer/ToolbarEditBox.h"
#include "TvPdfViewer/ViewerGoToPage.h"
#include "TvPdfViewer/WindowInfo.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

class ToolbarPageBox : public ToolbarEditBox {
protected:
    // A text that names no page leaves the view and the focus alone.
    void OnReturn(WindowInfo* win) override {
        WCHAR* label = WindowText(Hwnd());
        if (GoToPageLabel(win, label))
            SetFocus(win->hwndFrame);
        free(label);
    }

    void OnEscape(WindowInfo* win) override { SetFocus(win->hwndFrame); }
};

}  // namespace

bool SubclassPageBox(HWND box) { return winkit::SubclassWithNew<ToolbarPageBox>(box); }
