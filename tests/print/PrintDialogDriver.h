// Answers to the print and page-setup dialogs, given from inside their modal
// loops by the dialog watcher: the controls of the system's dialog templates.
#pragma once
#include <windows.h>

#include <string>
#include <utility>

namespace printtest {

// What the print dialog showed when it opened, and what the test chose.
struct PrintDialogAnswer {
    bool printRange = false;  // pages `from` to `to` instead of all pages
    int from = 0, to = 0;
    std::wstring shownFrom, shownTo;  // the range fields as the dialog opened
    bool pagesOffered = false;        // the page-range choice was enabled
    bool seen = false;
};
// Fills in a print dialog and confirms it.
void AnswerPrintDialog(HWND dialog, PrintDialogAnswer& answer);

// Types the margins (in the dialog's unit, as text) into a page-setup dialog and confirms it.
struct PageSetupAnswer {
    PageSetupAnswer(std::wstring l, std::wstring t, std::wstring r, std::wstring b)
        : left(std::move(l)), top(std::move(t)), right(std::move(r)), bottom(std::move(b)) {}
    std::wstring left, top, right, bottom;  // typed in
    bool landscape = false;  // the landscape orientation chosen as well
    std::wstring shownLeft;  // the left margin as the dialog opened
    bool seen = false;
};
void AnswerPageSetupDialog(HWND dialog, PageSetupAnswer& answer);

}  // namespace printtest
