#include "winkit/Dialog.h"

#include "winkit/AppModule.h"

namespace winkit {

namespace {
const wchar_t THIS_PROP[] = L"winkit.DialogImpl";
}

INT_PTR DialogImpl::DoModal(HWND owner) {
    return DialogBoxParamW(Module().Instance(), MAKEINTRESOURCEW(templateId_), owner, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

PROPSHEETPAGEW DialogImpl::PropertyPage() {
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof(page);
    page.hInstance = Module().Instance();
    page.pszTemplate = MAKEINTRESOURCEW(templateId_);
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

bool DialogImpl::ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd_, LOWORD(wParam));
        result = TRUE;
        return true;
    }
    return false;
}

INT_PTR DialogImpl::Start(HWND hwnd, DialogImpl* self) {
    if (!self)
        return FALSE;
    self->hwnd_ = hwnd;
    SetPropW(hwnd, THIS_PROP, self);
    return self->OnInitDialog();
}

// A page's WM_INITDIALOG carries the sheet's copy of its PROPSHEETPAGE.
INT_PTR CALLBACK DialogImpl::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* page = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
        return Start(hwnd, page ? reinterpret_cast<DialogImpl*>(page->lParam) : nullptr);
    }
    return DialogProc(hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK DialogImpl::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG)
        return Start(hwnd, reinterpret_cast<DialogImpl*>(lParam));
    auto* self = static_cast<DialogImpl*>(GetPropW(hwnd, THIS_PROP));
    if (!self)
        return FALSE;
    INT_PTR result = FALSE;
    bool handled = self->ProcessDialogMessage(msg, wParam, lParam, result);
    if (msg == WM_NCDESTROY) {
        self->OnDestroy();
        RemovePropW(hwnd, THIS_PROP);
        self->hwnd_ = nullptr;
    }
    return handled ? result : FALSE;
}

}  // namespace winkit
