// The viewer's toolbar control, subclassed: its labels show the toolbar's
// own background, and the edit notifications of its boxes stay in it (their
// ids would read as commands in the frame). It deletes itself with its window.
#pragma once
#include <windows.h>

#include "winkit/SubclassedControl.h"

class ViewerToolbarWindow : public winkit::SubclassedControl {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnCtlColorStatic(HDC hdc, HWND control);
};
