// The page box of the toolbar: Return goes to the page it names.
#include <cstdlib>

#include "TvPdfViewer/toolbar/ToolbarEditBox.h"
#include "TvPdfViewer/dialogs/ViewerGoToPage.h"
#include "TvPdfViewer/frame/WindowInfo.h"
#include "winkit/WinUtil.h"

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
