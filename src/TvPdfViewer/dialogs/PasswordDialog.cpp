// The password prompt of encrypted documents.
#include <cstdlib>
#include <string>

#include "TvPdfViewer/dialogs/ViewerDialog.h"
#include "TvPdfViewer/dialogs/ViewerDialogs.h"
#include "TvPdfViewer/frame/ViewerResources.h"
#include "base/StrUtil.h"

namespace {

constexpr WCHAR CAPTION_TEXT[] = L"输入密码";
constexpr WCHAR LABEL_TEXT[] = L"密码(&P):";
constexpr WCHAR OK_TEXT[] = L"确定";
constexpr WCHAR PROMPT_FORMAT[] = L"输入 %s 的密码";
// A document opened from memory has no file name to show.
constexpr WCHAR PROMPT_NO_NAME[] = L"输入文档的密码";
constexpr WCHAR WRONG[] = L"密码错误，请重新输入。";

class PasswordDialog : public ViewerDialog {
public:
    PasswordDialog(const WCHAR* fileName, bool retry)
        : ViewerDialog(IDD_VIEWER_PASSWORD), shownName(fileName), retrying(retry) {}
    // What was typed, once OK was pressed (the caller wipes and frees it).
    WCHAR* TakePassword() {
        WCHAR* password = typed;
        typed = nullptr;
        return password;
    }

private:
    BOOL OnInitDialog() override {
        SetTexts(CAPTION_TEXT, LABEL_TEXT, OK_TEXT);
        WCHAR* prompt = shownName && *shownName ? str::Format(PROMPT_FORMAT, shownName) : nullptr;
        SetDlgItemTextW(Hwnd(), IDC_PASSWORD_PROMPT, prompt ? prompt : PROMPT_NO_NAME);
        free(prompt);
        SetDlgItemTextW(Hwnd(), IDC_PASSWORD_EDIT, L"");
        SetDlgItemTextW(Hwnd(), IDC_PASSWORD_WRONG, retrying ? WRONG : L"");
        FocusEdit(IDC_PASSWORD_EDIT);
        return FALSE;
    }

    bool ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            OnEnd(LOWORD(wParam) == IDOK);
        return ViewerDialog::ProcessDialogMessage(msg, wParam, lParam, result);
    }

    void OnEnd(bool ok) {
        if (ok)
            typed = ItemText(IDC_PASSWORD_EDIT);
        ClearPasswordBox();
    }

    // The box's own copy of what was typed goes before the dialog does: a
    // text of the same length is written over it first, in the box's own
    // buffer, which emptying alone would leave as it was.
    void ClearPasswordBox() {
        HWND edit = GetDlgItem(Hwnd(), IDC_PASSWORD_EDIT);
        int length = GetWindowTextLengthW(edit);
        if (length > 0) {
            std::wstring filler(static_cast<size_t>(length), L' ');
            SetWindowTextW(edit, filler.c_str());
        }
        SetWindowTextW(edit, L"");
    }

    const WCHAR* shownName;
    bool retrying;
    WCHAR* typed = nullptr;
};

}  // namespace

WCHAR* ShowPasswordDialog(HWND owner, const WCHAR* fileName, bool retry) {
    PasswordDialog dialog(fileName, retry);
    bool ok = dialog.Run(owner) == IDOK;
    WCHAR* password = dialog.TakePassword();
    if (ok)
        return password;
    if (password) {
        SecureZeroMemory(password, wcslen(password) * sizeof(WCHAR));
        free(password);
    }
    return nullptr;
}
