// An edit control of a dialog, subclassed so that the viewer's edit-box
// filter (its shortcut keys) sees each message before the control does.
#pragma once
#include <windows.h>

#include "winkit/EditBoxFilter.h"
#include "winkit/Window.h"

class FilteredEditBox : public winkit::WindowImpl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT&) override {
        EditBoxFilter(hwnd, msg, wParam);
        return false;
    }

protected:
    const wchar_t* ClassName() const override { return L"Edit"; }
};
