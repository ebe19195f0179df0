// The close button of the table of contents: an owner-drawn static control,
// subclassed to show when the mouse is over it (its text is "1" then, for the
// drawing). It holds a GDI+ session for as long as it exists, and deletes
// itself with its window.
#pragma once
#include <windows.h>

#include "winkit/SubclassedControl.h"

class TocCloseButton : public winkit::SubclassedControl {
public:
    // Subclasses `button` with a GDI+ session held; false (nothing held, the
    // object to be deleted) when either fails.
    bool Install(HWND button);
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // WM_DRAWITEM of the box for the button.
    static void Draw(const DRAWITEMSTRUCT* dis);

protected:
    void OnFinalMessage(HWND hwnd) override;

private:
    void OnMouseMove();
    void OnMouseLeave();
};
