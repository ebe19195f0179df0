/*
 * Supplies the print options page and keeps the print dialog's Apply button disabled. The same
 * page serves as an extra tab of the system dialog and, when that dialog did not host it, as a
 * sheet of its own. Both go through AdvancedPageProc and write to the caller's AdvancedPageState,
 * whose shown flag tells PrintCommand which case it has. The callback object hooks the Apply
 * button when the dialog starts.
 */
#include "TvPdfViewer/PrintDialog.h"

#include "TvPdfViewer/ViewerResources.h"
#include "TvPdfViewer/utils/WinUtil.h"

namespace {

constexpr WCHAR kAdvancedTitle[] = L"高级";
// Caption of the sheet that shows the page on its own.
constexpr WCHAR kAdvancedSheetCaption[] = L"打印";

// The template carries English texts; these are shown.
struct ControlText {
    int id;
    const WCHAR* text;
};
constexpr ControlText kAdvancedTexts[] = {
    {IDC_PRINT_RANGE_GROUP, L"打印范围"},
    {IDC_PRINT_RANGE_ALL, L"所有选择的页面(&A)"},
    {IDC_PRINT_RANGE_EVEN, L"仅偶数页(&E)"},
    {IDC_PRINT_RANGE_ODD, L"仅奇数页(&O)"},
    {IDC_PRINT_SCALING_GROUP, L"页面缩放比例"},
    {IDC_PRINT_SCALE_SHRINK, L"缩小页面到可打印区域 (如果需要)"},
    {IDC_PRINT_SCALE_FIT, L"适应页面到可打印区域(&F)"},
    {IDC_PRINT_SCALE_ACTUAL, L"使用原始页面大小(&U)"},
};

// The property sheet's Apply button.
constexpr int kApplyButtonId = 12321;
// Window property holding the button's former procedure; its presence also marks the button as
// hooked.
constexpr WCHAR kApplyOldProcProp[] = L"TvPrintApplyOldProc";

bool IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void InitAdvancedPage(HWND page, const PrintAdvancedOptions& options) {
    for (const ControlText& item : kAdvancedTexts)
        SetDlgItemTextW(page, item.id, item.text);
    // A value that matches neither test falls back to all pages, and below to the actual size. The
    // defaults, RangeAll and ScaleShrink, check the "all" and "shrink" buttons.
    int rangeId = options.range == RangeEvenOnly  ? IDC_PRINT_RANGE_EVEN
                  : options.range == RangeOddOnly ? IDC_PRINT_RANGE_ODD
                                                  : IDC_PRINT_RANGE_ALL;
    int scalingId = options.scaling == ScaleFit      ? IDC_PRINT_SCALE_FIT
                    : options.scaling == ScaleShrink ? IDC_PRINT_SCALE_SHRINK
                                                     : IDC_PRINT_SCALE_ACTUAL;
    // CheckRadioButton clears every button whose id lies between the two given, so the ids of each
    // group must be consecutive and run from the first to the last named here.
    CheckRadioButton(page, IDC_PRINT_RANGE_ALL, IDC_PRINT_RANGE_ODD, rangeId);
    CheckRadioButton(page, IDC_PRINT_SCALE_SHRINK, IDC_PRINT_SCALE_ACTUAL, scalingId);
}

// The reverse of InitAdvancedPage, with the same fallbacks: no button checked reads as RangeAll
// and ScaleActual.
void ReadAdvancedPage(HWND page, PrintAdvancedOptions& options) {
    options.range = IsChecked(page, IDC_PRINT_RANGE_EVEN) ? RangeEvenOnly
                    : IsChecked(page, IDC_PRINT_RANGE_ODD) ? RangeOddOnly
                                                           : RangeAll;
    options.scaling = IsChecked(page, IDC_PRINT_SCALE_FIT)      ? ScaleFit
                      : IsChecked(page, IDC_PRINT_SCALE_SHRINK) ? ScaleShrink
                                                                : ScaleActual;
}

INT_PTR CALLBACK AdvancedPageProc(HWND page, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
        auto* state = reinterpret_cast<AdvancedPageState*>(psp->lParam);
        // Only WM_INITDIALOG brings the state pointer, so it is kept for PSN_APPLY.
        SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        state->shown = true;
        InitAdvancedPage(page, *state->options);
        return TRUE;
    }
    // Sent when the sheet is confirmed. Cancelling does not get here, so the options keep their
    // earlier values.
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PSN_APPLY) {
        auto* state = reinterpret_cast<AdvancedPageState*>(GetWindowLongPtrW(page, GWLP_USERDATA));
        if (state)
            ReadAdvancedPage(page, *state->options);
        // A dialog procedure hands its real answer over in DWLP_MSGRESULT; the TRUE returned only
        // says that the message was handled.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    }
    return FALSE;
}

