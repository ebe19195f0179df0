/*
 * Turns a label into a page jump, either directly or after asking the user. The command prefers
 * the toolbar's page box and opens the modal dialog only when that box can't be used, then passes
 * the typed label to GoToPageLabel.
 */
#include "TvPdfViewer/dialogs/ViewerGoToPage.h"

#include <cstdlib>

#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "TvPdfViewer/frame/ViewerSettings.h"
#include "TvPdfViewer/frame/WindowInfo.h"

bool GoToPageLabel(WindowInfo* win, const WCHAR* label) {
    if (!win || !win->dm || !label)
        return false;
    int pageNo = win->dm->Engine()->PageNumberForLabel(label);
    // Text that matches no page comes back as 0, which is not a valid page number, so the view
    // stays.
    if (!win->dm->ValidPageNo(pageNo))
        return false;
    win->dm->ShowPage(pageNo, 0, true, -1);
    return true;
}

void GoToPageCommand(WindowInfo* win) {
    if (!win || !win->dm)
        return;
    if (gViewerSettings.toolbarVisible && !win->fullScreen && !win->presentation && win->hwndPageBox) {
        // Focused again, the box selects its text anew.
        if (GetFocus() == win->hwndPageBox)
            SendMessageW(win->hwndPageBox, WM_SETFOCUS, 0, 0);
        else
            SetFocus(win->hwndPageBox);
        return;
    }
    BaseEngine* engine = win->dm->Engine();
    WCHAR* current = engine->PageLabel(win->dm->CurrentPage());
    GoToPageDialogData data;
    // The dialog refuses a null label, so a missing one becomes an empty string.
    data.currPageLabel = current ? current : L"";
    data.pageCount = win->dm->PageCount();
    data.onlyNumeric = !engine->HasPageLabels();
    // The dialog runs its own message loop: the viewer may be gone after it.
    HWND frame = win->hwndFrame;
    // The window check comes before any further use of win.
    if (ShowGoToPageDialog(frame, &data) == IDOK && gWindow == win)
        GoToPageLabel(win, data.newPageLabel);
    free(data.newPageLabel);
    free(current);
}
