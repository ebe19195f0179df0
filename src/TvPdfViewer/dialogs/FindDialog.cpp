// The find dialog: the text to look for.
#include "TvPdfViewer/dialogs/FilteredEditBox.h"
#include "TvPdfViewer/dialogs/ViewerDialog.h"
#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "TvPdfViewer/model/ViewerInvariant.h"
#include "TvPdfViewer/frame/ViewerResources.h"

namespace {

constexpr char SOURCE_UNIT[] = "TvPdfViewer/FindDialog";
constexpr WCHAR CAPTION_TEXT[] = L"查找";
constexpr WCHAR LABEL_TEXT[] = L"查找(&F):";
constexpr WCHAR HINT_TEXT[] = L"提示：按F3键再次查找";

class FindDialog : public ViewerDialog {
public:
    explicit FindDialog(FindDialogData& data) : ViewerDialog(IDD_VIEWER_FIND), dialogData(data) {}

private:
    BOOL OnInitDialog() override {
        // The caption text doubles as the label of the OK button.
        SetTexts(CAPTION_TEXT, LABEL_TEXT, CAPTION_TEXT);
        SetDlgItemTextW(Hwnd(), IDC_FIND_HINT, HINT_TEXT);
        HWND edit = GetDlgItem(Hwnd(), IDC_FIND_EDIT);
        if (dialogData.searchTerm)
            SetWindowTextW(edit, dialogData.searchTerm);
        // From here on the filter sees the box's messages first. It is a member, so it lasts as
        // long as the dialog object.
        editBox.SubclassWindow(edit);
        FocusEdit(IDC_FIND_EDIT);
        // FALSE tells the dialog manager to keep the focus that FocusEdit has just set.
        return FALSE;
    }

    bool ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        // The text is read before the base class handles IDOK, while the edit box still exists.
        // The old pointer is overwritten, not freed, so the caller must keep its own copy of it.
        // On cancel the field stays as it was.
        if (msg == WM_COMMAND && LOWORD(wParam) == IDOK)
            dialogData.searchTerm = ItemText(IDC_FIND_EDIT);
        return ViewerDialog::ProcessDialogMessage(msg, wParam, lParam, result);
    }

    FindDialogData& dialogData;
    FilteredEditBox editBox;
};

}  // namespace

INT_PTR ShowFindDialog(HWND owner, FindDialogData* data) {
    if (!TV_INVARIANT(SOURCE_UNIT, data))
        return IDCANCEL;
    FindDialog dialog(*data);
    return dialog.Run(owner);
}
