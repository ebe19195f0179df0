// The parts the viewer adds to the system's print dialog: the "高级" page
// (page range and scaling options) and the callback that keeps the dialog's
// Apply button disabled. UI thread only.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <prsht.h>

#include "TvPdfViewer/print/PrintAdvancedPage.h"
#include "TvPdfViewer/print/PrintApplyButton.h"

using AdvancedPageState = PrintAdvancedPage;

// A new property page for the print dialog (the dialog destroys it); the
// page object must outlive the dialog. None on failure.
HPROPSHEETPAGE AdvancedPage(AdvancedPageState* state);

// The "高级" page alone in a sheet of its own, for print dialogs that do not
// show extra pages. False when the user cancelled it.
bool ShowAdvancedSheet(HWND owner, AdvancedPageState* state);

// Keeps the print dialog's Apply button disabled: the options take effect
// only when printing. The reference count only counts; the print command
// deletes the object after the dialog.
class ApplyButtonDisblingCallback : public IPrintDialogCallback {
public:
    virtual ~ApplyButtonDisblingCallback() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE InitDone() override;
    HRESULT STDMETHODCALLTYPE SelectionChange() override;
    HRESULT STDMETHODCALLTYPE HandleMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam,
                                            LRESULT* result) override;

private:
    LONG refs = 1;
    PrintApplyButton applyButton;
};
