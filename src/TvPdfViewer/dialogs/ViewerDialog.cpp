/*
 * Helpers for the dialogs derived from ViewerDialog, which call them from OnInitDialog and read
 * the edit box with ItemText on OK.
 */
#include "TvPdfViewer/dialogs/ViewerDialog.h"

#include "winkit/WinUtil.h"

namespace {
constexpr WCHAR CANCEL_TEXT[] = L"取消";
}

void ViewerDialog::SetTexts(const WCHAR* caption, const WCHAR* label, const WCHAR* okText) {
    SetWindowTextW(Hwnd(), caption);
    SetDlgItemTextW(Hwnd(), LABEL_ID, label);
    SetDlgItemTextW(Hwnd(), IDOK, okText);
    SetDlgItemTextW(Hwnd(), IDCANCEL, CANCEL_TEXT);
}

void ViewerDialog::FocusEdit(int editId) {
    HWND edit = GetDlgItem(Hwnd(), editId);
    // The range 0 to -1 selects the whole text, so typing replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    CenterDialog(Hwnd());
    SetFocus(edit);
}

WCHAR* ViewerDialog::ItemText(int id) const { return WindowText(GetDlgItem(Hwnd(), id)); }

BOOL ViewerDialog::Refuse() {
    EndDialog(Hwnd(), IDCANCEL);
    return FALSE;
}
