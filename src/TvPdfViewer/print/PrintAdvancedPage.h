// The "高级" page of the print dialog: which pages of the range to print and
// how to scale them. It reads and writes the options it was given.
#pragma once
#include <windows.h>

#include "TvPdfViewer/print/PrintData.h"
#include "winkit/Dialog.h"

class PrintAdvancedPage : public winkit::DialogImpl {
public:
    PrintAdvancedPage();
    // The options the page shows and, when the dialog applies, changes.
    PrintAdvancedOptions* options = nullptr;
    // Whether the page was made at all: a print dialog that cannot host
    // extra pages never makes it.
    bool shown = false;

private:
    BOOL OnInitDialog() override;
    bool ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnApply();
    bool IsChecked(int id) const;
};
