// The print dialog's Apply button, subclassed so that whatever enables it,
// it disables itself again: the options take effect only when printing.
#pragma once
#include <windows.h>

#include "winkit/Window.h"

class PrintApplyButton : public winkit::WindowImpl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT&) override {
        if (msg == WM_ENABLE && wParam)
            EnableWindow(hwnd, FALSE);
        return false;
    }

protected:
    const wchar_t* ClassName() const override { return L"Button"; }
};
