/*
 * Runs three modal dialogs: go to page, password and find. A Show function passes a record through
 * RunDialog to the dialog procedure, which keeps the pointer in GWLP_USERDATA at WM_INITDIALOG,
 * fills in the controls and, on OK, writes the typed text back into the record. The call returns
 * only after the dialog has ended, so the record may live on the caller's stack. Texts written
 * back are heap strings, to be released with free().
 */
#include "TvPdfViewer/ViewerDialogs.h"

#include <cstdlib>
#include <string>

#include "TvPdfViewer/ViewerInvariant.h"
#include "TvPdfViewer/ViewerResources.h"
#include "TvPdfViewer/utils/StrUtil.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

constexpr char kUnit[] = "TvPdfViewer/ViewerDialogs";

// Each template has one unnamed static control: the edit box's label.
constexpr int kLabelId = -1;

// The templates carry placeholder texts; these are the ones shown.
constexpr WCHAR kGoToPageCaption[] = L"转到页面";
// The & makes Alt+P the access key; on a static control it moves the focus to the next control in
// the template that can take it.
constexpr WCHAR kGoToPageLabel[] = L"转到页面(&P):";
constexpr WCHAR kGoToPageTotalFormat[] = L"/%d";
constexpr WCHAR kPasswordCaption[] = L"输入密码";
constexpr WCHAR kPasswordLabel[] = L"密码(&P):";
constexpr WCHAR kPasswordPromptFormat[] = L"输入 %s 的密码";
// A document opened from memory has no file name to show.
constexpr WCHAR kPasswordPromptNoName[] = L"输入文档的密码";
constexpr WCHAR kPasswordWrong[] = L"密码错误，请重新输入。";
constexpr WCHAR kFindCaption[] = L"查找";
constexpr WCHAR kFindLabel[] = L"查找(&F):";
constexpr WCHAR kFindHint[] = L"提示：按F3键再次查找";
constexpr WCHAR kCancel[] = L"取消";
constexpr WCHAR kOk[] = L"确定";

// Null until WM_INITDIALOG has stored the record. A dialog gets messages before that one, such as
// WM_SETFONT, so the users of this check the result.
template <typename T>
T* DialogData(HWND hDlg) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
}

// WM_INITDIALOG: keeps the record; false when there is none.
template <typename T>
T* TakeDialogData(HWND hDlg, LPARAM lParam) {
    T* data = reinterpret_cast<T*>(lParam);
    SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
    return data;
}

void SetButtonTexts(HWND hDlg, const WCHAR* okText) {
    SetDlgItemTextW(hDlg, IDOK, okText);
    SetDlgItemTextW(hDlg, IDCANCEL, kCancel);
}

// The edit box gets the focus with all its text selected.
void FocusEdit(HWND hDlg, int editId) {
    HWND edit = GetDlgItem(hDlg, editId);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    CenterDialog(hDlg);
    SetFocus(edit);
}

// The command's identifier, IDOK or IDCANCEL here, becomes the return value of DialogBoxParamW.
// The high word holds the notification code and is dropped.
INT_PTR EndWith(HWND hDlg, WPARAM wParam) {
    EndDialog(hDlg, LOWORD(wParam));
    return TRUE;
}

// ---- Go to page ----

INT_PTR CALLBACK GoToPageDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* data = TakeDialogData<GoToPageDialogData>(hDlg, lParam);
        // The order matters: the label is looked at only once the record is known to exist. Ending
        // the dialog during WM_INITDIALOG closes it before it is shown.
        if (!TV_INVARIANT(kUnit, data) || !TV_INVARIANT(kUnit, data->currPageLabel)) {
            EndDialog(hDlg, IDCANCEL);
            return FALSE;
        }
        HWND edit = GetDlgItem(hDlg, IDC_GOTO_PAGE_EDIT);
        // Page labels come in any form ("iv", "A-3").
        if (!data->onlyNumeric)
            SetWindowStyleBits(edit, ES_NUMBER, false);
        SetWindowTextW(hDlg, kGoToPageCaption);
        SetDlgItemTextW(hDlg, kLabelId, kGoToPageLabel);
        SetWindowTextW(edit, data->currPageLabel);
        // 12 pages give "/12". A failed format gives null, for which an empty text is shown, and
        // free() accepts null.
        WCHAR* total = str::Format(kGoToPageTotalFormat, data->pageCount);
        SetDlgItemTextW(hDlg, IDC_GOTO_PAGE_TOTAL, total ? total : L"");
        free(total);
        SetButtonTexts(hDlg, kGoToPageCaption);
        FocusEdit(hDlg, IDC_GOTO_PAGE_EDIT);
        // FALSE because FocusEdit has set the focus; TRUE would let the dialog manager move it to
        // its own default control.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* data = DialogData<GoToPageDialogData>(hDlg);
    switch (LOWORD(wParam)) {
        case IDOK:
            if (data) {
                // The record may be used again, so the label of an earlier run is released first.
                // newPageLabel must therefore be null or a heap string when the dialog opens.
                free(data->newPageLabel);
                data->newPageLabel = WindowText(GetDlgItem(hDlg, IDC_GOTO_PAGE_EDIT));
            }
            return EndWith(hDlg, wParam);
        case IDCANCEL:
            return EndWith(hDlg, wParam);
        // Controls report through WM_COMMAND as well, for example the edit box on every change of
        // its text; those are not handled here.
        default:
            return FALSE;
    }
}

// ---- Password ----

struct PasswordDialogData {
    // Borrowed for the time of the dialog; null or empty selects the prompt without a name.
    const WCHAR* fileName;
    bool retry;
    // Null until OK; then a heap string that ShowPasswordDialog hands to its caller.
    WCHAR* password;
};