PROPSHEETPAGEW AdvancedPageSheet(AdvancedPageState* state) {
    PROPSHEETPAGEW psp = {};
    psp.dwSize = sizeof(psp);
    // PSP_PREMATURE creates the page together with its sheet, not when its tab is first opened. So
    // shown is set even if the user never looks at the tab.
    psp.dwFlags = PSP_USETITLE | PSP_PREMATURE;
    psp.hInstance = GetModuleHandleW(nullptr);
    psp.pszTemplate = MAKEINTRESOURCEW(IDD_VIEWER_PRINT_ADVANCED);
    psp.pszTitle = kAdvancedTitle;
    psp.pfnDlgProc = AdvancedPageProc;
    // Only the pointer is passed on, so the state and its options must outlive the sheet.
    psp.lParam = reinterpret_cast<LPARAM>(state);
    return psp;
}

// Whatever enables the Apply button, it disables itself again.
LRESULT CALLBACK ApplyButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Fetched before WM_NCDESTROY removes the property, so that last message still reaches the old
    // procedure.
    auto oldProc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kApplyOldProcProp));
    // Disabling sends a nested WM_ENABLE with wParam 0, which fails this test, so the calls do not
    // repeat.
    if (msg == WM_ENABLE && wParam)
        EnableWindow(hwnd, FALSE);
    if (msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kApplyOldProcProp);
        if (oldProc)
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
    }
    return oldProc ? CallWindowProcW(oldProc, hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The sheet of its own appears over the viewer like its other dialogs.
int CALLBACK AdvancedSheetCallback(HWND sheet, UINT msg, LPARAM) {
    // Positioned at this stage because the sheet's window exists by then.
    if (msg == PSCB_INITIALIZED)
        CenterDialog(sheet);
    return 0;
}

}  // namespace

HPROPSHEETPAGE AdvancedPage(AdvancedPageState* state) {
    PROPSHEETPAGEW psp = AdvancedPageSheet(state);
    // Null on failure; PrintCommand then opens the dialog without the tab. A page the dialog did
    // not take over must be destroyed by the caller.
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
    psh.pszCaption = kAdvancedSheetCaption;
    psh.nPages = 1;
    psh.ppsp = &psp;
    // The modal sheet returns a positive value when confirmed, 0 when cancelled and -1 on error,
    // so an error counts as cancelling.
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

// Reaching zero does not delete the object; PrintCommand does that after the dialog has returned.
ULONG ApplyButtonDisblingCallback::Release() { return static_cast<ULONG>(InterlockedDecrement(&refs)); }

// S_FALSE leaves the dialog to its own default handling, here and in the two methods below.
HRESULT ApplyButtonDisblingCallback::InitDone() { return S_FALSE; }

HRESULT ApplyButtonDisblingCallback::SelectionChange() { return S_FALSE; }

HRESULT ApplyButtonDisblingCallback::HandleMessage(HWND hDlg, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg != WM_INITDIALOG)
        return S_FALSE;
    HWND apply = GetDlgItem(GetParent(GetParent(hDlg)), kApplyButtonId);
    // Hooking twice would store ApplyButtonProc as its own old procedure, and it would then call
    // itself without end.
    if (apply && !GetPropW(apply, kApplyOldProcProp)) {
        LONG_PTR oldProc = GetWindowLongPtrW(apply, GWLP_WNDPROC);
        // Stored before the procedure is swapped, because ApplyButtonProc looks it up from its
        // first message on.
        SetPropW(apply, kApplyOldProcProp, reinterpret_cast<HANDLE>(oldProc));
        SetWindowLongPtrW(apply, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ApplyButtonProc));
        EnableWindow(apply, FALSE);
    }
    return S_FALSE;
}
