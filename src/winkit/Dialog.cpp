/*
 * Runs a modal dialog whose messages reach a C++ object. The object's address travels as the
 * creation parameter, is stored as a window property on WM_INITDIALOG and is looked up there for
 * later messages, until WM_NCDESTROY removes it.
 */
#include "winkit/Dialog.h"

#include "winkit/AppModule.h"

namespace winkit {

namespace {
const wchar_t kThisProp[] = L"winkit.DialogImpl";
}

INT_PTR DialogImpl::DoModal(HWND owner) {
    return DialogBoxParamW(Module().Instance(), MAKEINTRESOURCEW(templateId_), owner, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

bool DialogImpl::ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd_, LOWORD(wParam));
        result = TRUE;
        return true;
    }
    return false;
}

INT_PTR CALLBACK DialogImpl::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogImpl* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<DialogImpl*>(lParam);
        // Set before OnInitDialog so that an override can already use Hwnd().
        self->hwnd_ = hwnd;
        SetPropW(hwnd, kThisProp, self);
        return self->OnInitDialog();
    }
    self = static_cast<DialogImpl*>(GetPropW(hwnd, kThisProp));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when there is no property
    // yet.
    if (!self)
        return FALSE;
    INT_PTR result = FALSE;
    bool handled = self->ProcessDialogMessage(msg, wParam, lParam, result);
    // The handler has seen this last message by now, so the link can be cut.
    if (msg == WM_NCDESTROY) {
        self->OnDestroy();
        RemovePropW(hwnd, kThisProp);
        self->hwnd_ = nullptr;
    }
    return handled ? result : FALSE;
}

}  // namespace winkit