// The box's own copy of what was typed goes before the dialog does: a text
// of the same length is written over it first, in the box's own buffer,
// which emptying alone would leave as it was.
void ClearPasswordBox(HWND hDlg) {
    HWND edit = GetDlgItem(hDlg, IDC_PASSWORD_EDIT);
    int length = GetWindowTextLengthW(edit);
    if (length > 0) {
        std::wstring filler(static_cast<size_t>(length), L' ');
        SetWindowTextW(edit, filler.c_str());
    }
    SetWindowTextW(edit, L"");
}

INT_PTR CALLBACK PasswordDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* data = TakeDialogData<PasswordDialogData>(hDlg, lParam);
        if (!TV_INVARIANT(kUnit, data)) {
            EndDialog(hDlg, IDCANCEL);
            return FALSE;
        }
        SetWindowTextW(hDlg, kPasswordCaption);
        // The name "a.pdf" gives "输入 a.pdf 的密码". Without a name, or when formatting fails, prompt
        // is null and the nameless text is used.
        WCHAR* prompt = data->fileName && *data->fileName ? str::Format(kPasswordPromptFormat, data->fileName)
                                                         : nullptr;
        SetDlgItemTextW(hDlg, IDC_PASSWORD_PROMPT, prompt ? prompt : kPasswordPromptNoName);
        free(prompt);
        SetDlgItemTextW(hDlg, kLabelId, kPasswordLabel);
        SetDlgItemTextW(hDlg, IDC_PASSWORD_EDIT, L"");
        SetDlgItemTextW(hDlg, IDC_PASSWORD_WRONG, data->retry ? kPasswordWrong : L"");
        SetButtonTexts(hDlg, kOk);
        FocusEdit(hDlg, IDC_PASSWORD_EDIT);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* data = DialogData<PasswordDialogData>(hDlg);
    switch (LOWORD(wParam)) {
        case IDOK:
            if (data)
                data->password = WindowText(GetDlgItem(hDlg, IDC_PASSWORD_EDIT));
            // Only after the text has been read, since the box is empty from here on.
            ClearPasswordBox(hDlg);
            return EndWith(hDlg, wParam);
        case IDCANCEL:
            ClearPasswordBox(hDlg);
            return EndWith(hDlg, wParam);
        default:
            return FALSE;
    }
}

// ---- Find ----

LRESULT CALLBACK FindEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The edit box's parent is the dialog, whose record holds the window procedure that this one
    // replaced.
    auto* data = DialogData<FindDialogData>(GetParent(hwnd));
    WNDPROC next = data ? data->editWndProc : nullptr;
    EditBoxFilter(hwnd, msg, wParam);
    if (!next)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Through CallWindowProcW and not by a direct call: what SetWindowLongPtrW returned may be a
    // handle that only this function understands.
    return CallWindowProcW(next, hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK FindDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* data = TakeDialogData<FindDialogData>(hDlg, lParam);
        if (!TV_INVARIANT(kUnit, data)) {
            EndDialog(hDlg, IDCANCEL);
            return FALSE;
        }
        SetWindowTextW(hDlg, kFindCaption);
        SetDlgItemTextW(hDlg, kLabelId, kFindLabel);
        SetDlgItemTextW(hDlg, IDC_FIND_HINT, kFindHint);
        HWND edit = GetDlgItem(hDlg, IDC_FIND_EDIT);
        if (data->searchTerm)
            SetWindowTextW(edit, data->searchTerm);
        // The replaced procedure goes into the record, where FindEditProc looks it up for each
        // message, so the record must outlive the edit box. The search term was set before this
        // and does not pass through the filter.
        data->editWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FindEditProc)));
        SetButtonTexts(hDlg, kFindCaption);
        FocusEdit(hDlg, IDC_FIND_EDIT);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* data = DialogData<FindDialogData>(hDlg);
    switch (LOWORD(wParam)) {
        case IDOK:
            // A new heap string takes the place of the term passed in, which is not freed here: a
            // caller who owns that one must keep its own pointer to it.
            if (data)
                data->searchTerm = WindowText(GetDlgItem(hDlg, IDC_FIND_EDIT));
            return EndWith(hDlg, wParam);
        case IDCANCEL:
            return EndWith(hDlg, wParam);
        default:
            return FALSE;
    }
}

// DialogBoxParamW gives 0 or -1 when the dialog cannot be run. The callers compare with IDOK, so
// that a failure looks like a cancel.
INT_PTR RunDialog(HWND owner, int id, DLGPROC proc, void* data) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), owner, proc,
                           reinterpret_cast<LPARAM>(data));
}

}  // namespace

// Null when the user cancelled or the dialog could not be run; otherwise the caller owns the
// password.
WCHAR* ShowPasswordDialog(HWND owner, const WCHAR* fileName, bool retry) {
    PasswordDialogData data = {fileName, retry, nullptr};
    if (RunDialog(owner, IDD_VIEWER_PASSWORD, PasswordDialogProc, &data) == IDOK)
        return data.password;
    if (data.password) {
        // Wiped before the memory goes back to the heap. SecureZeroMemory is used because a
        // compiler may drop a plain memset of memory that is about to be freed.
        SecureZeroMemory(data.password, wcslen(data.password) * sizeof(WCHAR));
        free(data.password);
    }
    return nullptr;
}

INT_PTR ShowGoToPageDialog(HWND owner, GoToPageDialogData* data) {
    return RunDialog(owner, IDD_VIEWER_GOTO_PAGE, GoToPageDialogProc, data) == IDOK ? IDOK : IDCANCEL;
}

INT_PTR ShowFindDialog(HWND owner, FindDialogData* data) {
    return RunDialog(owner, IDD_VIEWER_FIND, FindDialogProc, data) == IDOK ? IDOK : IDCANCEL;
}
