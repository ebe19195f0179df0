/*
 * Shows the print options as two radio groups and writes the choice back when the sheet applies.
 * OnInitDialog copies the options to the buttons; PSN_APPLY leads through ProcessDialogMessage to
 * OnApply, which copies the buttons back. Without options the page still shows its texts but
 * transfers nothing.
 */
#include "TvPdfViewer/print/PrintAdvancedPage.h"

#include <prsht.h>

#include "TvPdfViewer/frame/ViewerResources.h"

namespace {

// The template carries English texts; these are shown.
struct ControlText {
    int id;
    const WCHAR* text;
};
constexpr ControlText ADVANCED_TEXTS[] = {
    {IDC_PRINT_RANGE_GROUP, L"打印范围"},
    {IDC_PRINT_RANGE_ALL, L"所有选择的页面(&A)"},
    {IDC_PRINT_RANGE_EVEN, L"仅偶数页(&E)"},
    {IDC_PRINT_RANGE_ODD, L"仅奇数页(&O)"},
    {IDC_PRINT_SCALING_GROUP, L"页面缩放比例"},
    {IDC_PRINT_SCALE_SHRINK, L"缩小页面到可打印区域 (如果需要)"},
    {IDC_PRINT_SCALE_FIT, L"适应页面到可打印区域(&F)"},
    {IDC_PRINT_SCALE_ACTUAL, L"使用原始页面大小(&U)"},
};

}  // namespace

PrintAdvancedPage::PrintAdvancedPage() : winkit::DialogImpl(IDD_VIEWER_PRINT_ADVANCED) {}

bool PrintAdvancedPage::IsChecked(int id) const { return IsDlgButtonChecked(Hwnd(), id) == BST_CHECKED; }

BOOL PrintAdvancedPage::OnInitDialog() {
    shown = true;
    for (const ControlText& item : ADVANCED_TEXTS)
        SetDlgItemTextW(Hwnd(), item.id, item.text);
    if (!options)
        return TRUE;
    // Unknown values fall through to the last case: all pages here, actual size below.
    int rangeId = options->range == RangeEvenOnly  ? IDC_PRINT_RANGE_EVEN
                  : options->range == RangeOddOnly ? IDC_PRINT_RANGE_ODD
                                                   : IDC_PRINT_RANGE_ALL;
    int scalingId = options->scaling == ScaleFit      ? IDC_PRINT_SCALE_FIT
                    : options->scaling == ScaleShrink ? IDC_PRINT_SCALE_SHRINK
                                                      : IDC_PRINT_SCALE_ACTUAL;
    // Checks one button and clears the others with ids between the two bounds, so
    // IDC_PRINT_RANGE_EVEN must be numbered between ALL and ODD; the scaling group needs the same
    // of IDC_PRINT_SCALE_FIT.
    CheckRadioButton(Hwnd(), IDC_PRINT_RANGE_ALL, IDC_PRINT_RANGE_ODD, rangeId);
    CheckRadioButton(Hwnd(), IDC_PRINT_SCALE_SHRINK, IDC_PRINT_SCALE_ACTUAL, scalingId);
    return TRUE;
}

void PrintAdvancedPage::OnApply() {
    if (!options)
        return;
    options->range = IsChecked(IDC_PRINT_RANGE_EVEN)  ? RangeEvenOnly
                     : IsChecked(IDC_PRINT_RANGE_ODD) ? RangeOddOnly
                                                      : RangeAll;
    options->scaling = IsChecked(IDC_PRINT_SCALE_FIT)      ? ScaleFit
                       : IsChecked(IDC_PRINT_SCALE_SHRINK) ? ScaleShrink
                                                           : ScaleActual;
}

bool PrintAdvancedPage::ProcessDialogMessage(UINT msg, WPARAM, LPARAM lParam, INT_PTR& result) {
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != PSN_APPLY)
        return false;
    OnApply();
    // A dialog procedure's return value only says the message was handled; the sheet reads the
    // answer to PSN_APPLY from DWLP_MSGRESULT, where PSNRET_NOERROR accepts the page.
    SetWindowLongPtrW(Hwnd(), DWLP_MSGRESULT, PSNRET_NOERROR);
    result = TRUE;
    return true;
}
