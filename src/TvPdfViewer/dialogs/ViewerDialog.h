// What the viewer's small modal dialogs share: their templates carry
// placeholder texts that are replaced when a dialog starts, the edit box is
// focused with its text selected, and the dialog is centred over its owner.
#pragma once
#include <windows.h>

#include "winkit/Dialog.h"

class ViewerDialog : public winkit::DialogImpl {
public:
    explicit ViewerDialog(UINT templateId) : winkit::DialogImpl(templateId) {}
    // IDOK or IDCANCEL, whatever ended the dialog.
    INT_PTR Run(HWND owner) { return DoModal(owner) == IDOK ? IDOK : IDCANCEL; }

protected:
    // Each template has one unnamed static control: the edit box's label.
    static constexpr int LABEL_ID = -1;

    void SetTexts(const WCHAR* caption, const WCHAR* label, const WCHAR* okText);
    void FocusEdit(int editId);
    // A new string with the text of a control (the caller frees it).
    WCHAR* ItemText(int id) const;
    // Ends a dialog whose data cannot be shown; FALSE for OnInitDialog.
    BOOL Refuse();
};
