// Modal dialogs and property-sheet pages from dialog resources, as C++ objects
// with a virtual message handler. OK and Cancel (and Escape) end a modal
// dialog unless a type says otherwise.
#pragma once
#include <windows.h>
#include <prsht.h>

namespace winkit {

class DialogImpl {
public:
    explicit DialogImpl(UINT templateId) : templateId_(templateId) {}
    virtual ~DialogImpl() = default;
    DialogImpl(const DialogImpl&) = delete;
    DialogImpl& operator=(const DialogImpl&) = delete;

    // Runs the dialog owned by `owner`; returns the value passed to EndDialog, or -1.
    INT_PTR DoModal(HWND owner);
    // Describes this object as a property-sheet page (template, procedure,
    // instance); the caller adds title and flags. The object must outlive the sheet.
    PROPSHEETPAGEW PropertyPage();
    HWND Hwnd() const { return hwnd_; }

protected:
    // Called once the controls exist; return TRUE to let the system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Handles a message; returns true when it did (with the result for the dialog procedure).
    virtual bool ProcessDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    virtual void OnDestroy() {}

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR Start(HWND hwnd, DialogImpl* self);

    UINT templateId_;
    HWND hwnd_ = nullptr;
};

}  // namespace winkit
