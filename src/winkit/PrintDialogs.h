// The system's print and page-setup dialogs as objects that own the device-mode
// and device-names blocks the dialogs hand back, and free them when they go.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <string>

namespace winkit {

// The common settings of both dialogs: the initial printer and device mode,
// and the ones the user confirmed.
class PrinterDialogBlocks {
public:
    PrinterDialogBlocks() = default;
    ~PrinterDialogBlocks();
    PrinterDialogBlocks(const PrinterDialogBlocks&) = delete;
    PrinterDialogBlocks& operator=(const PrinterDialogBlocks&) = delete;

    // The blocks become the dialog's (and are freed with it).
    void Take(HGLOBAL devMode, HGLOBAL devNames);
    // The device named in the device-names block the dialog returned.
    std::wstring DeviceName() const;

protected:
    // Shows a dialog whose data carries the blocks; the dialog may replace
    // them, and they are ours to free either way. True when the user confirmed.
    template <typename Data>
    bool Show(Data& data, HWND owner, BOOL(WINAPI* show)(Data*)) {
        data.hwndOwner = owner;
        data.hDevMode = devMode_;
        data.hDevNames = devNames_;
        bool confirmed = show(&data) != FALSE;
        devMode_ = data.hDevMode;
        devNames_ = data.hDevNames;
        return confirmed;
    }

    HGLOBAL devMode_ = nullptr;
    HGLOBAL devNames_ = nullptr;
};

class PrintDialog : public PrinterDialogBlocks {
public:
    // All pages selected, copies through the device mode, no selection
    // option, the print-to-file box hidden, pages `minPage` to `maxPage`.
    PrintDialog(UINT minPage, UINT maxPage);

    // True when the user confirmed.
    bool DoModal(HWND owner);

    HGLOBAL DevMode() const { return data_.hDevMode; }
    // The user gave a page range (1-based pages).
    bool PrintRange() const { return (data_.Flags & PD_PAGENUMS) != 0; }
    UINT FromPage() const { return data_.nFromPage; }
    UINT ToPage() const { return data_.nToPage; }

private:
    PRINTDLGW data_;
};

// Units of page margins.
enum class MarginUnit { ThousandthsOfInch, HundredthsOfMillimetre };

// Converts margins between units, rounding to the nearest unit.
RECT ConvertMargins(const RECT& margins, MarginUnit from, MarginUnit to);

// The unit in which the user's regional settings measure (metric or U.S.).
MarginUnit RegionalMarginUnit();

class PageSetupDialog : public PrinterDialogBlocks {
public:
    // `margins` in `unit`; the dialog shows them in the regional unit.
    PageSetupDialog(const RECT& margins, MarginUnit unit);

    // True when the user confirmed.
    bool DoModal(HWND owner);

    HGLOBAL DevMode() const { return data_.hDevMode; }
    // The margins the user confirmed, converted to `unit`.
    RECT Margins(MarginUnit unit) const;

private:
    PAGESETUPDLGW data_;
    MarginUnit shownUnit_;
};

}  // namespace winkit
