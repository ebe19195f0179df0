/*
 * Reads an open dialog's initial values into the answer, then types the answer's choices into
 * controls addressed by the template's own IDs, and confirms with OK. Both entry points keep that
 * order, since typing would overwrite what the dialog showed at first.
 */
#include "print/PrintDialogDriver.h"

#include <dlgs.h>

namespace printtest {

namespace {
std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

void SetItemText(HWND dialog, int id, const std::wstring& text) {
    // As typed: the dialog reads its fields on their change notifications.
    SetDlgItemTextW(dialog, id, text.c_str());
}

void Confirm(HWND dialog) {
    // Posted, not sent: OK is handled only once the caller has returned to the dialog's message
    // loop, so the dialog does not close underneath it.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}
}  // namespace

void AnswerPrintDialog(HWND dialog, PrintDialogAnswer& answer) {
    answer.seen = true;
    answer.shownFrom = ItemText(dialog, edt1);
    answer.shownTo = ItemText(dialog, edt2);
    answer.pagesOffered = IsWindowEnabled(GetDlgItem(dialog, rad3)) != FALSE;
    if (answer.printRange) {
        CheckRadioButton(dialog, rad1, rad3, rad3);
        // CheckRadioButton only moves the mark; the dialog learns of the choice from this click
        // notification.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(rad3, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, rad3)));
        SetItemText(dialog, edt1, std::to_wstring(answer.from));
        SetItemText(dialog, edt2, std::to_wstring(answer.to));
    }
    Confirm(dialog);
}

void AnswerPageSetupDialog(HWND dialog, PageSetupAnswer& answer) {
    answer.seen = true;
    answer.shownLeft = ItemText(dialog, edt4);
    SetItemText(dialog, edt4, answer.left);
    SetItemText(dialog, edt5, answer.top);
    SetItemText(dialog, edt6, answer.right);
    SetItemText(dialog, edt7, answer.bottom);
    if (answer.landscape) {
        CheckRadioButton(dialog, rad1, rad2, rad2);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(rad2, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, rad2)));
    }
    Confirm(dialog);
}

}  // namespace printtest
