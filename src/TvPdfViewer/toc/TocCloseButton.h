// The close button of the table of contents: an owner-drawn static control,
// subclassed to show when the mouse is over it (its text is "1" then, for the
// drawing). It takes a GDI+ session at its first paint (a box that is never
// shown does not start GDI+), holds it for as long as it exists, and deletes
// itself with its window.
#pragma once
#include <windows.h>

#include "winkit/SubclassedControl.h"

class TocCloseButton : public winkit::SubclassedControl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // WM_DRAWITEM of the box for the button; nothing is drawn while GDI+
    // cannot start.
    static void Draw(const DRAWITEMSTRUCT* dis);

protected:
    void OnFinalMessage(HWND hwnd) override;

private:
    bool HoldGdiplus();
    void OnMouseMove();
    void OnMouseLeave();

    bool holdsGdiplus = false;
};
