/*
 * Offers the advanced options as an extra page of the print dialog or in a sheet of their own, and
 * blocks the dialog's Apply button. Both ways build the page from the same state object, so
 * PrintCommand can fall back on the second when the first was not shown. The callback attaches to
 * the button once the dialog sends WM_INITDIALOG.
 */
#include "TvPdfViewer/print/PrintDialog.h"

#include "TvPdfViewer/frame/ViewerResources.h"
#include "winkit/WinUtil.h"

namespace {

constexpr WCHAR ADVANCED_TITLE[] = L"高级";
// Caption of the sheet that shows the page on its own.
constexpr WCHAR ADVANCED_SHEET_CAPTION[] = L"打印";

// The property sheet's Apply button.
constexpr int APPLY_BUTTON_ID = 12321;

PROPSHEETPAGEW AdvancedPageSheet(AdvancedPageState* state) {
    PROPSHEETPAGEW psp = state->PropertyPage();
    // PSP_PREMATURE creates the page together with its sheet. Otherwise `shown` would stay false
    // for a tab the user never opened, and PrintCommand would ask for the options again.
    psp.dwFlags = PSP_USETITLE | PSP_PREMATURE;
    psp.pszTitle = ADVANCED_TITLE;
    return psp;
}

// The sheet of its own appears over the viewer like its other dialogs.
int CALLBACK AdvancedSheetCallback(HWND sheet, UINT msg, LPARAM) {
    if (msg == PSCB_INITIALIZED)
        CenterDialog(sheet);
    return 0;
}

}  // namespace

HPROPSHEETPAGE AdvancedPage(AdvancedPageState* state) {
    PROPSHEETPAGEW psp = AdvancedPageSheet(state);
    return CreatePropertySheetPageW(&psp);
}

bool ShowAdvancedSheet(HWND owner, AdvancedPageState* state) {
    PROPSHEETPAGEW psp = AdvancedPageSheet(state);
    PROPSHEETHEADERW psh = {};
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP | PSH_USECALLBACK;
    psh.pfnCallback = AdvancedSheetCallback;
    psh.hwndParent = owner;
    psh.hInstance = psp.hInstance;
    psh.pszCaption = ADVANCED_SHEET_CAPTION;
    psh.nPages = 1;
    psh.ppsp = &psp;
    // Cancelling gives 0 and failure -1; PrintCommand takes either as a cancelled print.
    return PropertySheetW(&psh) > 0;
}

HRESULT ApplyButtonDisblingCallback::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintDialogCallback)) {
        *object = static_cast<IPrintDialogCallback*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ApplyButtonDisblingCallback::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs)); }

ULONG ApplyButtonDisblingCallback::Release() { return static_cast<ULONG>(InterlockedDecrement(&refs)); }

HRESULT ApplyButtonDisblingCallback::InitDone() { return S_FALSE; }

HRESULT ApplyButtonDisblingCallback::SelectionChange() { return S_FALSE; }

HRESULT ApplyButtonDisblingCallback::HandleMessage(HWND hDlg, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg != WM_INITDIALOG)
        return S_FALSE;
    // hDlg is the child dialog inside the General page: its parent is that page, and the page's
    // parent is the sheet holding the button.
    HWND apply = GetDlgItem(GetParent(GetParent(hDlg)), APPLY_BUTTON_ID);
    // Subclassed before it is disabled, so a later enabling is caught too.
    if (apply && !applyButton.Hwnd() && applyButton.SubclassWindow(apply))
        EnableWindow(apply, FALSE);
    return S_FALSE;
}
