/*
 * Prepares the structures for the common print and page-setup dialogs and reads the user's choices
 * back from them. Both classes pass through Show, which lends the dialog the global blocks and
 * stores the handles it leaves behind, so the base destructor frees the current ones. Page margins
 * are kept in the unit the dialog shows and are converted on the way in and out.
 */
#include "winkit/PrintDialogs.h"

#include "winkit/Printer.h"

namespace winkit {

namespace {

// MulDiv uses a 64-bit product and rounds to nearest: 750 thousandths become 1905 hundredths of a
// millimetre, and 2500 hundredths become 984 thousandths. Converting there and back can therefore
// differ slightly, which is why equal units return early.
LONG Convert(LONG value, MarginUnit from, MarginUnit to) {
    if (from == to)
        return value;
    // 1000 thousandths of an inch are 2540 hundredths of a millimetre.
    return from == MarginUnit::ThousandthsOfInch ? MulDiv(value, 2540, 1000)
                                                 : MulDiv(value, 1000, 2540);
}

DWORD UnitFlag(MarginUnit unit) {
    return unit == MarginUnit::HundredthsOfMillimetre ? PSD_INHUNDREDTHSOFMILLIMETERS
                                                      : PSD_INTHOUSANDTHSOFINCHES;
}

}  // namespace

PrinterDialogBlocks::~PrinterDialogBlocks() {
    if (devMode_)
        GlobalFree(devMode_);
    if (devNames_)
        GlobalFree(devNames_);
}

void PrinterDialogBlocks::Take(HGLOBAL devMode, HGLOBAL devNames) {
    devMode_ = devMode;
    devNames_ = devNames;
}

std::wstring PrinterDialogBlocks::DeviceName() const { return DeviceNameOf(devNames_); }

PrintDialog::PrintDialog(UINT minPage, UINT maxPage) : data_() {
    data_.lStructSize = sizeof(data_);
    // PD_USEDEVMODECOPIES puts the number of copies in the device mode, so that is where to read
    // it, not in nCopies.
    data_.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    data_.nMinPage = static_cast<WORD>(minPage);
    data_.nMaxPage = static_cast<WORD>(maxPage);
    data_.nFromPage = static_cast<WORD>(minPage);
    data_.nToPage = static_cast<WORD>(maxPage);
    data_.nCopies = 1;
}

bool PrintDialog::DoModal(HWND owner) { return Show(data_, owner, PrintDlgW); }

RECT ConvertMargins(const RECT& margins, MarginUnit from, MarginUnit to) {
    return RECT{Convert(margins.left, from, to), Convert(margins.top, from, to),
                Convert(margins.right, from, to), Convert(margins.bottom, from, to)};
}

MarginUnit RegionalMarginUnit() {
    // "0" metric, "1" U.S.
    wchar_t measure[4] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 4);
    // If the locale call fails, the buffer stays zeroed and the metric unit is chosen.
    return measure[0] == L'1' ? MarginUnit::ThousandthsOfInch : MarginUnit::HundredthsOfMillimetre;
}

PageSetupDialog::PageSetupDialog(const RECT& margins, MarginUnit unit)
    : data_(), shownUnit_(RegionalMarginUnit()) {
    data_.lStructSize = sizeof(data_);
    // The regional unit, named explicitly so that the margins are read back
    // in the unit they were given in.
    data_.Flags = PSD_MARGINS | UnitFlag(shownUnit_);
    // PSD_MARGINS makes the dialog start from these values. Margins of 1000 thousandths appear as
    // 2540 in a metric region.
    data_.rtMargin = ConvertMargins(margins, unit, shownUnit_);
}

bool PageSetupDialog::DoModal(HWND owner) {
    bool confirmed = Show(data_, owner, PageSetupDlgW);
    // The dialog names the unit it used.
    if (data_.Flags & PSD_INTHOUSANDTHSOFINCHES)
        shownUnit_ = MarginUnit::ThousandthsOfInch;
    else if (data_.Flags & PSD_INHUNDREDTHSOFMILLIMETERS)
        shownUnit_ = MarginUnit::HundredthsOfMillimetre;
    return confirmed;
}

RECT PageSetupDialog::Margins(MarginUnit unit) const {
    // Before DoModal this gives back the constructor's margins, subject to rounding.
    return ConvertMargins(data_.rtMargin, shownUnit_, unit);
}

}  // namespace winkit
