// The go-to-page dialog: the current page's label to change, and the count.
#include <cstdlib>

#include "TvPdfViewer/dialogs/ViewerDialog.h"
#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "base/StrUtil.h"
#include "winkit/WinUtil.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/GoToPageDialog";
constexpr WCHAR CAPTION_TEXT[] = L"转到页面";
constexpr WCHAR LABEL_TEXT[] = L"转到页面(&P):";
constexpr WCHAR TOTAL_FORMAT[] = L"/%d";

class GoToPageDialog : public ViewerDialog {
public:
    explicit GoToPageDialog(GoToPageDialogData& data) : ViewerDialog(IDD_VIEWER_GOTO_PAGE), dialogData(data) {}

private:
    BOOL OnInitDialog() override {
        // Without a label there is nothing to show, so the dialog ends at once and Run returns
        // IDCANCEL.
        if (!TV_INVARIANT(SOURCE_UNIT, dialogData.currPageLabel))
            return Refuse();
        HWND edit = GetDlgItem(Hwnd(), IDC_GOTO_PAGE_EDIT);
        // Page labels come in any form ("iv", "A-3").
        if (!dialogData.onlyNumeric)
            SetWindowStyleBits(edit, ES_NUMBER, false);
        SetTexts(CAPTION_TEXT, LABEL_TEXT, CAPTION_TEXT);
        SetWindowTextW(edit, dialogData.currPageLabel);
        // With 12 pages this gives "/12". If no string could be made, the field is left blank and
        // the dialog still works.
        WCHAR* total = str::Format(TOTAL_FORMAT, dialogData.pageCount);
        SetDlgItemTextW(Hwnd(), IDC_GOTO_PAGE_TOTAL, total ? total : L"");
        free(total);
        FocusEdit(IDC_GOTO_PAGE_EDIT);
        return FALSE;
    }

    bool ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        // The label is taken before the base class handles IDOK, while the edit box can still be
        // read.
        if (msg == WM_COMMAND && LOWORD(wParam) == IDOK)
            OnOk();
        return ViewerDialog::ProcessDialogMessage(msg, wParam, lParam, result);
    }

    void OnOk() {
        // The field is freed before it is replaced, so it must come in as null or as a string from
        // the malloc family. The text isn't checked here: whether it names a page is decided by
        // the caller.
        free(dialogData.newPageLabel);
        dialogData.newPageLabel = ItemText(IDC_GOTO_PAGE_EDIT);
    }

    // This is the caller's own struct, so it must outlive the dialog, and results written here are
    // seen once Run returns.
    GoToPageDialogData& dialogData;
};

}  // namespace

INT_PTR ShowGoToPageDialog(HWND owner, GoToPageDialogData* data) {
    if (!TV_INVARIANT(SOURCE_UNIT, data))
        return IDCANCEL;
    GoToPageDialog dialog(*data);
    return dialog.Run(owner);
}
